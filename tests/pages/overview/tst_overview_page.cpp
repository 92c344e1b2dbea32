/*
 * Tests for the overview page: first the pure OverviewModel helpers and the StudioWave drawing
 * geometry through data-driven rows, then the OverviewPage widget on a fixture-built store. The
 * model rows fix which product is featured, the metric titles, the featured block's texts and
 * action, the first three release notes, the formats line and the empty-state texts. The widget
 * tests check that filter and search changes switch between the featured block and the empty
 * state, and that metrics, stories and buttons navigate the store. They also check that the
 * featured block's wide or narrow form settles without flipping as the window width changes, and
 * that Tab reaches every control.
 */
#include "StudioPagesFixture.h"
#include "design/CompositeButton.h"
#include "design/PlainButton.h"
#include "design/VeskButton.h"
#include "design/VeskHorizontalFit.h"
#include "design/VeskLink.h"
#include "design/VeskSymbolView.h"
#include "pages/library/SearchField.h"
#include "pages/overview/OverviewFeaturedBlock.h"
#include "pages/overview/OverviewHeading.h"
#include "pages/overview/OverviewModel.h"
#include "pages/overview/OverviewNewsTeaser.h"
#include "pages/overview/OverviewPage.h"
#include "pages/overview/StudioWaveArtwork.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class OverviewPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void featuredProduct_data();
    void featuredProduct();
    void metricTitles_data();
    void metricTitles();
    void featuredTexts_data();
    void featuredTexts();
    void releaseRowsStopAtThree_data();
    void releaseRowsStopAtThree();
    void formatsLine_data();
    void formatsLine();
    void emptyStateChoosesBySearchAlone_data();
    void emptyStateChoosesBySearchAlone();
    void waveLinesFollowTheFormula_data();
    void waveLinesFollowTheFormula();
    void waveLinesRestAtBothEdges();

    void pageSwitchesBetweenFeaturedAndEmptyState();
    void metricsStoriesAndButtonsDriveTheStore();
    void featuredFormFollowsWindowWidthWithoutOscillating();
    void storyChevronTakesTheDefaultTextSize();
    void everyControlIsReachableWithTheKeyboard();
};

namespace {

// Wraps fakeProduct and sets downloadAvailable. The featuredTexts rows show that false keeps the
// action's label but disables it.
CorvexaProduct product(const QString& id, std::optional<QString> installed, const QString& latest,
                       bool published = true) {
    auto p = fakeProduct(id, std::move(installed), latest);
    p.downloadAvailable = published;
    return p;
}

const QString v13 = QStringLiteral("1.3");
const QString v14 = QStringLiteral("1.4");

} // namespace

// The first product with an update wins, even after other products. With no update anywhere the
// first product is featured, and an empty list features none. An uninstalled product never counts
// as an update, and versions compare by number, so "b" with 1.9 to 1.10 wins.
void OverviewPageTest::featuredProduct_data() {
    QTest::addColumn<QList<CorvexaProduct>>("filtered");
    QTest::addColumn<QString>("featured");
    QTest::newRow("none") << QList<CorvexaProduct>{} << QString();
    QTest::newRow("no update: the first")
        << QList{product("a", v13, v13), product("b", std::nullopt, v14)} << "a";
    QTest::newRow("first with an update, after others")
        << QList{product("a", v13, v13), product("b", std::nullopt, v14), product("c", v13, v14),
                 product("d", v13, v14)}
        << "c";
    QTest::newRow("1.10 is newer than 1.9")
        << QList{product("a", v13, v13), product("b", "1.9", "1.10")} << "b";
}

void OverviewPageTest::featuredProduct() {
    QFETCH(QList<CorvexaProduct>, filtered);
    QFETCH(QString, featured);
    const auto chosen = OverviewModel::featuredProduct(filtered);
    QCOMPARE(chosen ? chosen->id : QString(), featured);
}

// The singular form is used only for a count of 1. Zero updates gives a separate "All up to date"
// text, and 1000 prints without a thousands separator.
void OverviewPageTest::metricTitles_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("products");
    QTest::addColumn<QString>("updates");
    QTest::newRow("0") << 0 << "0 Products"
                       << "All up to date";
    QTest::newRow("1") << 1 << "1 Product"
                       << "1 Update ready";
    QTest::newRow("3") << 3 << "3 Products"
                       << "3 Updates ready";
    QTest::newRow("1000, no grouping") << 1000 << "1000 Products"
                                       << "1000 Updates ready";
}

void OverviewPageTest::metricTitles() {
    QFETCH(int, count);
    QFETCH(QString, products);
    QFETCH(QString, updates);
    QCOMPARE(OverviewModel::productsMetricTitle(count), products);
    QCOMPARE(OverviewModel::updatesMetricTitle(count), updates);
}

// An installed product shows both versions joined by a middle dot, and an uninstalled one shows
// only "Available". An update reads "Update now" with the upgrade heading, while an up-to-date
// product has no action at all. An unpublished download keeps the label but disables the action.
// The release title ends with the latest version.
void OverviewPageTest::featuredTexts_data() {
    QTest::addColumn<CorvexaProduct>("product");
    QTest::addColumn<QString>("versionLine");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("releaseTitle");
    QTest::newRow("update") << product("a", v13, v14) << "Installed 1.3  \u00B7  Latest 1.4"
                            << "Update now" << true << "Ready for an upgrade"
                            << "A 1.4";
    QTest::newRow("numeric update")
        << product("a", "1.9", "1.10") << "Installed 1.9  \u00B7  Latest 1.10"
        << "Update now" << true << "Ready for an upgrade"
        << "A 1.10";
    QTest::newRow("up to date") << product("a", v13, v13) << "Installed 1.3  \u00B7  Latest 1.3"
                                << QString() << false << "Your latest release"
                                << "A 1.3";
    QTest::newRow("not installed") << product("a", std::nullopt, v14) << "Available 1.4"
                                   << "Install" << true << "Your latest release"
                                   << "A 1.4";
    QTest::newRow("installer not published")
        << product("a", std::nullopt, v14, false) << "Available 1.4"
        << "Install" << false << "Your latest release"
        << "A 1.4";
    QTest::newRow("update not published")
        << product("a", v13, v14, false) << "Installed 1.3  \u00B7  Latest 1.4"
        << "Update now" << false << "Ready for an upgrade"
        << "A 1.4";
}

void OverviewPageTest::featuredTexts() {
    QFETCH(CorvexaProduct, product);
    QFETCH(QString, action);
    const auto model = OverviewModel::featuredModel(product);
    QTEST(model.versionLine, "versionLine");
    // An empty action column stands for no action, so enabled is only checked when an action
    // exists.
    QCOMPARE(model.action.has_value(), !action.isEmpty());
    if (model.action) {
        QCOMPARE(model.action->label, action);
        QTEST(model.action->enabled, "enabled");
    }
    QTEST(model.releaseHeading, "heading");
    QTEST(model.releaseTitle, "releaseTitle");
}

void OverviewPageTest::releaseRowsStopAtThree_data() {
    QTest::addColumn<int>("notes");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("none") << 0 << QStringList{};
    QTest::newRow("one") << 1 << QStringList{"n0"};
    QTest::newRow("three") << 3 << QStringList{"n0", "n1", "n2"};
    QTest::newRow("five") << 5 << QStringList{"n0", "n1", "n2"};
}

// Each note gets a numbered title, so the rows show which notes survive: only the first three, in
// their original order.
void OverviewPageTest::releaseRowsStopAtThree() {
    QFETCH(int, notes);
    auto p = product("a", v13, v14);
    for (int index = 0; index < notes; ++index)
        p.releaseNotes.append({QStringLiteral("n%1").arg(index), QStringLiteral("detail")});
    QTEST(OverviewModel::featuredModel(p).releaseRows, "rows");
}

void OverviewPageTest::formatsLine_data() {
    QTest::addColumn<XeloPluginFormats>("formats");
    QTest::addColumn<QString>("line");
    // Names come out in plain character order whatever the set holds, so {vst3, audioUnits} gives
    // "Audio Units · VST3". One format has no separator, and an empty set gives an empty string.
    QTest::newRow("all three, plain character order")
        << allPluginFormats() << "AAX \u00B7 Audio Units \u00B7 VST3";
    QTest::newRow("one, no separator") << XeloPluginFormats{XeloPluginFormat::vst3} << "VST3";
    QTest::newRow("two") << XeloPluginFormats{XeloPluginFormat::vst3, XeloPluginFormat::audioUnits}
                         << "Audio Units \u00B7 VST3";
    QTest::newRow("none") << XeloPluginFormats{} << QString();
}

void OverviewPageTest::formatsLine() {
    QFETCH(XeloPluginFormats, formats);
    QTEST(OverviewModel::formatsLine(formats), "line");
}

// Only whether the search is empty matters. A search of a single blank already counts as a search
// and gets the "No products found" texts.
void OverviewPageTest::emptyStateChoosesBySearchAlone_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::newRow("empty search")
        << QString() << "Your studio starts here"
        << "Your purchases will appear after they\u2019re linked to this account."
        << "Open my account";
    QTest::newRow("a search") << "zz"
                              << "No products found"
                              << "Try another product name."
                              << "Clear search";
    QTest::newRow("a blank is a search") << " "
                                         << "No products found"
                                         << "Try another product name."
                                         << "Clear search";
}

void OverviewPageTest::emptyStateChoosesBySearchAlone() {
    QFETCH(QString, search);
    const auto state = OverviewModel::emptyStateFor(search);
    QTEST(state.heading, "heading");
    QTEST(state.text, "text");
    QTEST(state.button, "button");
}

// Each line has 101 points spread across the width, so on a 200-wide canvas point p sits at x =
// 2p: point 50 at 100, 25 at 50, 75 at 150 and 10 at 20.
void OverviewPageTest::waveLinesFollowTheFormula_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("point");
    QTest::addColumn<QPointF>("expected");
    // On a 200 × 100 canvas, worked out by hand from the drawing's formula.
    QTest::newRow("first line, middle") << 0 << 50 << QPointF(100, 17.150345);
    QTest::newRow("middle line, quarter") << 9 << 25 << QPointF(50, 49.558145);
    QTest::newRow("last line, three quarters") << 17 << 75 << QPointF(150, 78.980842);
    QTest::newRow("fifth line, tenth") << 4 << 10 << QPointF(20, 47.585687);
}

void OverviewPageTest::waveLinesFollowTheFormula() {
    QFETCH(int, line);
    QFETCH(int, point);
    QFETCH(QPointF, expected);
    const auto lines = StudioWave::lines(QSizeF(200, 100));
    QCOMPARE(lines.size(), 18);
    for (const auto& each : lines)
        QCOMPARE(each.size(), 101);
    const QPointF actual = lines[line][point];
    // The expected values carry six decimals, so a 1e-4 tolerance absorbs their rounding. On
    // failure the message prints the actual point.
    QVERIFY2(qAbs(actual.x() - expected.x()) < 1e-4 && qAbs(actual.y() - expected.y()) < 1e-4,
             qPrintable(QStringLiteral("(%1, %2)").arg(actual.x()).arg(actual.y())));
}

void OverviewPageTest::waveLinesRestAtBothEdges() {
    const QSizeF size(118, 94);
    const auto lines = StudioWave::lines(size);
    QCOMPARE(lines.size(), 18);
    for (int k = 0; k < lines.size(); ++k) {
        // Each line k starts at x 0 and ends at the full width, both at restHeight(k) times the
        // canvas height. The last point is compared with a tolerance because its y is computed
        // rather than set.
        const double rest = StudioWave::restHeight(k) * size.height();
        QCOMPARE(lines[k].first(), QPointF(0, rest));
        QVERIFY(qAbs(lines[k].last().y() - rest) < 1e-9);
        QCOMPARE(lines[k].last().x(), size.width());
    }
    // The rest heights of the first and last of the 18 lines are 0.338 and 0.644 of the height.
    QVERIFY(qAbs(StudioWave::restHeight(0) - 0.338) < 1e-12);
    QVERIFY(qAbs(StudioWave::restHeight(17) - 0.644) < 1e-12);
    // Nothing to draw on an empty canvas.
    QVERIFY(StudioWave::lines(QSizeF(0, 94)).isEmpty());
    QVERIFY(StudioWave::lines(QSizeF(118, 0)).isEmpty());
}

void OverviewPageTest::pageSwitchesBetweenFeaturedAndEmptyState() {
    // Only "b" has an update, so it is featured at first and the empty state stays hidden.
    auto harness = storeWith({product("a", v13, v13), product("b", v13, v14)});
    CorvexaStore& store = *harness->store;
    auto page = showPage<OverviewPage>(store);
    QVERIFY(page->featuredBlock());
    QCOMPARE(page->featuredBlock()->product().id, QStringLiteral("b"));
    QVERIFY(page->emptyState()->isHidden());

    // A filter that leaves nothing, with an empty search: the welcome texts, not "No products".
    store.setFilter(XeloProductFilter::updates);
    reload(*harness, {product("a", v13, v13)});
    QVERIFY(!page->featuredBlock());
    QVERIFY(page->emptyState()->isVisible());
    QCOMPARE(page->emptyStateButton()->title(), QStringLiteral("Open my account"));
    // The products metric counts every product, 1 after the reload, even though the updates filter
    // leaves none to feature.
    QVERIFY(page->productsMetric()->accessibleName() == QStringLiteral("1 Product"));
    // The welcome button opens the account page through the workspace, and the fixture records
    // each URL opened.
    page->emptyStateButton()->click();
    QCOMPARE(harness->workspace->opened.size(), 1);
    QVERIFY(harness->workspace->opened.first().path().endsWith(QStringLiteral("/account")));

    store.setSearch(QStringLiteral("nothing like it"));
    QCOMPARE(page->emptyStateButton()->title(), QStringLiteral("Clear search"));
    // "Clear search" resets both the search and the filter to all. "a" is then the only product
    // and is featured, and no further URL is opened.
    page->emptyStateButton()->click();
    QCOMPARE(store.search(), QString());
    QCOMPARE(store.filter(), XeloProductFilter::all);
    QVERIFY(page->featuredBlock());
    QCOMPARE(page->featuredBlock()->product().id, QStringLiteral("a"));
    QCOMPARE(harness->workspace->opened.size(), 1);
}

void OverviewPageTest::metricsStoriesAndButtonsDriveTheStore() {
    auto unpublished = product("b", v13, v14, false);
    auto harness =
        storeWith({product("a", v13, v13), unpublished, product("c", "1.9", "1.10")}, stories(3));
    CorvexaStore& store = *harness->store;
    auto page = showPage<OverviewPage>(store);

    // Typing into the header's field narrows the featured choice at once; the products metric
    // counts every product all the same.
    QLineEdit* edit = page->searchField()->edit();
    QTest::keyClicks(edit, QStringLiteral("C"));
    QCOMPARE(store.search(), QStringLiteral("C"));
    // The same QLineEdit pointer after typing shows that the header keeps its field rather than
    // rebuilding it on each search change.
    QCOMPARE(page->searchField()->edit(), edit);
    QCOMPARE(page->productsMetric()->accessibleName(), QStringLiteral("3 Products"));
    QCOMPARE(page->updatesMetric()->accessibleName(), QStringLiteral("2 Updates ready"));
    QCOMPARE(page->featuredBlock()->product().id, QStringLiteral("c"));
    store.setSearch(QString());
    // With no search, "b" is the first product with an update, and its unpublished download leaves
    // the action button disabled.
    QCOMPARE(page->featuredBlock()->product().id, QStringLiteral("b"));
    QVERIFY(!page->featuredBlock()->actionButton()->isEnabled());

    page->productsMetric()->click();
    QCOMPARE(store.page(), CorvexaPage::products);
    page->updatesMetric()->click();
    QCOMPARE(store.page(), CorvexaPage::updates);

    // Two stories of three, each opening its own.
    const auto buttons = page->newsTeaser()->storyButtons();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[1]->accessibleName(), QStringLiteral("CATEGORY s1, Title of s1"));
    QVERIFY(buttons[0]->focusPolicy() & Qt::TabFocus);
    buttons[1]->click();
    QVERIFY(store.sheet());
    QCOMPARE(store.sheet()->id(), QStringLiteral("article-s1"));
    // The sheet is closed first, so the later check shows that the all-stories link opens the news
    // page without a sheet.
    store.setSheet(std::nullopt);
    page->newsTeaser()->allStoriesLink()->click();
    QCOMPARE(store.page(), CorvexaPage::news);
    QVERIFY(!store.sheet());
    QVERIFY(page->newsTeaser()->emptyCard()->isHidden());

    // With one story left its row takes the whole width; with none the card says so.
    reload(*harness, store.products(), stories(1));
    QCOMPARE(page->newsTeaser()->storyButtons().size(), 1);
    reload(*harness, store.products(), QList<XeloNewsArticle>{});
    QVERIFY(page->newsTeaser()->storyButtons().isEmpty());
    QVERIFY(page->newsTeaser()->emptyCard()->isVisible());

    // An update button selects its product and opens the updates page.
    store.setPage(CorvexaPage::overview);
    store.setSearch(QStringLiteral("C"));
    page->featuredBlock()->actionButton()->click();
    QCOMPARE(store.page(), CorvexaPage::updates);
    QCOMPARE(store.selectedProductID(), QStringLiteral("c"));
}

// The chevron was drawn at the story title's 17 points.
void OverviewPageTest::storyChevronTakesTheDefaultTextSize() {
    auto harness = storeWith({product("a", v13, v13)}, stories(2));
    auto page = showPage<OverviewPage>(*harness->store);
    // The expected size comes from a chevron at size 13. The check against size 17 makes sure the
    // two sizes differ, or the loop below would prove nothing.
    const QSize defaultSized = VeskSymbolView(QStringLiteral("chevron.right"), 13).sizeHint();
    QVERIFY(defaultSized != VeskSymbolView(QStringLiteral("chevron.right"), 17).sizeHint());
    const auto buttons = page->newsTeaser()->storyButtons();
    QCOMPARE(buttons.size(), 2);
    for (const auto* button : buttons) {
        const auto symbols = button->findChildren<VeskSymbolView*>();
        QCOMPARE(symbols.size(), 1);
        QCOMPARE(symbols.first()->symbolName(), QStringLiteral("chevron.right"));
        QCOMPARE(symbols.first()->size(), defaultSized);
    }
}

void OverviewPageTest::featuredFormFollowsWindowWidthWithoutOscillating() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    // The demo store's root starts 1080 wide, where the narrow form is expected.
    auto root = showRoot(*harness.store, 1080);
    auto* page = qobject_cast<OverviewPage*>(root->currentPage());
    QVERIFY(page && page->featuredBlock());
    VeskHorizontalFit* fit = page->featuredBlock()->productFit();

    // Resizes the root, lets the layout run, then checks over three more event rounds that the
    // form stays put. Returns -1 on a flip, 1 for wide and 0 for narrow.
    const auto settledAt = [&](int width) {
        root->resize(width, 930);
        QCoreApplication::processEvents();
        const bool first = fit->showsWide();
        // Laying out again at the same width must not flip the choice back.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            if (fit->showsWide() != first)
                return -1;
        }
        return first ? 1 : 0;
    };
    QCOMPARE(settledAt(1080), 0);
    // Sweeping 1080 to 1800 and back in 20-pixel steps must end narrow at 1080 and wide at 1800.
    // Exactly two switches means one change each way and no back and forth in between.
    int switches = 0;
    int last = 0;
    for (int width = 1080; width <= 1800; width += 20) {
        const int shown = settledAt(width);
        QVERIFY2(shown >= 0, qPrintable(QStringLiteral("flipped at %1").arg(width)));
        switches += shown != last;
        last = shown;
    }
    QCOMPARE(last, 1);
    for (int width = 1800; width >= 1080; width -= 20) {
        const int shown = settledAt(width);
        QVERIFY2(shown >= 0, qPrintable(QStringLiteral("flipped at %1").arg(width)));
        switches += shown != last;
        last = shown;
    }
    QCOMPARE(last, 0);
    QCOMPARE(switches, 2);
    // The wide form is shown whenever it fits the card.
    QVERIFY(fit->wide()->sizeHint().width() > fit->width());
}

void OverviewPageTest::everyControlIsReachableWithTheKeyboard() {
    auto harness = storeWith({fakeProduct("a", v13, v14)}, stories(2));
    CorvexaStore& store = *harness->store;
    // A real (offscreen) window, so that it can take the keyboard focus.
    auto page = std::make_unique<OverviewPage>(store);
    page->resize(1200, 1300);
    page->show();
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    page->searchField()->edit()->setFocus(Qt::OtherFocusReason);

    QList<QWidget*> reached;
    // Tabbing twenty times from the search field records every widget that takes focus. Each
    // control listed below must show up among them, in any order.
    for (int step = 0; step < 20; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    const QList<QWidget*> controls{page->productsMetric(),
                                   page->updatesMetric(),
                                   page->featuredBlock()->actionButton(),
                                   page->newsTeaser()->allStoriesLink(),
                                   page->newsTeaser()->storyButtons()[0],
                                   page->newsTeaser()->storyButtons()[1]};
    // On failure the message names the control by its accessible name.
    for (QWidget* control : controls)
        QVERIFY2(reached.contains(control), qPrintable(control->accessibleName()));

    // A metric taken by the keyboard shows its ring and answers the space bar.
    auto* metric = static_cast<CompositeButton*>(page->updatesMetric());
    metric->setFocus(Qt::TabFocusReason);
    QVERIFY(metric->showsFocusRing());
    QTest::keyClick(metric, Qt::Key_Space);
    QCOMPARE(store.page(), CorvexaPage::updates);
}

QTEST_MAIN(OverviewPageTest)
#include "tst_overview_page.moc"
