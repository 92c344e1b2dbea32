/*
 * Tests for the news page: first the pure NewsPageModel helpers through data-driven rows, then the
 * NewsPage widget against a store built by the StudioPagesFixture helpers. The model part checks
 * how stories split into a featured story and a two-column grid, which product counts as having an
 * update, and the owned-products text. The widget part uses storeWith and showPage to build a
 * page, and reload to swap products and stories afterwards. It checks that the empty state, grid
 * cards, update notice and preference switches follow the store, and that clicks write back to it.
 */
#include "StudioPagesFixture.h"
#include "design/PlainButton.h"
#include "design/SpectrumSwitch.h"
#include "design/SpectrumToggle.h"
#include "design/VeskButton.h"
#include "design/VeskEmptyState.h"
#include "design/VeskLink.h"
#include "pages/news/NewsPage.h"
#include "pages/news/NewsPageModel.h"
#include "pages/news/NewsSideColumn.h"
#include "pages/news/NewsStoryCards.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

class NewsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modelSplitsTheStories_data();
    void modelSplitsTheStories();
    void firstProductWithUpdate_data();
    void firstProductWithUpdate();
    void productsOwnedHasNoSingular_data();
    void productsOwnedHasNoSingular();

    void noStoryShowsTheEmptyStateAlone();
    void storiesFillTheGridRowByRowAndOpenTheSheet();
    void updateLinkAndNoticeFollowTheFirstProductWithAnUpdate();
    void switchesWriteTheWholePreferences();
    void viewUpdateWhileBusyOutlivesThePageItLeaves();
};

namespace {
// Shared versions for fakeProduct, whose arguments in these rows are id, installed version
// (nullopt for not installed) and latest version.
const QString v10 = QStringLiteral("1.0");
const QString v11 = QStringLiteral("1.1");
} // namespace

// The first story is featured and the rest fill the grid two to a row. Cells are QPoint(column,
// row): with four stories s0 is featured and s1, s2, s3 land at (0,0), (1,0), (0,1). No stories
// means no featured story, and one story leaves the grid empty.
void NewsPageTest::modelSplitsTheStories_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("featured");
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::newRow("none") << 0 << false << QList<QPoint>{};
    QTest::newRow("one: featured alone") << 1 << true << QList<QPoint>{};
    QTest::newRow("two") << 2 << true << QList<QPoint>{{0, 0}};
    QTest::newRow("four: odd grid leaves one in the last row")
        << 4 << true << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}};
    QTest::newRow("five") << 5 << true << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
}

void NewsPageTest::modelSplitsTheStories() {
    QFETCH(int, count);
    QFETCH(bool, featured);
    QFETCH(QList<QPoint>, cells);
    const auto news = stories(count);
    const auto model = NewsPageModel::make(news, {});
    QCOMPARE(model.featured.has_value(), featured);
    if (featured)
        QCOMPARE(model.featured->id, news.first().id);
    QCOMPARE(model.grid.size(), cells.size());
    for (qsizetype index = 0; index < cells.size(); ++index) {
        // Grid index i holds story i+1 because story 0 went to the featured slot.
        QCOMPARE(model.grid[index].id, news[index + 1].id);
        QCOMPARE(NewsPageModel::gridCell(index), cells[index]);
    }
}

// A product counts only when it is installed and its installed version is older than its latest.
// The store order decides between several candidates, so "b" wins over "c" in the third row.
void NewsPageTest::firstProductWithUpdate_data() {
    QTest::addColumn<QList<CorvexaProduct>>("products");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QList<CorvexaProduct>{} << QString();
    QTest::newRow("not installed, or up to date")
        << QList{fakeProduct("a", std::nullopt, v11), fakeProduct("b", v11, v11),
                 fakeProduct("c", v11, v10)}
        << QString();
    QTest::newRow("first of several in store order")
        << QList{fakeProduct("a", v11, v11), fakeProduct("b", v10, v11), fakeProduct("c", v10, v11)}
        << "b";
    // Versions compare by number part, not by string, so 1.9 to 1.10 is an update even though
    // "1.10" sorts before "1.9" as text.
    QTest::newRow("1.9 to 1.10 is an update") << QList{fakeProduct("a", "1.9", "1.10")} << "a";
}

void NewsPageTest::firstProductWithUpdate() {
    QFETCH(QList<CorvexaProduct>, products);
    const auto found = NewsPageModel::firstProductWithUpdate(products);
    // No product found maps to an empty id, which matches the empty expected strings.
    QTEST(found ? found->id : QString(), "expected");
}

// The text keeps the plural form even for one product.
void NewsPageTest::productsOwnedHasNoSingular_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0 products owned";
    QTest::newRow("1") << 1 << "1 products owned";
    QTest::newRow("4") << 4 << "4 products owned";
}

void NewsPageTest::productsOwnedHasNoSingular() {
    QFETCH(int, count);
    QTEST(NewsPageModel::productsOwned(count), "text");
}

void NewsPageTest::noStoryShowsTheEmptyStateAlone() {
    auto harness = storeWith({fakeProduct("a", v10, v11)});
    auto page = showPage<NewsPage>(*harness->store);
    QVERIFY(page->emptyState()->isVisible());
    QCOMPARE(page->emptyState()->titleLabel()->text(),
             QStringLiteral("Fresh ideas are on their way"));
    // The empty state must fill at least 400 pixels of height when it stands alone.
    QVERIFY(page->emptyState()->height() >= 400);
    QVERIFY(!page->storiesArea()->isVisible());
    QVERIFY(!page->summaryCard()->isVisible());
    // featuredCard returns null rather than a hidden card when there are no stories.
    QVERIFY(!page->featuredCard());

    // The first stories replace the empty state by the cards and the side column.
    reload(*harness, harness->store->products(), stories(2));
    QVERIFY(!page->emptyState()->isVisible());
    QVERIFY(page->summaryCard()->isVisible());
    QVERIFY(page->featuredCard());
}

void NewsPageTest::storiesFillTheGridRowByRowAndOpenTheSheet() {
    auto harness = storeWith({fakeProduct("a", v11, v11)}, stories(4));
    CorvexaStore& store = *harness->store;
    auto page = showPage<NewsPage>(store);
    QCOMPARE(page->featuredCard()->articleID(), QStringLiteral("s0"));
    const auto cards = page->gridCards();
    QCOMPARE(cards.size(), 3);
    const QList<QPoint> cells{{0, 0}, {1, 0}, {0, 1}};
    for (int index = 0; index < cards.size(); ++index) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // The card positions are read back from the grid layout and turned into QPoint(column,
        // row), so they compare with the same cells the model test uses.
        page->grid()->getItemPosition(page->grid()->indexOf(cards[index]), &row, &column, &rowSpan,
                                      &columnSpan);
        QCOMPARE(QPoint(column, row), cells[index]);
    }
    // Two columns of equal width beside the fixed side column.
    QCOMPARE(cards[0]->width(), cards[1]->width());
    QVERIFY(cards[0]->x() < cards[1]->x());
    // The side summary card keeps a fixed 314-pixel width while the two grid columns share the
    // rest.
    QCOMPARE(page->summaryCard()->width(), 314);

    // The accessible name joins the category and title. Clicking a card opens the sheet with id
    // "article-" plus the story id, and the featured card's read button does the same for s0.
    QCOMPARE(cards[2]->button()->accessibleName(), QStringLiteral("CATEGORY s3, Title of s3"));
    QVERIFY(cards[2]->button()->focusPolicy() & Qt::TabFocus);
    cards[2]->button()->click();
    QCOMPARE(store.sheet()->id(), QStringLiteral("article-s3"));
    page->featuredCard()->readButton()->click();
    QCOMPARE(store.sheet()->id(), QStringLiteral("article-s0"));

    // A reload with the same stories keeps the cards; new stories rebuild them.
    reload(*harness, store.products(), stories(4));
    // Comparing pointers shows that an identical story list reuses the same card widgets; a
    // different list rebuilds them.
    QCOMPARE(page->gridCards(), cards);
    reload(*harness, store.products(), stories(1));
    QVERIFY(page->gridCards().isEmpty());
    QVERIFY(page->featuredCard());
}

// Product "b" is not installed, so nothing has an update yet and both the featured card's link and
// the notice are absent.
void NewsPageTest::updateLinkAndNoticeFollowTheFirstProductWithAnUpdate() {
    auto harness =
        storeWith({fakeProduct("a", v11, v11), fakeProduct("b", std::nullopt, v11)}, stories(2));
    CorvexaStore& store = *harness->store;
    auto page = showPage<NewsPage>(store);
    QVERIFY(!page->featuredCard()->viewUpdateLink()->isVisible());
    QVERIFY(!page->updateNotice());

    // Whatever the library's search, the first product with an update in store order.
    store.setSearch(QStringLiteral("C"));
    reload(*harness,
           {fakeProduct("a", v11, v11), fakeProduct("b", v10, v11), fakeProduct("c", v10, v11)});
    // The store's search is "C", yet "b" is chosen, so the choice ignores the search.
    QVERIFY(page->featuredCard()->viewUpdateLink()->isVisible());
    QVERIFY(page->updateNotice());
    QCOMPARE(page->updateNotice()->product().id, QStringLiteral("b"));
    QCOMPARE(page->featuredCard()->articleID(), QStringLiteral("s0"));

    // The link selects the notice's product and switches the store to the updates page.
    page->updateNotice()->viewUpdateLink()->click();
    QCOMPARE(store.page(), CorvexaPage::updates);
    QCOMPARE(store.selectedProductID(), QStringLiteral("b"));
    // The page is set back to news. After "b" is dropped, the featured card's link follows the new
    // first product with an update, "c".
    store.setPage(CorvexaPage::news);
    reload(*harness, {fakeProduct("a", v11, v11), fakeProduct("c", v10, v11)});
    page->featuredCard()->viewUpdateLink()->click();
    QCOMPARE(store.selectedProductID(), QStringLiteral("c"));

    reload(*harness, {fakeProduct("a", v11, v11)});
    QVERIFY(!page->featuredCard()->viewUpdateLink()->isVisible());
    QVERIFY(!page->updateNotice());
}

void NewsPageTest::switchesWriteTheWholePreferences() {
    auto harness = storeWith({fakeProduct("a", v11, v11)}, stories(1));
    CorvexaStore& store = *harness->store;
    // Only launchAtLogin and formats are set, so the card shows the default-constructed values of
    // the other fields: notifications on, background downloads on, product news off.
    CorvexaPreferences start;
    start.launchAtLogin = true;
    start.formats = {XeloPluginFormat::vst3};
    store.setPreferences(start);
    auto page = showPage<NewsPage>(store);
    auto* card = page->preferencesCard();
    QCOMPARE(card->updateNotifications()->isOn(), true);
    QCOMPARE(card->backgroundDownloads()->isOn(), true);
    QCOMPARE(card->productNews()->isOn(), false);

    // Flipping one switch must store the whole preferences value, start with one field changed,
    // both in the store and encoded in the defaults under kPreferencesKey.
    card->backgroundDownloads()->switchButton()->click();
    CorvexaPreferences expected = start;
    expected.backgroundDownloads = false;
    QCOMPARE(store.preferences(), expected);
    const auto saved = CorvexaPreferences::decoded(
        harness->defaults->values.value(CorvexaStore::kPreferencesKey).toByteArray());
    QVERIFY(saved);
    QCOMPARE(*saved, expected);

    // A change made elsewhere shows here.
    store.editPreferences([](CorvexaPreferences& p) { p.productNews = true; });
    QCOMPARE(card->productNews()->isOn(), true);
    QCOMPARE(page->summaryCard()->ownedText(), QStringLiteral("1 products owned"));
}

// Regression: the link handed the store a product owned by the page, which the store read again
// after the page switch had deleted it.
void NewsPageTest::viewUpdateWhileBusyOutlivesThePageItLeaves() {
    auto harness = storeWith({fakeProduct("a", v10, v11), fakeProduct("b", v10, v11)}, stories(1));
    CorvexaStore& store = *harness->store;
    // Preparing the update of "b" and starting the download, then draining the pending tasks,
    // leaves the install phase busy before the page is shown.
    store.prepareUpdate(store.products()[1]);
    store.startDownload();
    runPendingTasks();
    QVERIFY(store.installPhase().isBusy());
    auto root = showRoot(store);
    store.navigate(CorvexaPage::news);
    auto* page = qobject_cast<NewsPage*>(root->currentPage());
    // Both products have updates, and the notice shows "a" as the first in store order while the
    // download for "b" is still running.
    QCOMPARE(page->updateNotice()->product().id, QStringLiteral("a"));

    // The click still reaches the updates page. The busy download makes the store post its notice
    // and keep "b" selected instead of "a".
    QTest::mouseClick(page->updateNotice()->viewUpdateLink(), Qt::LeftButton);
    QCOMPARE(store.page(), CorvexaPage::updates);
    QCOMPARE(store.notification(), std::optional<QString>(QStringLiteral(
                                       "Finish or cancel the current download first.")));
    QCOMPARE(store.selectedProductID(), QStringLiteral("b"));
}

QTEST_MAIN(NewsPageTest)
#include "tst_news_page.moc"
