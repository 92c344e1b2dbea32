// Download and verification of one generated file from a loopback HTTPS server, through the
// installer transfer (which hashes while it writes), against curl writing the same file and
// `openssl dgst -sha256` reading it, in alternating pairs. The server runs in a child process
// of its own, so the CPU time of this process is the transfer's alone; curl's and openssl's
// are their own.
// Usage: bench_installer_download [MiB] [pairs] [--ours-only]   (default 1024 MiB, 5 pairs)
// Prints the peak resident memory (VmHWM) at the end: compare a 64 MiB and a 1024 MiB run
// with --ours-only, so only the transfer's own memory counts.

#include "FakeInstallerFiles.h"
#include "HttpsTestServer.h"
#include "TestCertificates.h"
#include "website/WebsiteDownload.h"

#include "BenchSupport.h"
#include <QCoreApplication>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
QByteArray peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const auto& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM"))
            return line.simplified();
    return "VmHWM unknown";
}

// User plus system CPU seconds of this process, or of its ended and collected children.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The server side: serves the file until its standard input closes.
int serve(qint64 size) {
    HttpsTestServer server;
    FakeInstallerFiles files(server);
    files.addGenerated(QStringLiteral("big"), size);
    server.start();
    std::printf("%d\n%s\n", server.port(),
                qPrintable(TestCertificates::shared().caCertificatePath));
    std::fflush(stdout);
    char ignored[64];
    while (std::fread(ignored, 1, sizeof ignored, stdin) > 0) {
    }
    return 0;
}

void trust(const QString& caCertificatePath) {
    auto configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(configuration.caCertificates() +
                                    QSslCertificate::fromPath(caCertificatePath));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QString ours(const QString& baseURL, const QUrl& url, qint64 size, const QString& path) {
    auto download =
        WebsiteDownload::create(XeloWebsiteConfiguration(baseURL), size, path, [](double) {});
    const auto response = QCoro::waitFor(download->start(QNetworkRequest(url)));
    if (response.statusCode != 200)
        return QStringLiteral("status %1").arg(response.statusCode);
    return download->sha256();
}

QString theirs(const QUrl& url, const QString& caCertificatePath, const QString& path) {
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-sS"), QStringLiteral("--http1.1"), QStringLiteral("--cacert"),
                caCertificatePath, QStringLiteral("-o"), path, url.toString()});
    curl.waitForFinished(-1);
    return digestWithOpenssl(path);
}

struct Sample {
    double seconds = 0;
    double cpu = 0;
    QString digest;
};

Sample timed(int who, const std::function<QString()>& run) {
    Sample sample;
    const double cpuBefore = cpuSeconds(who);
    sample.seconds = secondsOf(run, &sample.digest);
    sample.cpu = cpuSeconds(who) - cpuBefore;
    return sample;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--serve")
        return serve(QByteArray(argv[2]).toLongLong() * 1024 * 1024);
    const auto arguments = application.arguments();
    const bool oursOnly = arguments.contains(QStringLiteral("--ours-only"));
    const qint64 mebibytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const int pairs = oursOnly ? 1 : std::max(1, argc > 2 ? QByteArray(argv[2]).toInt() : 5);
    const qint64 size = mebibytes * 1024 * 1024;

    QProcess server;
    server.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--serve"), QString::number(mebibytes)});
    while (server.bytesAvailable() == 0 || !server.canReadLine() ||
           server.peek(4096).count('\n') < 2)
        if (!server.waitForReadyRead(30000))
            return 1;
    const auto port = QString::fromLatin1(server.readLine()).trimmed();
    const auto caCertificatePath = QString::fromLocal8Bit(server.readLine()).trimmed();
    trust(caCertificatePath);
    const auto baseURL = QStringLiteral("https://localhost:%1/").arg(port);
    const QUrl url(baseURL + FakeInstallerFiles::path(QStringLiteral("big")));
    QTemporaryDir folder;
    const auto ourPath = folder.filePath(QStringLiteral("ours"));
    const auto theirPath = folder.filePath(QStringLiteral("curl"));

    std::printf("file %lld MiB, %d pair(s)\n", mebibytes, pairs);
    QList<double> ourTimes, theirTimes, ratios, ourCpu, theirCpu;
    QByteArray peak;
    bool agree = true;
    for (int pair = 0; pair < pairs; ++pair) {
        const auto mine = timed(RUSAGE_SELF, [&] { return ours(baseURL, url, size, ourPath); });
        if (peak.isEmpty())
            peak = peakMemory();
        QFile::remove(ourPath);
        std::printf("download + verify  %.3f s  cpu %.3f s  %s\n", mine.seconds, mine.cpu,
                    qPrintable(mine.digest));
        ourTimes << mine.seconds;
        ourCpu << mine.cpu;
        if (oursOnly)
            break;
        const auto other =
            timed(RUSAGE_CHILDREN, [&] { return theirs(url, caCertificatePath, theirPath); });
        QFile::remove(theirPath);
        std::printf("curl + openssl     %.3f s  cpu %.3f s  %s\n", other.seconds, other.cpu,
                    qPrintable(other.digest));
        theirTimes << other.seconds;
        theirCpu << other.cpu;
        ratios << mine.seconds / other.seconds;
        agree = agree && mine.digest == other.digest;
    }
    if (!oursOnly)
        std::printf("median of %d pairs: %.3f s against %.3f s, ratio %.2fx (pairs %.2f..%.2f)\n"
                    "median CPU: %.3f s against %.3f s (%.2fx)\ndigests %s\n",
                    pairs, median(ourTimes), median(theirTimes), median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), median(ourCpu),
                    median(theirCpu), median(ourCpu) / median(theirCpu),
                    agree ? "agree" : "DIFFER");
    std::printf("peak memory after our download: %s\n", peak.constData());
    server.closeWriteChannel();
    server.waitForFinished(30000);
    return agree ? 0 : 1;
}
