// SHA-256 of one file through the installer digest, against `openssl dgst -sha256`.
// Usage: bench_installer_digest [file]   (without a file, a 1 GiB one is made and removed)

#include "website/InstallerDigest.h"

#include "BenchSupport.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <QTemporaryDir>
#include <cstdio>

namespace {
QString makeFile(const QString& path, qint64 size) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1024 * 1024, '\0');
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char(i * 2654435761u >> 13);
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block);
    return path;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const auto path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                               : makeFile(folder.filePath(QStringLiteral("big")), 1LL << 30);
    QString ours;
    QString theirs;
    InstallerDigest::ofFile(path); // both runs read from a warm page cache
    const double oursSeconds = secondsOf([&] { return InstallerDigest::ofFile(path); }, &ours);
    const double theirSeconds = secondsOf([&] { return digestWithOpenssl(path); }, &theirs);
    std::printf("file %lld bytes\ninstaller digest  %.3f s  %s\nopenssl dgst      %.3f s  %s\n"
                "ratio %.2fx  digests %s\n",
                QFile(path).size(), oursSeconds, qPrintable(ours), theirSeconds, qPrintable(theirs),
                oursSeconds / theirSeconds, ours == theirs ? "agree" : "DIFFER");
    return ours == theirs ? 0 : 1;
}
