#include "ActiveRootView.h"
#include "design/KeyboardFocusRing.h"
#include "design/PageAccountActions.h"
#include "design/PlainButton.h"
#include "design/TabChain.h"
#include "design/WindowChromeStyle.h"
#include "shell/CorvexaRootView.h"
#include "shell/SheetHost.h"
#include "shell/VeskWindowBar.h"
#include "store/CorvexaStore.h"
#include "store/EnumText.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// How keyboard focus comes into the page.
enum class Arrival { tabFromSidebar, backtabFromStudioMenu, backAfterSheet };

QScrollArea& pageArea(const ActiveRoot& shown) {
    return *shown.root.findChild<QScrollArea*>();
}

bool isInPage(const ActiveRoot& shown, const QWidget* widget) {
    return widget && pageArea(shown).widget()->isAncestorOf(widget);
}

// Whether `control`, with room for its ring, lies wholly inside the page area's view.
bool isInView(const ActiveRoot& shown, const QWidget* control) {
    const QWidget* view = pageArea(shown).viewport();
    const int margin = KeyboardFocusRingStyle::viewMargin;
    const QRect ring = QRect(control->mapTo(view, QPoint()), control->size())
                           .marginsAdded(QMargins(margin, margin, margin, margin));
    return view->rect().contains(ring);
}

// Tabs down the page to its end, as far as Tab goes before it leaves the page.
void tabToTheEndOfThePage(ActiveRoot& shown) {
    for (int step = 0; step < 200 && !isInPage(shown, QApplication::focusWidget()); ++step)
        shown.key(Qt::Key_Tab);
    for (int step = 0; step < 200; ++step) {
        QWidget* focus = QApplication::focusWidget();
        if (!isInPage(shown, TabChain::step(shown.root, focus, true)))
            return;
        shown.key(Qt::Key_Tab);
    }
}

} // namespace

Q_DECLARE_METATYPE(Arrival)
Q_DECLARE_METATYPE(CorvexaPage)

// Wherever keyboard focus comes into a page from, the page shows the control it lands on.
class FocusInViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void focusLandingInThePageIsScrolledIntoView_data();
    void focusLandingInThePageIsScrolledIntoView();

private:
    // Brings the page to where focus comes in out of its view; answers the control it comes to.
    QWidget* prepare(Arrival arrival, ActiveRoot& shown);
    // Moves focus into the page as the user does.
    void arrive(Arrival arrival, ActiveRoot& shown);
};

QWidget* FocusInViewTest::prepare(Arrival arrival, ActiveRoot& shown) {
    QWidget& content = *pageArea(shown).widget();
    switch (arrival) {
    case Arrival::tabFromSidebar:
        // Tab runs down the page, which follows it, then on through the window bar and the
        // sidebar up to the page's first stop.
        tabToTheEndOfThePage(shown);
        while (!isInPage(shown, TabChain::step(shown.root, QApplication::focusWidget(), true)))
            shown.key(Qt::Key_Tab);
        return TabChain::step(content, nullptr, true);
    case Arrival::backtabFromStudioMenu:
        buttonNamed(shown.root.windowBar(), QStringLiteral("Studio menu"))
            ->setFocus(Qt::TabFocusReason);
        return TabChain::step(content, nullptr, false);
    case Arrival::backAfterSheet: {
        // The avatar keeps focus while the wheel takes it out of view; Space opens its sheet.
        QWidget* avatar =
            shown.root.currentPage()->findChild<PageAccountActions*>()->avatarButton();
        avatar->setFocus(Qt::TabFocusReason);
        auto* scroll = pageArea(shown).verticalScrollBar();
        scroll->setValue(scroll->maximum());
        shown.key(Qt::Key_Space);
        return shown.root.sheetHost()->isVisible() ? avatar : nullptr;
    }
    }
    return nullptr;
}

void FocusInViewTest::arrive(Arrival arrival, ActiveRoot& shown) {
    switch (arrival) {
    case Arrival::tabFromSidebar:
        shown.key(Qt::Key_Tab);
        break;
    case Arrival::backtabFromStudioMenu:
        shown.key(Qt::Key_Backtab);
        break;
    case Arrival::backAfterSheet:
        shown.key(Qt::Key_Escape);
        break;
    }
}

void FocusInViewTest::focusLandingInThePageIsScrolledIntoView_data() {
    QTest::addColumn<Arrival>("arrival");
    QTest::addColumn<CorvexaPage>("page");
    // The pages that scroll in the smallest window; the news page's last stop sits at its top.
    const QList<std::tuple<const char*, Arrival, QList<CorvexaPage>>> arrivals{
        {"Tab from the sidebar",
         Arrival::tabFromSidebar,
         {CorvexaPage::overview, CorvexaPage::products, CorvexaPage::updates, CorvexaPage::news}},
        {"Backtab from the Studio menu",
         Arrival::backtabFromStudioMenu,
         {CorvexaPage::overview, CorvexaPage::products, CorvexaPage::updates}},
        {"back after a sheet",
         Arrival::backAfterSheet,
         {CorvexaPage::overview, CorvexaPage::products, CorvexaPage::updates, CorvexaPage::news}}};
    for (const auto& [arrivalName, arrival, pages] : arrivals)
        for (const CorvexaPage page : pages)
            QTest::addRow("%s, %s", arrivalName, qPrintable(rawValue(page))) << arrival << page;
}

// Focus that Tab brought in from the sidebar stayed on the page's first stop while the page
// stayed scrolled down, ring and all out of sight; so did Backtab into the page's last stop.
void FocusInViewTest::focusLandingInThePageIsScrolledIntoView() {
    QFETCH(Arrival, arrival);
    QFETCH(CorvexaPage, page);
    // Enough products and stories for every page but settings to scroll in the smallest window.
    auto harness = std::make_unique<StoreHarness>(CorvexaIntegrationMode::website, true);
    harness->service->immediateSnapshot = fakeSnapshot(
        CorvexaProduct::demoProducts() + twoProductsBehind(), XeloNewsArticle::samples());
    TaskProbe<void> load([&] { return harness->store->load(); });
    harness->store->setPage(page);
    ActiveRoot shown(*harness->store, ActiveRoot::WindowMenu::studio);
    shown.root.resize(WindowChromeStyle::minimumWindow);
    runPendingTasks();
    QVERIFY(pageArea(shown).verticalScrollBar()->maximum() > 0);

    QWidget* target = prepare(arrival, shown);
    QVERIFY(target);
    QVERIFY2(!isInView(shown, target), "the control is in view before focus comes to it");

    arrive(arrival, shown);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(showsRing(target));
    QVERIFY(isInView(shown, target));
}

QTEST_MAIN(FocusInViewTest)
#include "tst_focus_in_view.moc"
