// Start-up as a user meets it: from starting the process to the first image of its window that
// the X server has received, for the demo window of CorvexaDesktop and, in alternating pairs
// under the same X server, for a bare Qt window of the same size. A preloaded shim on the X
// client library notes that moment the same way for both (first_image_shim.c). Then the whole
// preview rendering of the same binary.
// Usage: bench_startup PATH-TO-CorvexaDesktop [pairs]   (default 7; needs Xvfb, no display)
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {
// Nanoseconds on CLOCK_MONOTONIC. firstImageOf subtracts this start time from the report's first
// field, so that field must be nanoseconds on the same clock. The qint64 cast keeps the product
// 64-bit: 12 s and 500 ns give 12,000,000,500.
qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// RUSAGE_CHILDREN counts only children that have ended and been waited for. Callers therefore take
// the difference after waitForFinished. Xvfb is still running then, so it adds nothing.
double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One Xvfb for every run, kept from resetting between clients.
class VirtualDisplay {
public:
    // Tries display numbers 99 down to 21 and takes the first with neither a socket nor a lock
    // file. It starts Xvfb there and waits up to 100 × 50 ms = 5 s for the socket. If the socket
    // never appears it returns false without trying a lower number; false also comes back when no
    // number is free.
    bool start() {
        for (int number = 99; number > 20; --number) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            m_name = QStringLiteral(":%1").arg(number);
            // Xvfb's error output goes to this process's standard error, so a failed start shows
            // up in the terminal.
            m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_server.start(QStringLiteral("Xvfb"),
                           {m_name, QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1920x1080x24"), QStringLiteral("-noreset"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            const auto socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            for (int wait = 0; wait < 100 && !QFile::exists(socket); ++wait)
                QThread::msleep(50);
            return QFile::exists(socket);
        }
        return false;
    }
    // Sends SIGTERM and waits up to 5 s, so the server does not outlive the benchmark.
    ~VirtualDisplay() {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    [[nodiscard]] const QString& name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

// One launch's result, filled from the report file. peakMegabytes is the report's second field
// divided by 1024, and size is its third field as text.
struct FirstImage {
    double seconds = -1; // -1: no image arrived
    double cpuSeconds = 0;
    double peakMegabytes = 0;
    QString size;
};

// Runs one program to its exit, or kills it after 30 s. It then reads the space-separated report
// whose path it passed in CORVEXA_FIRST_IMAGE_REPORT. Example: a start of 1,000,000,000 ns and a
// first field of 1,350,000,000 give 0.35 s, and a second field of 204800 gives 200 MB.
FirstImage firstImageOf(const QString& program, const QStringList& arguments,
                        QProcessEnvironment environment, const QString& report) {
    // Removes the previous run's report, so a launch that writes none yields -1 instead of the
    // earlier result.
    QFile::remove(report);
    environment.insert(QStringLiteral("CORVEXA_FIRST_IMAGE_REPORT"), report);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // CPU is read before the start and after the wait, so the difference is this one child's user
    // and system time.
    const double cpuBefore = childCpuSeconds();
    const qint64 started = monotonicNanoseconds();
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    FirstImage image;
    image.cpuSeconds = childCpuSeconds() - cpuBefore;
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return image;
    const auto fields = QString::fromLatin1(file.readAll()).split(u' ', Qt::SkipEmptyParts);
    // A missing or short report leaves seconds at -1, which main treats as no image having
    // arrived.
    if (fields.size() < 3)
        return image;
    image.seconds = (fields[0].toLongLong() - started) / 1e9;
    image.peakMegabytes = fields[1].toDouble() / 1024.0;
    image.size = fields[2].trimmed();
    return image;
}

// Wall time and peak resident size of the preview rendering, through /usr/bin/time -v.
QPair<double, double> renderPreviews(const QString& program, const QProcessEnvironment& base) {
    // Runs the program's --render-previews into a fresh temporary folder under /usr/bin/time -v.
    // Wall time is taken here, and the peak is parsed from time's standard error in kilobytes and
    // divided by 1024. It has a 120 s limit.
    QTemporaryDir target;
    QProcess process;
    process.setProcessEnvironment(base);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 started = monotonicNanoseconds();
    process.start(
        QStringLiteral("/usr/bin/time"),
        {QStringLiteral("-v"), program, QStringLiteral("--render-previews"), target.path()});
    process.waitForFinished(120000);
    const double seconds = (monotonicNanoseconds() - started) / 1e9;
    static const QRegularExpression pattern(
        QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"));
    const auto match = pattern.match(QString::fromLocal8Bit(process.readAllStandardError()));
    // Exactly six files count as complete; five or seven both make the returned seconds -1.
    const bool complete = QDir(target.path()).entryList(QDir::Files).size() == 6;
    return {complete ? seconds : -1, match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1};
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Exit code 2 for a usage error, 1 for a failed run.
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup PATH-TO-CorvexaDesktop [pairs]\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    // A non-numeric count reads as 0 and is raised to 1 pair.
    const int pairs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 7);
    VirtualDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // HOME, the XDG folders and the runtime folder all point into one temporary folder. This keeps
    // the user's own settings and caches out of every run, and the folder lasts for the whole
    // benchmark.
    QTemporaryDir home;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    // Only the windowed copy gets the display, the xcb platform and the preloaded shim; the
    // preview renderings use the plain environment.
    auto windowed = environment;
    windowed.insert(QStringLiteral("DISPLAY"), display.name());
    windowed.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    windowed.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CORVEXA_FIRST_IMAGE_SHIM));
    // One report path serves every launch; firstImageOf clears it before each one.
    const auto report = home.filePath(QStringLiteral("first-image"));
    const QString bare = QStringLiteral(CORVEXA_BARE_WINDOW);
    const QStringList demo{QStringLiteral("--demo")};

    // A pair not counted first, so both programs start from a warm file cache.
    firstImageOf(program, demo, windowed, report);
    firstImageOf(bare, {}, windowed, report);

    QList<double> ours, theirs, ratios, ourCpu, theirCpu, ourPeak, theirPeak;
    for (int pair = 0; pair < pairs; ++pair) {
        FirstImage corvexa, reference;
        // Which one goes first alternates, so neither always runs right after the other.
        if (pair % 2 == 0) {
            corvexa = firstImageOf(program, demo, windowed, report);
            reference = firstImageOf(bare, {}, windowed, report);
        } else {
            reference = firstImageOf(bare, {}, windowed, report);
            corvexa = firstImageOf(program, demo, windowed, report);
        }
        // A single missing image ends the whole benchmark rather than skewing the medians.
        if (corvexa.seconds < 0 || reference.seconds < 0) {
            std::fprintf(stderr, "no image reached the X server (%s)\n",
                         corvexa.seconds < 0 ? "CorvexaDesktop" : "bare window");
            return 1;
        }
        std::printf("pair %d: CorvexaDesktop %.3f s (cpu %.3f s, %.1f MB, %s), bare window "
                    "%.3f s (cpu %.3f s, %.1f MB, %s)\n",
                    pair + 1, corvexa.seconds, corvexa.cpuSeconds, corvexa.peakMegabytes,
                    qPrintable(corvexa.size), reference.seconds, reference.cpuSeconds,
                    reference.peakMegabytes, qPrintable(reference.size));
        ours << corvexa.seconds;
        theirs << reference.seconds;
        // Both the ratio of medians and the median of per-pair ratios are printed, because they
        // can differ. For ours 0.4, 0.5, 0.9 and theirs 0.2, 0.5, 0.3, the ratios 2.0, 1.0 and 3.0
        // have a median of 2.0, while 0.5 / 0.3 gives 1.67.
        ratios << corvexa.seconds / reference.seconds;
        ourCpu << corvexa.cpuSeconds;
        theirCpu << reference.cpuSeconds;
        ourPeak << corvexa.peakMegabytes;
        theirPeak << reference.peakMegabytes;
    }
    std::printf("first image at the X server, median of %d pairs: CorvexaDesktop --demo %.3f s, "
                "bare window %.3f s, ratio %.2fx (median of the pairs' ratios %.2fx)\n"
                "CPU to the first image: %.3f s against %.3f s; peak memory %.1f MB against "
                "%.1f MB\n",
                pairs, median(ours), median(theirs), median(ours) / median(theirs), median(ratios),
                median(ourCpu), median(theirCpu), median(ourPeak), median(theirPeak));

    // The renderings run as many times as there are pairs. Any run without six shots makes the
    // program exit with 1.
    QList<double> renders, renderPeaks;
    for (int run = 0; run < pairs; ++run) {
        const auto [seconds, peak] = renderPreviews(program, environment);
        if (seconds < 0) {
            std::fprintf(stderr, "--render-previews did not write six shots\n");
            return 1;
        }
        renders << seconds;
        renderPeaks << peak;
    }
    std::printf("--render-previews, six shots, median of %d runs: %.3f s, peak %.1f MB\n", pairs,
                median(renders), median(renderPeaks));
    return 0;
}
