// The library page over a large catalogue: a store holding 1,000 products, the window at its
// preview size. Times opening the page to its first painted frame and one typed search character
// to the repainted grid, and reads how much memory the page adds over its empty state. Run it
// under xvfb-run (or with QT_QPA_PLATFORM=offscreen).
#include "core/UserDefaults.h"
#include "pages/library/ProductCard.h"
#include "pages/library/ProductGrid.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/library/SearchField.h"
#include "shell/CorvexaRootView.h"
#include "store/CorvexaStore.h"
#include "store/DemoCorvexaService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kProducts = 1000;
constexpr QSize kWindow{1440, 930};

// Settings that live as long as the object, so the benchmark leaves the user's alone.
class MemoryDefaults final : public UserDefaults {
public:
    [[nodiscard]] std::optional<QVariant> value(const QString&) const override { return {}; }
    void setValue(const QString&, const QVariant&) override {}
};

QList<CorvexaProduct> catalogue() {
    const XeloPluginArtwork kinds[] = {XeloPluginArtwork::magnatrel, XeloPluginArtwork::qx12,
                                       XeloPluginArtwork::glowmere, XeloPluginArtwork::bramblekit,
                                       XeloPluginArtwork::generic};
    QList<CorvexaProduct> products;
    for (int i = 0; i < kProducts; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        std::optional<QString> installed;
        if (i % 4 != 3)
            installed = i % 3 == 0 ? QStringLiteral("1.9") : QStringLiteral("1.10");
        products << CorvexaProduct(QStringLiteral("product-") + number,
                                   QStringLiteral("Plugin ") + number,
                                   QStringLiteral("Bundle instrument number ") + number,
                                   QStringLiteral("A plugin of a large bundle."), installed,
                                   QStringLiteral("1.10"), 100 + i % 300, kinds[i % 5], {});
    }
    return products;
}

void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts paint events that reach product cards.
class Paints : public QObject {
public:
    int cards = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<ProductCard*>(watched))
            ++cards;
        return false;
    }
};

// Runs the event loop until a frame with a card in it has been painted; the time then, in
// milliseconds.
double untilCardsPainted(Paints& paints, const QElapsedTimer& clock) {
    paints.cards = 0;
    while (paints.cards == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The frame is done once everything it asked for has been handled.
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const auto fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096 / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void typeKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    auto service = std::make_shared<DemoCorvexaService>(catalogue());
    CorvexaStore store(service, true, std::make_shared<MemoryDefaults>());
    bool loaded = false;
    QObject::connect(&store, &CorvexaStore::productsChanged, [&] { loaded = true; });
    auto load = store.load();
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (store.products().size() != kProducts) {
        std::fprintf(stderr, "the store holds %lld products\n", qlonglong(store.products().size()));
        return 1;
    }

    CorvexaRootView root(store);
    root.resize(kWindow);
    root.show();
    settle(300);
    Paints paints;
    application.installEventFilter(&paints);

    // Opening the page: from the page switch to its first painted frame.
    QList<double> opening;
    for (int run = 0; run < runs; ++run) {
        store.setPage(CorvexaPage::overview);
        settle(30);
        QElapsedTimer clock;
        clock.start();
        store.setPage(CorvexaPage::products);
        opening << untilCardsPainted(paints, clock);
    }
    auto* page = qobject_cast<ProductLibraryPage*>(root.currentPage());

    // Typing: one character into the search field, to the grid painted again. The characters
    // keep 271, then 19, then 1 product, and erasing them brings the products back.
    QLineEdit* edit = page->searchField()->edit();
    edit->setFocus();
    settle(30);
    QList<double> typing;
    // The part of it spent before painting: the store, the page and the cards brought up to date.
    QList<double> refreshing;
    for (int run = 0; run < runs; ++run) {
        for (const char digit : {'1', '2', '3'}) {
            QElapsedTimer clock;
            clock.start();
            typeKey(edit, Qt::Key_0 + (digit - '0'), QString(QLatin1Char(digit)));
            refreshing << clock.nsecsElapsed() / 1e6;
            typing << untilCardsPainted(paints, clock);
        }
        for (int erase = 0; erase < 3; ++erase) {
            QElapsedTimer clock;
            clock.start();
            typeKey(edit, Qt::Key_Backspace, QString());
            refreshing << clock.nsecsElapsed() / 1e6;
            typing << untilCardsPainted(paints, clock);
        }
    }

    // Memory: the page showing nothing, then the whole catalogue scrolled from top to bottom.
    store.setSearch(QStringLiteral("no product is called this"));
    settle(100);
    const double empty = residentMegabytes();
    store.setSearch(QString());
    settle(100);
    auto* area = root.findChild<QScrollArea*>();
    QScrollBar* bar = area->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += area->viewport()->height() / 2) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    bar->setValue(bar->maximum());
    settle(100);
    const double full = residentMegabytes();

    std::printf("store: %d products, window %dx%d\n", kProducts, kWindow.width(), kWindow.height());
    std::printf("open the library to its first painted frame: median %.1f ms, worst %.1f ms "
                "(%d runs; goal 150 ms)\n",
                median(opening), *std::max_element(opening.begin(), opening.end()), runs);
    std::printf("one typed search character to the repainted grid: median %.1f ms, worst %.1f ms "
                "(%lld keys; goal 16 ms)\n",
                median(typing), *std::max_element(typing.begin(), typing.end()),
                qlonglong(typing.size()));
    std::printf("  of which bringing the page up to date before painting: median %.1f ms\n",
                median(refreshing));
    std::printf("page memory over its empty state, after scrolling through all: %.1f MB "
                "(%.1f MB against %.1f MB resident; goal 40 MB); %d cards made\n",
                full - empty, full, empty, page->grid()->cardsMade());
    return 0;
}
