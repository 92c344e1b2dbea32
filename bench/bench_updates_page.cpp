// The updates page's hot path and its entrance: the time one download progress report costs on
// a shown page at 1440 × 930, driven through the store and including the repaint it causes, and
// the time from navigating to the updates page to its first painted frame. Run it under
// xvfb-run for a real window system, or with QT_QPA_PLATFORM=offscreen.
#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "pages/updates/UpdatesPage.h"
#include "shell/CorvexaRootView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Counts paints, and notes when a widget of the updates page paints.
class PaintWatch : public QObject {
public:
    int paints = 0;
    bool pagePainted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (auto* object = watched; object; object = object->parent())
                if (qobject_cast<UpdatesPage*>(object))
                    pagePainted = true;
        }
        return false;
    }
};

// "tape" on the card and two more products waiting, as in the demo catalogue.
QList<CorvexaProduct> benchProducts() {
    return {fakeProduct(QStringLiteral("tape"), QStringLiteral("1.3"), QStringLiteral("1.4")),
            fakeProduct(QStringLiteral("glow"), QStringLiteral("1.0"), QStringLiteral("1.1")),
            fakeProduct(QStringLiteral("drum"), QStringLiteral("0.9"), QStringLiteral("1.0"))};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int changes = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int entrances = std::max(2, argc > 2 ? std::atoi(argv[2]) : 51);

    StoreHarness harness(CorvexaIntegrationMode::website, true);
    auto& store = *harness.store;
    harness.service->immediateSnapshot = fakeSnapshot(benchProducts());
    store.load();
    runPendingTasks();

    CorvexaRootView root(store);
    root.resize(1440, 930);
    root.show();
    PaintWatch watch;
    application.installEventFilter(&watch);

    // Entrance: from the overview to the updates page's first painted frame.
    std::vector<double> entranceMs;
    for (int round = 0; round < entrances; ++round) {
        store.navigate(CorvexaPage::overview);
        QApplication::processEvents();
        watch.pagePainted = false;
        QElapsedTimer clock;
        clock.start();
        store.navigate(CorvexaPage::updates);
        while (!watch.pagePainted)
            QApplication::processEvents();
        entranceMs.push_back(clock.nsecsElapsed() / 1e6);
    }

    // Progress: each report through the store, then the frame it dirtied.
    store.startDownload();
    runPendingTasks();
    auto download = harness.service->downloadCalls.last();
    download->progress(0.0);
    QApplication::processEvents();
    const auto widgetsBefore = root.findChildren<QWidget*>();
    const int paintsBefore = watch.paints;
    QElapsedTimer clock;
    clock.start();
    for (int change = 1; change <= changes; ++change) {
        download->progress(change / double(changes + 1));
        QApplication::processEvents();
    }
    const double perChangeMs = clock.nsecsElapsed() / 1e6 / changes;
    const bool sameWidgets = root.findChildren<QWidget*>() == widgetsBefore;

    std::printf("progress change incl. repaint: %.4f ms each over %d changes (%d paint events), "
                "widgets %s\n",
                perChangeMs, changes, watch.paints - paintsBefore,
                sameWidgets ? "unchanged" : "CHANGED");
    // The first entrance also decodes the page's artwork, which later ones find cached.
    std::printf("navigate(updates) to first paint: first %.2f ms, then median %.2f ms, worst "
                "%.2f ms over %d entrances\n",
                entranceMs.front(), median({entranceMs.begin() + 1, entranceMs.end()}),
                *std::max_element(entranceMs.begin() + 1, entranceMs.end()), entrances - 1);
    return sameWidgets ? 0 : 1;
}
