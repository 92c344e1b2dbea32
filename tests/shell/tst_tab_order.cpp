/*
 * Checks that Tab and Backtab walk a shown root view in reading order, for each route into a page.
 * The order is the window bar, then the sidebar, then the page top to bottom and left to right.
 * `tabStops` gathers every control Tab could reach, and `tabCycle` presses Tab until focus comes
 * round. `regionOf` and `regionFrame` say which part of the window a stop belongs to and which
 * widget its position is measured in, and `readsAfter` compares neighbouring stops. The test
 * drives the route and checks the cycle against the stops and against Backtab. It then rotates the
 * cycle to start at the window bar and checks the regions and the reading order.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "design/VeskLink.h"
#include "pages/library/VeskDetailSheet.h"
#include "pages/overview/OverviewNewsTeaser.h"
#include "pages/overview/OverviewPage.h"
#include "shell/CorvexaRootView.h"
#include "shell/SheetHost.h"
#include "shell/SidebarRow.h"
#include "shell/VeskSidebar.h"
#include "shell/VeskWindowBar.h"
#include "shell/WelcomePage.h"
#include "store/CorvexaStore.h"
#include "store/EnumText.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

namespace {

// How the shown page was reached; each route can leave focus and the page's widgets in a different
// state.
enum class Route { startUp, sidebarRow, allStories, viewUpdate, signedOut };

// The parts of the window in the order the eye meets them.
enum class Region { windowBar, sidebar, page };

QList<CorvexaProduct> accountProducts() {
    return {fakeProduct(QStringLiteral("tape"), QStringLiteral("1.0"), QStringLiteral("1.1")),
            fakeProduct(QStringLiteral("q0"), QStringLiteral("1.0"), QStringLiteral("1.2")),
            fakeProduct(QStringLiteral("mesa"), QStringLiteral("2.0"), QStringLiteral("2.0"))};
}

// Every control of `window` that Tab may reach now.
QSet<QWidget*> tabStops(const QWidget& window) {
    // A widget with a focus proxy is skipped, because focus passes to the proxy. Only widgets
    // whose policy includes Qt::TabFocus count.
    QSet<QWidget*> stops;
    for (auto* widget : window.findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && !widget->focusProxy() &&
            (widget->focusPolicy() & Qt::TabFocus))
            stops.insert(widget);
    return stops;
}

// The controls Tab visits, once round the window from the one after the focus.
QList<QWidget*> tabCycle(QWidget& window) {
    QList<QWidget*> stops;
    // The 200-step cap ends a chain that never comes round with an empty list instead of hanging.
    for (int step = 0; step < 200; ++step) {
        QWidget* from = QApplication::focusWidget();
        // With nothing focused, Tab is sent to the window itself.
        QTest::keyClick(from ? from : &window, Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // Returning to the first stop closes the cycle; losing focus also ends the walk.
        if (!focus || (!stops.isEmpty() && focus == stops.first()))
            return stops;
        // Meeting a stop again that is not the first means Tab loops inside part of the window, so
        // an empty list is reported.
        if (stops.contains(focus))
            return {};
        stops << focus;
    }
    return {};
}

Region regionOf(const CorvexaRootView& root, const QWidget* widget) {
    if (root.windowBar()->isAncestorOf(widget))
        return Region::windowBar;
    const auto* sidebar = root.findChild<VeskSidebar*>();
    // When the sidebar is missing or hidden, its widgets fall through to the page.
    if (sidebar && sidebar->isVisible() && sidebar->isAncestorOf(widget))
        return Region::sidebar;
    return Region::page;
}

// The widget a region's positions are measured in: the page's scrolled content, not its view.
const QWidget* regionFrame(const CorvexaRootView& root, Region region) {
    switch (region) {
    case Region::windowBar:
        return root.windowBar();
    case Region::sidebar:
        return root.findChild<VeskSidebar*>();
    case Region::page:
        // The page's scrolled content is used, so positions do not shift with scrolling. The
        // welcome screen is used when it is showing.
        if (!root.showsWelcome())
            return root.findChild<QScrollArea*>()->widget();
        return root.findChild<WelcomePage*>();
    }
    return &root;
}

QString describe(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const QString name =
        widget->accessibleName().isEmpty() && button ? button->text() : widget->accessibleName();
    return widget->metaObject()->className() + QStringLiteral(" \"") + name + u'"';
}

// Reading order: the next stop starts right of the last one (further along its row, or the
// next column) or below it (the next line).
bool readsAfter(const QRect& before, const QRect& after) {
    // Example: if before spans x 0..99 and y 0..19, then after at x 110 passes. After at x 50 and
    // y 5 fails, since it neither moves right nor moves down.
    return after.left() > before.right() || after.top() > before.bottom();
}

} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(CorvexaPage)

// Tab walks the window as it shows: window bar, sidebar, then the page from top to bottom and
// left to right, whichever way the page came on screen.
class TabOrderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
};

void TabOrderTest::tabFollowsTheScreen_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<CorvexaPage>("page");
    QTest::newRow("welcome") << Route::signedOut << CorvexaPage::overview;
    QTest::newRow("overview at start-up") << Route::startUp << CorvexaPage::overview;
    for (const auto page : {CorvexaPage::products, CorvexaPage::updates, CorvexaPage::news,
                            CorvexaPage::settings, CorvexaPage::overview})
        QTest::addRow("sidebar row to %s", qPrintable(rawValue(page))) << Route::sidebarRow << page;
    QTest::newRow("All stories") << Route::allStories << CorvexaPage::news;
    QTest::newRow("View update in the release notes") << Route::viewUpdate << CorvexaPage::updates;
}

void TabOrderTest::tabFollowsTheScreen() {
    QFETCH(Route, route);
    QFETCH(CorvexaPage, page);
    // The store starts signed in on every route except signedOut.
    StoreHarness harness(CorvexaIntegrationMode::website, route != Route::signedOut);
    harness.service->immediateSnapshot =
        fakeSnapshot(accountProducts(), XeloNewsArticle::samples());
    if (route != Route::signedOut) {
        TaskProbe<void> load([&] { return harness.store->load(); });
        QVERIFY(harness.store->isSignedIn());
    }
    auto& store = *harness.store;
    // The row clicked to reach the overview is another page's neighbour.
    if (route == Route::sidebarRow && page == CorvexaPage::overview)
        store.setPage(CorvexaPage::news);
    ActiveRoot shown(store, ActiveRoot::WindowMenu::studio);
    auto& root = shown.root;
    QCOMPARE(root.showsWelcome(), route == Route::signedOut);

    switch (route) {
    case Route::startUp:
    case Route::signedOut:
        break;
    case Route::sidebarRow:
        shown.click(root.findChild<VeskSidebar*>()->row(page));
        break;
    case Route::allStories: {
        auto* overview = qobject_cast<OverviewPage*>(root.currentPage());
        QVERIFY(overview);
        shown.click(overview->newsTeaser()->allStoriesLink());
        break;
    }
    case Route::viewUpdate: {
        // This opens the release-notes sheet; "View update" must then close the sheet and land on
        // the updates page.
        shown.click(buttonNamed(root.currentPage(), QStringLiteral("Release notes")));
        VeskDetailSheet* sheet = root.sheetHost()->sheet();
        QVERIFY(sheet && sheet->isVisible());
        shown.click(buttonNamed(sheet, QStringLiteral("View update")));
        QVERIFY(!root.sheetHost()->isVisible());
        break;
    }
    }
    if (route != Route::signedOut) {
        QCOMPARE(store.page(), page);
        QVERIFY(root.currentPage()->isVisible());
    }

    // Focus that was in the page that went goes on into the page that came.
    if (route == Route::allStories || route == Route::viewUpdate) {
        // Focus still sits on the control that was clicked in the page that left, and one Tab must
        // move it into the new page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(root.currentPage()->isAncestorOf(focus), qPrintable(describe(focus)));
    }

    const QList<QWidget*> cycle = tabCycle(root);
    QVERIFY2(!cycle.isEmpty(), "Tab never came round");
    // The cycle and the stops must match as sets: Tab reaches every stop and nothing else.
    QCOMPARE(QSet<QWidget*>(cycle.begin(), cycle.end()), tabStops(root));
    // Backtab goes the same way back.
    QCOMPARE(QApplication::focusWidget(), cycle.first());
    // Focus ends back on the first stop, so Backtab visits the cycle from its end. For example, a,
    // b, c is undone as c, b, a.
    for (qsizetype index = cycle.size() - 1; index >= 0; --index) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), cycle[index]);
    }

    // Round from the window bar's first control: the one that follows a control elsewhere.
    const auto count = cycle.size();
    qsizetype first = 0;
    // Looks for a window-bar stop whose predecessor, taken with wrap-around, lies outside the bar.
    // For example, with 10 stops, index 0 is compared with index 9.
    while (first < count &&
           !(regionOf(root, cycle[first]) == Region::windowBar &&
             regionOf(root, cycle[(first + count - 1) % count]) != Region::windowBar))
        ++first;
    QVERIFY2(first < count, "Tab never reached the window bar");
    // Rotates the cycle so it starts at the window bar's first control.
    const QList<QWidget*> stops = cycle.mid(first) + cycle.first(first);
    QCOMPARE(regionOf(root, stops.first()), Region::windowBar);

    QStringList visited;
    QRect last;
    for (qsizetype index = 0; index < stops.size(); ++index) {
        QWidget* stop = stops[index];
        visited << describe(stop);
        const Region region = regionOf(root, stop);
        if (index > 0) {
            const Region previous = regionOf(root, stops[index - 1]);
            // The Region enumerators are declared in screen order, so a stop may never fall back
            // to an earlier region.
            QVERIFY2(region >= previous, qPrintable(visited.join(u'\n')));
            if (region != previous)
                last = QRect();
        }
        // A scroll area holds its content and comes before it.
        if (qobject_cast<QAbstractScrollArea*>(stop))
            continue;
        // The stop's top-left is mapped into its region's frame and paired with its size.
        const QRect place(stop->mapTo(regionFrame(root, region), QPoint()), stop->size());
        if (!last.isNull())
            QVERIFY2(readsAfter(last, place), qPrintable(visited.join(u'\n')));
        last = place;
    }
    // Repeated regions collapse into one entry, giving the order in which regions were entered.
    const auto regions = [&] {
        QList<Region> seen;
        for (auto* stop : stops)
            if (seen.isEmpty() || seen.last() != regionOf(root, stop))
                seen << regionOf(root, stop);
        return seen;
    }();
    // The welcome screen has no sidebar, so Tab passes from the window bar straight to the page.
    if (route == Route::signedOut)
        QCOMPARE(regions, (QList<Region>{Region::windowBar, Region::page}));
    else
        QCOMPARE(regions, (QList<Region>{Region::windowBar, Region::sidebar, Region::page}));
}

QTEST_MAIN(TabOrderTest)
#include "tst_tab_order.moc"
