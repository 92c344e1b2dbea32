/*
 * Tests the product library page as the shell hosts it. HostedPage puts a ProductLibraryPage in a
 * resizable scroll area inside an active window. Each test changes the store through loads,
 * search, filter, sign-out or scrolling, then checks the update-all button, empty state, search
 * field, filter segments or grid. The grid tests check that cards are built only for rows near the
 * visible part of the scroll area. They also check that cards are reused on refresh and search,
 * and that the grid follows the scroll area it currently sits in. The last test clicks a card
 * action that leaves the page while a download is running.
 */
#include "LibraryFixture.h"
#include "design/VeskButton.h"
#include "pages/library/LibraryEmptyState.h"
#include "pages/library/ProductCard.h"
#include "pages/library/ProductFilterControl.h"
#include "pages/library/ProductGrid.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/library/SearchField.h"
#include "shell/CorvexaRootView.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
// The page inside a scroll area in a shown, active window, as the shell hosts it.
struct HostedPage {
    // A resizable widget makes the page take the area's width, which the grid's column layout
    // depends on. The window is activated so focus tests work, and a failed activation only warns.
    explicit HostedPage(CorvexaStore& store, QSize size = {1100, 900}) {
        area.setWidgetResizable(true);
        page = new ProductLibraryPage(store);
        area.setWidget(page);
        area.resize(size);
        area.show();
        area.activateWindow();
        if (!QTest::qWaitForWindowActive(&area))
            qWarning("the test window did not become active");
    }
    QScrollArea area;
    // The scroll area owns the page after setWidget, so the page is deleted with the area.
    ProductLibraryPage* page = nullptr;
};

QStringList idsOf(const QList<CorvexaProduct>& products) {
    QStringList ids;
    for (const auto& product : products)
        ids << product.id;
    return ids;
}

// Every third product, where i % 3 == 0, gets a newer latest version. For 1000 products that is
// p0, p3 up to p999, 334 updates in all.
QList<CorvexaProduct> manyProducts(int count) {
    QList<CorvexaProduct> products;
    for (int i = 0; i < count; ++i)
        products << libraryProduct(QStringLiteral("p%1").arg(i), QStringLiteral("1.0"),
                                   i % 3 == 0 ? QStringLiteral("1.1") : QStringLiteral("1.0"));
    return products;
}
} // namespace

class LibraryPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void updateAllPreparesTheFirstUpdateInStoreOrder();
    void emptyStatesChooseByTheUnfilteredList();
    void typingFiltersTheGridAtEveryKeyAndKeepsTheField();
    void filterHighlightFollowsTheStore();
    void singleMatchSitsInTheLeftColumnAtHalfWidth();
    void gridBuildsCardsOnlyForRowsInView();
    void gridFollowsTheScrollAreaItIsShownIn_data();
    void gridFollowsTheScrollAreaItIsShownIn();
    void cardActionThatLeavesThePageWhileADownloadRuns();
};

void LibraryPageTest::updateAllPreparesTheFirstUpdateInStoreOrder() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    loadLibrary(harness, {libraryProduct("a", "1.0", "1.0"), libraryProduct("b", "1.0", "1.1"),
                          libraryProduct("c", "1.9", "1.10"), libraryProduct("d", "2", "3")});
    auto& store = *harness.store;
    HostedPage hosted(store);
    auto* button = hosted.page->updateAllButton();
    // The count is 3: "b", "c" (1.9 → 1.10 compared as numbers) and "d"; "a" is up to date.
    QCOMPARE(button->title(), QStringLiteral("Update all · 3"));
    QVERIFY(button->isEnabled());

    // "b" is hidden by the search, and still the one prepared.
    store.setSearch(QStringLiteral("c"));
    QCOMPARE(idsOf(hosted.page->grid()->products()), QStringList{"c"});
    QCOMPARE(button->title(), QStringLiteral("Update all · 3"));
    // The click prepares the first update in store order, "b", even though only "c" is visible.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(store.selectedProductID(), QStringLiteral("b"));
    QCOMPARE(store.page(), CorvexaPage::updates);

    // With nothing to update the button is disabled, also when the filter empties the grid.
    loadLibrary(harness, {libraryProduct("a", "1.0", "1.0")});
    store.setSearch(QString());
    // The updates filter over an up-to-date library empties the grid, which is hidden, and the
    // filtered empty state appears in its place.
    store.setFilter(XeloProductFilter::updates);
    QCOMPARE(button->title(), QStringLiteral("All up to date"));
    QVERIFY(!button->isEnabled());
    QVERIFY(hosted.page->grid()->isHidden());
    QCOMPARE(hosted.page->emptyState()->titleLabel()->text(), QStringLiteral("No products found"));
}

void LibraryPageTest::emptyStatesChooseByTheUnfilteredList() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    harness.service->configuredWebsite = QUrl(QStringLiteral("https://example.com/"));
    // With no products at all, the "Your studio starts here" state shows, the filter control stays
    // visible, and the button opens the website's /account page.
    loadLibrary(harness, {});
    auto& store = *harness.store;
    HostedPage hosted(store);
    auto* empty = hosted.page->emptyState();
    QVERIFY(empty->isVisible());
    QVERIFY(hosted.page->filterControl()->isVisible());
    QCOMPARE(hosted.page->updateAllButton()->title(), QStringLiteral("All up to date"));
    QCOMPARE(empty->titleLabel()->text(), QStringLiteral("Your studio starts here"));
    QCOMPARE(empty->button()->title(), QStringLiteral("Open my account"));
    QVERIFY(empty->height() >= 360);
    QTest::mouseClick(empty->button(), Qt::LeftButton);
    runPendingTasks();
    QTRY_COMPARE(harness.workspace->opened.size(), 1);
    QCOMPARE(harness.workspace->opened.first().path(), QStringLiteral("/account"));

    // Once products exist, the empty state hides, and a filter plus a search that match nothing
    // bring back the filtered variant.
    loadLibrary(harness, {libraryProduct("a", "1.0", "1.0"), libraryProduct("b", "1.0", "1.1")});
    QVERIFY(empty->isHidden());
    store.setFilter(XeloProductFilter::installed);
    store.setSearch(QStringLiteral("nothing like it"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->titleLabel()->text(), QStringLiteral("No products found"));
    QCOMPARE(empty->descriptionLabel()->text(),
             QStringLiteral("Try another search or choose All products."));

    // The handler checks that the search is already cleared when filterChanged fires. The spy
    // checks that the one click emits filterChanged exactly once, so search is reset before the
    // filter and not through a second change.
    QSignalSpy order(&store, &CorvexaStore::filterChanged);
    QObject::connect(&store, &CorvexaStore::filterChanged, this,
                     [&] { QCOMPARE(store.search(), QString()); });
    QTest::mouseClick(empty->button(), Qt::LeftButton);
    QCOMPARE(order.size(), 1);
    QCOMPARE(store.filter(), XeloProductFilter::all);
    QVERIFY(empty->isHidden());
    // Both products come back once the filter is "all" and the search is empty.
    QCOMPARE(idsOf(hosted.page->grid()->products()), (QStringList{"a", "b"}));
    QVERIFY(richLabels(*hosted.page).isEmpty());
}

void LibraryPageTest::typingFiltersTheGridAtEveryKeyAndKeepsTheField() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    HostedPage hosted(store);
    QLineEdit* edit = hosted.page->searchField()->edit();
    // The search field keeps a fixed width of 265.
    QCOMPARE(hosted.page->searchField()->width(), 265);
    edit->setFocus();

    const QString typed = QStringLiteral("glow");
    // Each key updates the store's search at once and the grid matches filteredProducts. The page
    // still holds the same single line edit with focus and the cursor after the typed text, so the
    // field is never rebuilt while typing.
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(edit, typed.at(i).toLatin1());
        QCOMPARE(store.search(), typed.left(i + 1));
        QCOMPARE(idsOf(hosted.page->grid()->products()), idsOf(store.filteredProducts()));
        QCOMPARE(hosted.page->findChildren<QLineEdit*>(), QList<QLineEdit*>{edit});
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->cursorPosition(), i + 1);
    }
    // In the demo data, "glow" matches one product, "Glowmere".
    QCOMPARE(hosted.page->grid()->cards().size(), 1);
    QCOMPARE(hosted.page->grid()->cards().first()->product().name, QStringLiteral("Glowmere"));
}

void LibraryPageTest::filterHighlightFollowsTheStore() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    HostedPage hosted(store);
    auto* control = hosted.page->filterControl();
    // The control is 359 by 37 with three 117 by 33 segments; "All" is checked at the start.
    QCOMPARE(control->size(), QSize(359, 37));
    const auto segments = control->segments();
    QCOMPARE(segments.size(), 3);
    const auto checked = [&] {
        QList<bool> states;
        for (auto* segment : segments)
            states << segment->isChecked();
        return states;
    };
    QCOMPARE(segments.at(1)->size(), QSize(117, 33));
    QCOMPARE(segments.at(1)->accessibleName(), QStringLiteral("Installed"));
    QCOMPARE(checked(), (QList<bool>{true, false, false}));

    QTest::mouseClick(segments.at(1), Qt::LeftButton);
    QCOMPARE(store.filter(), XeloProductFilter::installed);
    QCOMPARE(checked(), (QList<bool>{false, true, false}));
    // Clicking the checked segment again leaves it checked, so a segment never unchecks itself.
    QTest::mouseClick(segments.at(1), Qt::LeftButton);
    QCOMPARE(checked(), (QList<bool>{false, true, false}));

    // From the keyboard.
    segments.at(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(segments.at(2), Qt::Key_Space);
    QCOMPARE(store.filter(), XeloProductFilter::updates);
    QCOMPARE(checked(), (QList<bool>{false, false, true}));

    // Sign-out resets the filter; the highlight follows.
    store.signOut();
    QTRY_COMPARE(harness.service->signOutCalls.size(), 1);
    harness.service->signOutCalls.last()->succeed();
    QTRY_COMPARE(store.filter(), XeloProductFilter::all);
    QCOMPARE(checked(), (QList<bool>{true, false, false}));
}

void LibraryPageTest::singleMatchSitsInTheLeftColumnAtHalfWidth() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    HostedPage hosted(*harness.store, {1016, 900});
    harness.store->setSearch(QStringLiteral("QX12"));
    QApplication::processEvents();
    auto* grid = hosted.page->grid();
    const auto cards = grid->cards();
    QCOMPARE(cards.size(), 1);
    // A lone match takes one column, not the full width. Each column is (grid width − 16) / 2
    // wide, so a 16-point gap sits between two columns, and a card is 245 high.
    QCOMPARE(cards.first()->geometry(), QRect(0, 0, (grid->width() - 16) / 2, 245));
}

void LibraryPageTest::gridBuildsCardsOnlyForRowsInView() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    loadLibrary(harness, manyProducts(1000));
    HostedPage hosted(*harness.store);
    QApplication::processEvents();
    auto* grid = hosted.page->grid();
    // 1000 products in two columns make 500 rows of 245 plus a 16 gap, 261 each, without the last
    // gap: 500 × 261 − 16 = 130484.
    QCOMPARE(grid->height(), 500 * 261 - 16);
    // About four rows fit the 900-point view; with one row beyond either edge, at most six.
    QVERIFY2(grid->cardsMade() <= 12, qPrintable(QString::number(grid->cardsMade())));
    QCOMPARE(grid->cards().first()->product().id, QStringLiteral("p0"));

    auto* scrollBar = hosted.area.verticalScrollBar();
    // At the bottom, the last card shows p999 while the count of cards made stays within 12. Cards
    // are therefore moved to new rows rather than built anew.
    scrollBar->setValue(scrollBar->maximum());
    QCOMPARE(grid->cards().last()->product().id, QStringLiteral("p999"));
    QVERIFY(grid->cardsMade() <= 12);

    // A refresh with the same products leaves the cards where they are.
    const auto shown = grid->cards();
    // The same products again keep the same card objects in the same places.
    loadLibrary(harness, manyProducts(1000));
    QCOMPARE(grid->cards(), shown);

    // A search that keeps a few products shows them from the top, on reused cards.
    scrollBar->setValue(0);
    // "P99" matches p99 and p990 to p999 regardless of case, 11 products in 6 rows. With the view
    // back at the top, fewer than 11 cards exist and all are reused.
    harness.store->setSearch(QStringLiteral("P99"));
    QApplication::processEvents();
    QCOMPARE(idsOf(grid->products()), (QStringList{"p99", "p990", "p991", "p992", "p993", "p994",
                                                   "p995", "p996", "p997", "p998", "p999"}));
    QCOMPARE(grid->cards().first()->product().id, QStringLiteral("p99"));
    QVERIFY(grid->cards().size() < 11);
    QVERIFY(grid->cardsMade() <= 12);
}

// A page moved to another scroll area (as the shell sets a page aside and puts it back) kept
// following the first: its cards stayed put while the new area scrolled. With the first area
// destroyed meanwhile, the grid used to call into it while it was half torn down (only a build
// with -fsanitize=undefined sees that call; this row passes without one).
void LibraryPageTest::gridFollowsTheScrollAreaItIsShownIn_data() {
    // One row keeps the first scroll area alive; the other destroys it before the page moves.
    QTest::addColumn<bool>("firstAreaDestroyed");
    QTest::newRow("first area kept") << false;
    QTest::newRow("first area destroyed") << true;
}

void LibraryPageTest::gridFollowsTheScrollAreaItIsShownIn() {
    QFETCH(bool, firstAreaDestroyed);
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    loadLibrary(harness, manyProducts(100));
    // The QPointer only observes the page, which belongs to the first area until takeWidget.
    auto first = std::make_unique<HostedPage>(*harness.store);
    const QPointer<ProductLibraryPage> page = first->page;
    QApplication::processEvents();
    // takeWidget hands the page back unowned, so it survives when the first area is reset.
    QCOMPARE(first->area.takeWidget(), page.data());
    if (firstAreaDestroyed)
        first.reset();

    QScrollArea second;
    second.setWidgetResizable(true);
    second.setWidget(page);
    second.resize(1100, 900);
    second.show();
    QApplication::processEvents();
    auto* scrollBar = second.verticalScrollBar();
    // The second area must be scrollable for the checks below to mean anything; scrolling it to
    // either end must move the grid's cards.
    QVERIFY(scrollBar->maximum() > 0);
    scrollBar->setValue(scrollBar->maximum());
    QCOMPARE(page->grid()->cards().last()->product().id, QStringLiteral("p99"));
    scrollBar->setValue(0);
    QCOMPARE(page->grid()->cards().first()->product().id, QStringLiteral("p0"));
}

void LibraryPageTest::cardActionThatLeavesThePageWhileADownloadRuns() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    loadLibrary(harness, {libraryProduct("a", "1.0", "1.1"), libraryProduct("b", "1.0", "1.1")});
    auto& store = *harness.store;
    // Preparing "b" and starting its download leaves the store busy before the page is shown.
    store.prepareUpdate(store.products().at(1));
    store.startDownload();
    runPendingTasks();
    QVERIFY(store.installPhase().isBusy());
    store.setPage(CorvexaPage::products);
    CorvexaRootView root(store);
    root.resize(1440, 930);
    root.show();
    auto* page = qobject_cast<ProductLibraryPage*>(root.currentPage());
    QVERIFY(page);
    QApplication::processEvents();

    // The click switches to the updates page, which deletes the card, before the store has
    // finished with the product it was handed.
    QTest::mouseClick(page->grid()->cards().first()->actionControls().first(), Qt::LeftButton);
    QCOMPARE(store.page(), CorvexaPage::updates);
    QCOMPARE(store.notification(), std::optional<QString>(QStringLiteral(
                                       "Finish or cancel the current download first.")));
    QCOMPARE(store.selectedProductID(), QStringLiteral("b"));
}

QTEST_MAIN(LibraryPageTest)
#include "tst_library_page.moc"
