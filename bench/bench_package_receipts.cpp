// Installed versions of 200 products through the bundled receipt tool: one run at a time
// against runs side by side (one per core, as the website mode does), in alternating pairs;
// then the same runs started by xargs, for how far this machine lets process starts overlap.
// Usage: bench_package_receipts [pairs] [runs at a time]   (default 5 pairs, one run per core)

#include "website/PackageReceipts.h"

#include "BenchSupport.h"
#include <QCoreApplication>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr int kProducts = 200;

// Every other product has a receipt; the rest make the tool fail, as uninstalled ones do.
QStringList makeReceipts(const QString& dataHome) {
    const QString folder = dataHome + QStringLiteral("/Quandrel/Corvexa/Receipts");
    QDir().mkpath(folder);
    QStringList ids;
    for (int index = 0; index < kProducts; ++index) {
        const auto id = QStringLiteral("com.quandrel.pkg.product%1").arg(index);
        ids << id;
        if (index % 2)
            continue;
        QFile receipt(folder + u'/' + id + QStringLiteral(".receipt"));
        receipt.open(QIODevice::WriteOnly);
        receipt.write(QByteArray::number(index) + ".0.1\n");
    }
    return ids;
}

QString summary(const QList<std::optional<QString>>& versions) {
    QString text;
    for (const auto& version : versions)
        text += version.value_or(QStringLiteral("-")) + u' ';
    return text;
}

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall time of one pass; `ownCpu` and `toolCpu` get the CPU seconds of this process and of
// the tool's runs.
double timedPass(const QStringList& ids, int concurrency, QString* result, double* ownCpu,
                 double* toolCpu);

QString run(const QStringList& ids, int concurrency) {
    return summary(QCoro::waitFor(
        PackageReceipts::installedVersions(ids, QStringLiteral(CORVEXA_PKGUTIL), {}, concurrency)));
}
double timedPass(const QStringList& ids, int concurrency, QString* result, double* ownCpu,
                 double* toolCpu) {
    const double own = cpuSeconds(RUSAGE_SELF);
    const double tool = cpuSeconds(RUSAGE_CHILDREN);
    const double seconds = secondsOf([&] { return run(ids, concurrency); }, result);
    *ownCpu = cpuSeconds(RUSAGE_SELF) - own;
    *toolCpu = cpuSeconds(RUSAGE_CHILDREN) - tool;
    return seconds;
}
// The same runs started by xargs, without this program: what the machine allows at all.
double xargsSeconds(const QStringList& ids, int concurrency) {
    QProcess xargs;
    xargs.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    xargs.start(QStringLiteral("xargs"),
                {QStringLiteral("-P"), QString::number(concurrency), QStringLiteral("-n"),
                 QStringLiteral("1"), QStringLiteral(CORVEXA_PKGUTIL),
                 QStringLiteral("--pkg-info-plist")});
    xargs.write(ids.join(u'\n').toUtf8());
    xargs.closeWriteChannel();
    xargs.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int pairs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const auto ids = makeReceipts(dataHome.path());
    const int cores = argc > 2 ? std::atoi(argv[2]) : QThread::idealThreadCount();

    QList<double> sequential, sideBySide, ratios;
    bool agree = true;
    for (int pair = 0; pair < pairs; ++pair) {
        QString one, many;
        double ownCpu = 0, toolCpu = 0;
        sequential << timedPass(ids, 1, &one, &ownCpu, &toolCpu);
        std::printf("one at a time %.3f s (cpu: ours %.2f s, tool %.2f s)", sequential.last(),
                    ownCpu, toolCpu);
        sideBySide << timedPass(ids, cores, &many, &ownCpu, &toolCpu);
        std::printf(", %d at a time %.3f s (cpu: ours %.2f s, tool %.2f s)\n", cores,
                    sideBySide.last(), ownCpu, toolCpu);
        ratios << sideBySide.last() / sequential.last();
        agree = agree && one == many && one.count(u'-') == kProducts / 2;
    }
    std::printf("%d products, median of %d pairs: %.3f s one at a time, %.3f s with %d at a "
                "time, ratio %.2fx (pairs %.2f..%.2f)\nresults %s\n",
                kProducts, pairs, median(sequential), median(sideBySide), cores, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), agree ? "agree" : "DIFFER");
    QList<double> xargsOne, xargsMany;
    for (int pair = 0; pair < pairs; ++pair) {
        xargsOne << xargsSeconds(ids, 1);
        xargsMany << xargsSeconds(ids, cores);
    }
    std::printf("the same runs by xargs, median of %d pairs: %.3f s with -P 1, %.3f s with -P %d, "
                "ratio %.2fx\n",
                pairs, median(xargsOne), median(xargsMany), cores,
                median(xargsMany) / median(xargsOne));
    return agree ? 0 : 1;
}
