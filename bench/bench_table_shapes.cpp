// The assessment tool's time on tables of costly shapes, against a plain table of the largest
// size it reads (64 MiB of <file> entries). Each shape runs `runs` times, alternating with the
// plain table; medians are printed.
// Usage: bench_table_shapes [runs]   (default 3)

#include "InstallerFixtures.h"
#include "TestCertificates.h"

#include "BenchSupport.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
using TableMarkup = InstallerFixtures::TableMarkup;
constexpr qsizetype kLargestTable = 64 * 1024 * 1024 - 4096; // room for the package's own text

struct Shape {
    const char* name;
    TableMarkup markup;
};

QByteArray element(int attributes, const char* attribute, const char* end = "/>") {
    QByteArray text("<e");
    for (int index = 0; index < attributes; ++index)
        text += ' ' + QByteArray(attribute).replace("%", QByteArray::number(index));
    return text + end;
}

// `unit` repeated to fill a table of the largest size.
TableMarkup filled(const QByteArray& unit, const QByteArray& before = {},
                   const QByteArray& after = {}) {
    return {before, unit, (kLargestTable - before.size() - after.size()) / unit.size(), after, {}};
}

QList<Shape> shapes() {
    const auto declarations = element(50'000, "xmlns:p%=\"urn:%\"", ">");
    const auto attributes = element(95'000, "a%=\"\"");
    return {
        {"plain: 64 MiB of <file> entries",
         filled("<file id=\"9\"><name>padding</name><type>file</type></file>")},
        {"50,000 xmlns: on one element, 200,000 empty elements",
         {declarations, "<e/>", 200'000, "</e>", {}}},
        {"the same, declaring 64 MiB", filled("<e/>", declarations, "</e>")},
        {"one element with 95,000 attributes", {attributes, {}, 0, {}, {}}},
        {"eight elements like it", {attributes.repeated(8), {}, 0, {}, {}}},
        {"64 MiB of elements of 4 attributes", filled(element(4, "a%=\"\""))},
        {"64 MiB of elements of 64 attributes (the most allowed)", filled(element(64, "a%=\"\""))},
        {"64 MiB of elements of 64 xmlns: (the most allowed)",
         filled(element(64, "xmlns:p%=\"u\""))},
        {"64 MiB of one comment", {"<!--", "<e a=\"\"/>", (kLargestTable - 7) / 9, "-->", {}}},
    };
}

struct Run {
    double seconds = 0;
    double processorSeconds = 0;
    int exitCode = -1;
};

double childProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Run assess(const QString& path) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CORVEXA_INSTALLER_ANCHORS"),
                       TestCertificates::shared().caCertificatePath);
    QProcess tool;
    tool.setProcessEnvironment(environment);
    const double before = childProcessorSeconds();
    QElapsedTimer timer;
    timer.start();
    tool.start(
        QStringLiteral(CORVEXA_SPCTL_PATH),
        {QStringLiteral("--assess"), QStringLiteral("--type"), QStringLiteral("install"), path});
    tool.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return {seconds, childProcessorSeconds() - before,
            tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1};
}

QString write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir folder;
    const auto all = shapes();
    QStringList paths;
    for (qsizetype index = 0; index < all.size(); ++index)
        paths << write(folder.filePath(QString::number(index)),
                       InstallerFixtures::packageWith(all[index].markup));
    QList<double> plainSeconds;
    for (qsizetype index = 1; index < all.size(); ++index) {
        QList<double> seconds;
        QList<double> processor;
        Run last;
        for (int run = 0; run < runs; ++run) {
            plainSeconds << assess(paths[0]).seconds;
            last = assess(paths[index]);
            seconds << last.seconds;
            processor << last.processorSeconds;
        }
        std::printf("%-56s %8lld bytes  exit %d  %.3f s (CPU %.3f s)\n", all[index].name,
                    QFile(paths[index]).size(), last.exitCode, median(seconds), median(processor));
    }
    const auto plain = assess(paths[0]);
    std::printf("%-56s %8lld bytes  exit %d  %.3f s (median of %lld runs; CPU %.3f s)\n",
                all[0].name, QFile(paths[0]).size(), plain.exitCode, median(plainSeconds),
                plainSeconds.size(), plain.processorSeconds);
    return 0;
}
