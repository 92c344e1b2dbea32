// Page switches as a user makes them: from another page, `navigate` to each of the five pages
// of the demo window and wait until the frame that first paints the new page is done. Reports the
// median and the worst switch per page. Needs a display: run it under xvfb-run.
#include "CorvexaApp.h"
#include "shell/CorvexaRootView.h"
#include "store/CorvexaStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Ends `loop` once the frame that first paints `page` (or anything inside it) is done.
class PagePaintWatcher : public QObject {
public:
    PagePaintWatcher(QWidget* page, QEventLoop& loop)
        : m_page(page)
        , m_loop(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && m_page &&
            (watched == m_page || m_page->isAncestorOf(static_cast<QWidget*>(watched))) &&
            !m_seen) {
            m_seen = true;
            // Runs after the rest of this frame has been painted and flushed.
            QTimer::singleShot(0, &m_loop, &QEventLoop::quit);
        }
        return false;
    }

private:
    QWidget* m_page;
    QEventLoop& m_loop;
    bool m_seen = false;
};

CorvexaRootView* rootOf(QWidget* window) {
    if (auto* root = qobject_cast<CorvexaRootView*>(window))
        return root;
    return window->findChild<CorvexaRootView*>();
}

// Milliseconds from `navigate` to the page's first paint.
double switchTo(CorvexaStore& store, CorvexaRootView& root, CorvexaPage page) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    store.navigate(page);
    PagePaintWatcher watcher(root.currentPage(), loop);
    qApp->installEventFilter(&watcher);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    qApp->removeEventFilter(&watcher);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("CORVEXA_DEMO", "1");
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    CorvexaApp app;
    app.show();
    CorvexaRootView* root = rootOf(app.window());
    if (!root) {
        std::fprintf(stderr, "no root view\n");
        return 1;
    }
    // Let the window settle: its first frame and the start-up load.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();

    const auto pages = allCases<CorvexaPage>();
    std::map<CorvexaPage, std::vector<double>> times;
    for (int round = 0; round < rounds; ++round)
        for (const CorvexaPage page : pages) // each switch comes from the page before it
            times[page].push_back(switchTo(app.store(), *root, page));

    std::printf("navigate to first paint, demo catalogue, %d switches per page:\n", rounds);
    for (const CorvexaPage page : pages) {
        auto& list = times[page];
        std::sort(list.begin(), list.end());
        std::printf("  %-10s median %6.2f ms, worst %6.2f ms\n", qPrintable(rawValue(page)),
                    list[list.size() / 2], list.back());
    }
    return 0;
}
