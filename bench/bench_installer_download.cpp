// Download and digest of one generated file from the loopback HTTPS server, through the
// installer transfer, against curl writing the same file and `openssl dgst -sha256`.
// Usage: bench_installer_download [MiB] [--ours-only]   (default 1024 MiB)
// Prints the peak resident memory (VmHWM) at the end: compare a 64 MiB and a 1024 MiB run
// with --ours-only, so only the transfer's own memory counts.

#include "FakeInstallerFiles.h"
#include "HttpsTestServer.h"
#include "TestCertificates.h"
#include "website/InstallerDigest.h"
#include "website/WebsiteDownload.h"

#include "BenchSupport.h"
#include <QCoreApplication>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
QByteArray peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const auto& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM"))
            return line.simplified();
    return "VmHWM unknown";
}

QString ours(const HttpsTestServer& server, const QUrl& url, qint64 size, const QString& path) {
    auto download = WebsiteDownload::create(XeloWebsiteConfiguration(server.baseURL()), size, path,
                                            [](double) {});
    const auto response = QCoro::waitFor(download->start(QNetworkRequest(url)));
    if (response.statusCode != 200)
        return QStringLiteral("status %1").arg(response.statusCode);
    return QCoro::waitFor(InstallerDigest::compute(path, {}));
}

QString theirs(const QUrl& url, const QString& path) {
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-sS"), QStringLiteral("--http1.1"), QStringLiteral("--cacert"),
                TestCertificates::shared().caCertificatePath, QStringLiteral("-o"), path,
                url.toString()});
    curl.waitForFinished(-1);
    return digestWithOpenssl(path);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const qint64 mebibytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const bool oursOnly = application.arguments().contains(QStringLiteral("--ours-only"));
    const qint64 size = mebibytes * 1024 * 1024;
    trustTestCertificateAuthority();
    HttpsTestServer server;
    FakeInstallerFiles files(server);
    files.addGenerated(QStringLiteral("big"), size);
    server.start();
    const auto url = server.url(FakeInstallerFiles::path(QStringLiteral("big")));
    QTemporaryDir folder;

    QString ourDigest;
    const double oursSeconds =
        secondsOf([&] { return ours(server, url, size, folder.filePath(QStringLiteral("ours"))); },
                  &ourDigest);
    const auto peak = peakMemory();
    std::printf("file %lld MiB\ndownload + digest  %.3f s  %s\n", mebibytes, oursSeconds,
                qPrintable(ourDigest));
    if (!oursOnly) {
        QString theirDigest;
        const double theirSeconds = secondsOf(
            [&] { return theirs(url, folder.filePath(QStringLiteral("curl"))); }, &theirDigest);
        std::printf("curl + openssl     %.3f s  %s\nratio %.2fx  digests %s\n", theirSeconds,
                    qPrintable(theirDigest), oursSeconds / theirSeconds,
                    ourDigest == theirDigest ? "agree" : "DIFFER");
    }
    std::printf("peak memory after our download: %s\n", peak.constData());
    return 0;
}
