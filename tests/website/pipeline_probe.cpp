// Runs one installer download and check in a process of its own, for a test to kill midway:
//   pipeline_probe CA-CERTIFICATE BASE-URL FILE-URL FILENAME BYTES SHA256 ASSESSMENT-TOOL
// Exit status 0 with the installer's path on standard output once it passed every check; 1 with
// the error's text on standard error otherwise.
#include "ProbeMain.h"
#include "website/InstallerPipeline.h"

namespace {
WebsiteInstallerManifest manifestOf(const QStringList& arguments) {
    WebsiteInstallerManifest manifest;
    manifest.downloadUrl = QUrl(arguments[3]);
    manifest.filename = arguments[4];
    manifest.bytes = arguments[5].toLongLong();
    manifest.sha256 = arguments[6];
    return manifest;
}

QCoro::Task<void> downloadAndCheck(QStringList arguments) {
    ProbeMain::trust(arguments[1]);
    const InstallerPipeline pipeline(XeloWebsiteConfiguration(arguments[2]), nullptr,
                                     InstallerAssessment(arguments[7]));
    const auto manifest = manifestOf(arguments);
    const auto path = co_await pipeline.run(pipeline.makeTransfer(manifest, {}), manifest,
                                            QStringLiteral("tok"), {});
    QTextStream(stdout) << path;
}
} // namespace

int main(int argc, char* argv[]) {
    return ProbeMain::run(argc, argv, 8, downloadAndCheck);
}
