// Runs one installer transfer in a process of its own, for limits a test sets on a child only:
//   download_probe CA-CERTIFICATE BASE-URL FILE-URL EXPECTED-BYTES DESTINATION
// Exit status 0 when the file was placed; 1 with the error's text on standard error otherwise.
#include "core/ErrorText.h"
#include "website/WebsiteDownload.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTextStream>
#include <QTimer>

namespace {
void trust(const QString& authorityPath) {
    auto configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(configuration.caCertificates() +
                                    QSslCertificate::fromPath(authorityPath));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QCoro::Task<void> download(QStringList arguments) {
    trust(arguments[1]);
    auto transfer = WebsiteDownload::create(XeloWebsiteConfiguration(arguments[2]),
                                            arguments[4].toLongLong(), arguments[5], {});
    int status = 0;
    try {
        co_await transfer->start(QNetworkRequest(QUrl(arguments[3])));
    } catch (...) {
        QTextStream(stderr) << userFacingText(std::current_exception());
        status = 1;
    }
    QCoreApplication::exit(status);
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const auto arguments = application.arguments();
    if (arguments.size() != 6)
        return 2;
    QTimer::singleShot(0, &application, [arguments] { download(arguments); });
    return application.exec();
}
