/*
 * Checks that each control which shows another page leaves keyboard focus on the new page's first
 * stop, a control with an accessible name, ringed only when the keyboard pressed it, with Backtab
 * leading out of the page. The data function pairs five controls with both ways of pressing. The
 * test fills a website-mode store from a fake snapshot, finds the control through `control`,
 * presses it through `press`, and then inspects the focus widget. For the two sheet buttons,
 * `control` hands over to `sheetButton`, which first opens the needed sheet or sheets with the
 * same input the row names.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "pages/library/ProductCard.h"
#include "pages/library/ProductGrid.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/library/VeskDetailSheet.h"
#include "pages/overview/OverviewNewsTeaser.h"
#include "pages/overview/OverviewPage.h"
#include "shell/CorvexaRootView.h"
#include "shell/SheetHost.h"
#include "store/CorvexaStore.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {

// A control inside a page that shows another page.
enum class Control { allStories, productsCard, updatesCard, exploreMyProducts, viewUpdate };
// The input decides how each control is pressed and whether the landing focus must show a ring.
enum class Input { click, keyboard };

// The products the fake account's snapshot holds, so the products page has cards whose Details
// open a product sheet.
QList<CorvexaProduct> accountProducts() {
    return {fakeProduct(QStringLiteral("tape"), QStringLiteral("1.0"), QStringLiteral("1.1")),
            fakeProduct(QStringLiteral("q0"), QStringLiteral("1.0"), QStringLiteral("1.2")),
            fakeProduct(QStringLiteral("mesa"), QStringLiteral("2.0"), QStringLiteral("2.0"))};
}

// Presses `control` with the pointer or from the keyboard.
void press(QWidget* control, Input input, ActiveRoot& shown) {
    // QVERIFY returns only from this helper: a missing or hidden control records the failure here,
    // and the caller goes on.
    QVERIFY(control && control->isVisible());
    if (input == Input::click) {
        shown.click(control);
    } else {
        // Focus is set directly rather than Tabbed to, then Space activates the control as a
        // keyboard user would.
        control->setFocus(Qt::OtherFocusReason);
        shown.key(Qt::Key_Space);
    }
}

// The sheet's button that changes the page, the sheet opened first as `input` does.
QWidget* sheetButton(Control control, Input input, CorvexaStore& store, ActiveRoot& shown) {
    // Explore my products sits in the story sheet that the overview's first story button opens.
    if (control == Control::exploreMyProducts) {
        press(shown.page<OverviewPage>()->newsTeaser()->storyButtons().first(), input, shown);
    } else {
        // The View update path shows the products page, opens the first card's second action
        // control, then presses the Release notes button inside that sheet.
        store.setPage(CorvexaPage::products);
        press(shown.page<ProductLibraryPage>()->grid()->cards().first()->actionControls().at(1),
              input, shown);
        VeskDetailSheet* product = shown.root.sheetHost()->sheet();
        // A null result makes the caller's press fail its QVERIFY instead of dereferencing
        // nothing.
        if (!product)
            return nullptr;
        press(buttonNamed(product, QStringLiteral("Release notes")), input, shown);
    }
    // The host is asked again because the press above may have put a different sheet in place.
    VeskDetailSheet* sheet = shown.root.sheetHost()->sheet();
    if (!sheet)
        return nullptr;
    return buttonNamed(sheet, control == Control::exploreMyProducts
                                  ? QStringLiteral("Explore my products")
                                  : QStringLiteral("View update"));
}

// The three overview controls are looked up without side effects, but the two sheet cases press
// controls to open sheets, so this call can change what the window shows.
QWidget* control(Control control, Input input, CorvexaStore& store, ActiveRoot& shown) {
    switch (control) {
    case Control::allStories:
        return shown.page<OverviewPage>()->newsTeaser()->allStoriesLink();
    case Control::productsCard:
        return shown.page<OverviewPage>()->productsMetric();
    case Control::updatesCard:
        return shown.page<OverviewPage>()->updatesMetric();
    case Control::exploreMyProducts:
    case Control::viewUpdate:
        return sheetButton(control, input, store, shown);
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

} // namespace

// Registering the enums and the page type lets them travel as QTest data columns through QFETCH.
Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(CorvexaPage)

// A control that shows another page leaves the user on the new page's first stop, where a
// screen reader names the place and the next Tab goes on through the page.
class PageChangeFocusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageChangeLandsOnTheNewPagesFirstStop_data();
    void pageChangeLandsOnTheNewPagesFirstStop();
};

// Every control yields two rows, clicked and from the keyboard, ten rows in all, each carrying the
// page the control must show.
void PageChangeFocusTest::pageChangeLandsOnTheNewPagesFirstStop_data() {
    QTest::addColumn<Control>("control");
    QTest::addColumn<CorvexaPage>("page");
    QTest::addColumn<Input>("input");
    const QList<std::tuple<const char*, Control, CorvexaPage>> controls{
        {"All stories", Control::allStories, CorvexaPage::news},
        {"Products card", Control::productsCard, CorvexaPage::products},
        {"Updates ready card", Control::updatesCard, CorvexaPage::updates},
        {"Explore my products", Control::exploreMyProducts, CorvexaPage::products},
        {"product's release notes, View update", Control::viewUpdate, CorvexaPage::updates}};
    // addRow formats the name, so the first row reads "All stories, clicked".
    for (const auto& [name, control, page] : controls) {
        QTest::addRow("%s, clicked", name) << control << page << Input::click;
        QTest::addRow("%s, from the keyboard", name) << control << page << Input::keyboard;
    }
}

// Focus stayed on the nameless page area, so a screen reader said nothing.
void PageChangeFocusTest::pageChangeLandsOnTheNewPagesFirstStop() {
    QFETCH(Control, control);
    QFETCH(CorvexaPage, page);
    QFETCH(Input, input);
    // The snapshot is set on the fake service before the load starts, so the load can take it from
    // there.
    StoreHarness harness(CorvexaIntegrationMode::website, true);
    harness.service->immediateSnapshot =
        fakeSnapshot(accountProducts(), XeloNewsArticle::samples());
    TaskProbe<void> load([&] { return harness.store->load(); });
    ActiveRoot shown(*harness.store);

    // The leading `::` reaches the free helper, which the fetched `control` variable hides.
    press(::control(control, input, *harness.store, shown), input, shown);
    QCOMPARE(harness.store->page(), page);
    // Changing page must also close the sheet the control may have been in.
    QVERIFY(!shown.root.sheetHost()->isVisible());

    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    // The class name in the failure message tells where focus went instead.
    QVERIFY2(shown.root.currentPage()->isAncestorOf(focus), focus->metaObject()->className());
    QVERIFY(!QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty());
    QCOMPARE(showsRing(focus), input == Input::keyboard);
    // The first stop: Backtab leaves the page.
    QTest::keyClick(focus, Qt::Key_Backtab);
    // Backtab from the first stop must leave the page, which proves no earlier stop exists inside
    // it.
    QVERIFY(!shown.root.currentPage()->isAncestorOf(QApplication::focusWidget()));
}

QTEST_MAIN(PageChangeFocusTest)
#include "tst_page_change_focus.moc"
