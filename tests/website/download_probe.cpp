// Runs one installer transfer in a process of its own, for limits a test sets on a child only:
//   download_probe CA-CERTIFICATE BASE-URL FILE-URL EXPECTED-BYTES DESTINATION
// Exit status 0 when the file was placed; 1 with the error's text on standard error otherwise.
#include "ProbeMain.h"
#include "website/WebsiteDownload.h"

namespace {
QCoro::Task<void> download(QStringList arguments) {
    ProbeMain::trust(arguments[1]);
    auto transfer = WebsiteDownload::create(XeloWebsiteConfiguration(arguments[2]),
                                            arguments[4].toLongLong(), arguments[5], {});
    co_await transfer->start(QNetworkRequest(QUrl(arguments[3])));
}
} // namespace

int main(int argc, char* argv[]) {
    return ProbeMain::run(argc, argv, 6, download);
}
