// Start-up cost of the program as a user meets it: from process start to the first painted
// frame of the demo window (this program started again as the application, timed from the
// outside), and the whole preview rendering of the built binary, with the peak memory of each.
// Needs a display for the window: run it under xvfb-run.
#include "CorvexaApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {
struct Run {
    double seconds = 0;
    qint64 peakKilobytes = 0;
    QString output;
};

// The peak resident size that /usr/bin/time -v reports, or -1.
qint64 peakKilobytesOf(const QString& report) {
    static const QRegularExpression pattern(
        QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"));
    const auto match = pattern.match(report);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Runs the program under /usr/bin/time -v and reads its wall time and peak resident size.
Run measure(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("/usr/bin/time"), QStringList{"-v", program} + arguments);
    process.waitForFinished(120000);
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    const auto report = QString::fromLocal8Bit(process.readAllStandardError());
    run.peakKilobytes = peakKilobytesOf(report);
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}
} // namespace

// Reports the first paint of any window, then quits.
class FirstFrameWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            std::puts("painted");
            std::fflush(stdout);
            QCoreApplication::quit();
        }
        return false;
    }
};

int runWindow(int argc, char** argv) {
    qputenv("CORVEXA_DEMO", "1");
    QApplication application(argc, argv);
    FirstFrameWatcher watcher;
    application.installEventFilter(&watcher);
    CorvexaApp app;
    app.show();
    return application.exec();
}

// Wall time from starting this program as the application to its first painted frame.
Run measureFirstFrame(const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("/usr/bin/time"),
                  {QStringLiteral("-v"), QCoreApplication::applicationFilePath(),
                   QStringLiteral("--window")});
    while (!process.canReadLine() && process.waitForReadyRead(30000)) {
    }
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    process.waitForFinished(30000);
    const auto report = QString::fromLocal8Bit(process.readAllStandardError());
    run.peakKilobytes = peakKilobytesOf(report);
    return run;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0)
        return runWindow(argc, argv);
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup PATH-TO-CorvexaDesktop [runs]\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    auto environment = QProcessEnvironment::systemEnvironment();

    double bestFrame = 1e9;
    qint64 windowPeak = 0;
    for (int index = 0; index < runs; ++index) {
        const auto run = measureFirstFrame(environment);
        bestFrame = std::min(bestFrame, run.seconds);
        windowPeak = std::max(windowPeak, run.peakKilobytes);
    }

    double bestRender = 1e9;
    qint64 renderPeak = 0;
    for (int index = 0; index < runs; ++index) {
        QTemporaryDir target;
        const auto run =
            measure(program, {QStringLiteral("--render-previews"), target.path()}, environment);
        bestRender = std::min(bestRender, run.seconds);
        renderPeak = std::max(renderPeak, run.peakKilobytes);
    }

    std::printf("first painted frame of the demo window: %.3f s (best of %d), peak %.1f MB\n",
                bestFrame, runs, windowPeak / 1024.0);
    std::printf("--render-previews, six shots:          %.3f s (best of %d), peak %.1f MB\n",
                bestRender, runs, renderPeak / 1024.0);
    return 0;
}
