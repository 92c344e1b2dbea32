/*
 * Checks that running a control's accessibility action has the same effect as a click, for sidebar
 * rows, library filter segments, settings tabs, preference switches and format chips. Each test
 * builds a fresh demo store with demoStore and sets the starting page and state on the store
 * before ActiveRoot builds and shows the window. It then calls act on one control and checks both
 * the store's state and the checked state of that control's siblings, so a change that only
 * redraws the control fails. Most data rows pair a start value with a different target value; one
 * row per set uses the same value for both, so acting on the chosen control must leave it chosen
 * rather than toggle it off.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "design/Avatar.h"
#include "design/SpectrumSwitch.h"
#include "pages/library/ProductFilterControl.h"
#include "pages/library/ProductGrid.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/news/NewsPage.h"
#include "pages/settings/SettingsPage.h"
#include "pages/updates/FormatSelector.h"
#include "shell/SidebarRow.h"
#include "shell/VeskSidebar.h"
#include "store/EnumText.h"

#include <QAccessible>
#include <QTest>

namespace {

// Lets data rows name a preference; flagOf maps each one to the CorvexaPreferences member that the
// test writes and flips through .* so that a single test body covers all three.
enum class Preference { updateNotifications, backgroundDownloads, productNews };

PreferenceFlag flagOf(Preference preference) {
    switch (preference) {
    case Preference::updateNotifications:
        return &CorvexaPreferences::updateNotifications;
    case Preference::backgroundDownloads:
        return &CorvexaPreferences::backgroundDownloads;
    case Preference::productNews:
        return &CorvexaPreferences::productNews;
    }
    // Reached only for a value outside the three named enumerators.
    return nullptr;
}

// A signed-in demo store, where every control may change something, owning a product up to
// date, one with an update and one not installed.
std::unique_ptr<StoreHarness> demoStore() {
    auto harness = std::make_unique<StoreHarness>(CorvexaIntegrationMode::demo, true);
    // By its arguments, current has 2.0 installed with 2.0 out, behind has 1.0 with 1.1 out, and
    // absent has no installed version; the filter rows below list the ids by this split, so
    // updates lists only behind.
    harness->service->immediateSnapshot = fakeSnapshot(
        {fakeProduct(QStringLiteral("current"), QStringLiteral("2.0"), QStringLiteral("2.0")),
         fakeProduct(QStringLiteral("behind"), QStringLiteral("1.0"), QStringLiteral("1.1")),
         fakeProduct(QStringLiteral("absent"), std::nullopt, QStringLiteral("1.0"))},
        XeloNewsArticle::samples());
    // Loads the snapshot set above into the store before the harness is returned, so every test
    // starts from these three products and the sample news.
    TaskProbe<void> load([&] { return harness->store->load(); });
    return harness;
}

// Runs the first action an assistive tool finds on `control`, as a switch-access tool does.
void act(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    // On failure QVERIFY returns from this helper and not from the test; the test is already
    // marked failed, but the caller's code still runs.
    QVERIFY(accessible);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    const QStringList names = actions->actionNames();
    QVERIFY(!names.isEmpty());
    // Only the first listed action is run, so a control's primary action has to come first in its
    // list.
    actions->doAction(names.first());
    // Lets the store change and any page rebuild that the action started finish before the caller
    // checks them.
    runPendingTasks();
}

// Keeps list order; the tests compare the result with a one-name list, which proves that exactly
// one control of the set is checked and that it is the right one.
QStringList checkedNames(const QList<QAbstractButton*>& buttons) {
    QStringList names;
    for (const auto* button : buttons)
        if (button->isChecked())
            names << button->accessibleName();
    return names;
}

// The iterator-range constructor upcasts each pointer, so checkedNames can take a list of any
// QAbstractButton subclass, such as the filter segments.
template <typename Button>
QList<QAbstractButton*> buttons(const QList<Button*>& list) {
    return {list.begin(), list.end()};
}

// One row per page, in allCases order, so the checked check covers the whole sidebar and not only
// the rows under test.
QList<QAbstractButton*> sidebarRows(const ActiveRoot& shown) {
    QList<QAbstractButton*> rows;
    const auto* sidebar = shown.root.findChild<VeskSidebar*>();
    for (const CorvexaPage page : allCases<CorvexaPage>())
        rows << sidebar->row(page);
    return rows;
}

// The tab whose content `page` shows, told apart by what only that content holds.
SettingsTab shownTab(const SettingsPage& page) {
    // Preferences is what is left once both probes miss, so its check has to come last.
    if (page.content()->findChild<FormatSelector*>())
        return SettingsTab::downloads;
    if (page.content()->findChild<Avatar*>())
        return SettingsTab::account;
    return SettingsTab::preferences;
}

// Hidden switches are skipped and the first visible match by accessible name wins; nullptr means
// the page shows no switch with that name.
SpectrumSwitch* switchNamed(const ActiveRoot& shown, const QString& name) {
    for (auto* candidate : shown.root.currentPage()->findChildren<SpectrumSwitch*>())
        if (candidate->isVisible() && candidate->accessibleName() == name)
            return candidate;
    return nullptr;
}

} // namespace

// These let QTest::addColumn and QFETCH carry the enums in data rows.
Q_DECLARE_METATYPE(CorvexaPage)
Q_DECLARE_METATYPE(SettingsTab)
Q_DECLARE_METATYPE(XeloProductFilter)
Q_DECLARE_METATYPE(Preference)

// An assistive tool's action on a control changes what a click changes, not only the drawing;
// on the chosen control of a set it keeps that control chosen, as the mouse does.
class AccessibleActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs each test slot once for each row that its _data slot adds.
    void sidebarRowShowsItsPage_data();
    void sidebarRowShowsItsPage();
    void filterSegmentFiltersTheList_data();
    void filterSegmentFiltersTheList();
    void settingsTabShowsItsContent_data();
    void settingsTabShowsItsContent();
    void switchSavesItsPreference_data();
    void switchSavesItsPreference();
    void formatChipEditsThePreferredFormats_data();
    void formatChipEditsThePreferredFormats();
};

void AccessibleActionsTest::sidebarRowShowsItsPage_data() {
    QTest::addColumn<CorvexaPage>("from");
    QTest::addColumn<CorvexaPage>("to");
    QTest::addColumn<QByteArray>("pageClass");
    QTest::newRow("news") << CorvexaPage::overview << CorvexaPage::news << QByteArray("NewsPage");
    QTest::newRow("settings") << CorvexaPage::news << CorvexaPage::settings
                              << QByteArray("SettingsPage");
    QTest::newRow("my products") << CorvexaPage::settings << CorvexaPage::products
                                 << QByteArray("ProductLibraryPage");
    // Same page at both ends: the action must keep the row checked, as a click on the chosen row
    // does.
    QTest::newRow("the chosen row stays chosen")
        << CorvexaPage::news << CorvexaPage::news << QByteArray("NewsPage");
}

void AccessibleActionsTest::sidebarRowShowsItsPage() {
    QFETCH(CorvexaPage, from);
    QFETCH(CorvexaPage, to);
    QFETCH(QByteArray, pageClass);
    auto harness = demoStore();
    // Set on the store before ActiveRoot is built, so the window opens on from.
    harness->store->setPage(from);
    ActiveRoot shown(*harness->store);

    act(shown.root.findChild<VeskSidebar*>()->row(to));
    QCOMPARE(harness->store->page(), to);
    // Comparing the class name checks the page type without a cast for each page.
    QCOMPARE(QByteArray(shown.root.currentPage()->metaObject()->className()), pageClass);
    // The single checked row must read as the target page's title from EnumText.
    QCOMPARE(checkedNames(sidebarRows(shown)), QStringList{title(to)});
}

void AccessibleActionsTest::filterSegmentFiltersTheList_data() {
    QTest::addColumn<XeloProductFilter>("from");
    QTest::addColumn<XeloProductFilter>("to");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("installed") << XeloProductFilter::all << XeloProductFilter::installed
                               << QStringList{"current", "behind"};
    QTest::newRow("updates") << XeloProductFilter::installed << XeloProductFilter::updates
                             << QStringList{"behind"};
    // Back to all, all three products are listed again, in the order the snapshot holds them.
    QTest::newRow("all") << XeloProductFilter::updates << XeloProductFilter::all
                         << QStringList{"current", "behind", "absent"};
    QTest::newRow("the chosen segment stays chosen")
        << XeloProductFilter::installed << XeloProductFilter::installed
        << QStringList{"current", "behind"};
}

void AccessibleActionsTest::filterSegmentFiltersTheList() {
    QFETCH(XeloProductFilter, from);
    QFETCH(XeloProductFilter, to);
    QFETCH(QStringList, listed);
    auto harness = demoStore();
    harness->store->setFilter(from);
    // The filter is set first, so the library page is built with it already in force.
    harness->store->setPage(CorvexaPage::products);
    ActiveRoot shown(*harness->store);
    auto* page = shown.page<ProductLibraryPage>();
    const auto segments = page->filterControl()->segments();

    // Segments are indexed by the filter's numeric value, so segment order must follow
    // XeloProductFilter's declaration order.
    act(segments.at(qsizetype(to)));
    QCOMPARE(harness->store->filter(), to);
    // Each segment's accessible name is expected to be its filter's rawValue text.
    QCOMPARE(checkedNames(buttons(segments)), QStringList{rawValue(to)});
    QStringList ids;
    for (const auto& product : page->grid()->products())
        ids << product.id;
    // Compared as an ordered list, so the grid must keep the snapshot's product order as well as
    // filter it.
    QCOMPARE(ids, listed);
}

void AccessibleActionsTest::settingsTabShowsItsContent_data() {
    QTest::addColumn<SettingsTab>("from");
    QTest::addColumn<SettingsTab>("to");
    QTest::newRow("account") << SettingsTab::preferences << SettingsTab::account;
    QTest::newRow("downloads") << SettingsTab::account << SettingsTab::downloads;
    QTest::newRow("preferences") << SettingsTab::downloads << SettingsTab::preferences;
    QTest::newRow("the chosen tab stays chosen") << SettingsTab::account << SettingsTab::account;
}

void AccessibleActionsTest::settingsTabShowsItsContent() {
    QFETCH(SettingsTab, from);
    QFETCH(SettingsTab, to);
    auto harness = demoStore();
    harness->store->setPage(CorvexaPage::settings);
    ActiveRoot shown(*harness->store);
    auto* page = shown.page<SettingsPage>();
    // The start tab is chosen by a direct click; the QCOMPARE that follows confirms the start
    // before the action runs.
    page->tabButton(from)->click();
    QCOMPARE(page->tab(), from);

    act(page->tabButton(to));
    QCOMPARE(page->tab(), to);
    // The tab property alone could change without new content; shownTab checks what the page
    // actually shows.
    QCOMPARE(shownTab(*page), to);
    QList<QAbstractButton*> tabs;
    for (const SettingsTab tab :
         {SettingsTab::preferences, SettingsTab::downloads, SettingsTab::account})
        tabs << page->tabButton(tab);
    // All three tab buttons are gathered so that a second checked tab would also fail the
    // comparison.
    QCOMPARE(checkedNames(tabs), QStringList{SettingsPage::title(to)});
}

void AccessibleActionsTest::switchSavesItsPreference_data() {
    QTest::addColumn<CorvexaPage>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Preference>("preference");
    QTest::addColumn<bool>("on");
    // on is the value written before the action, and the row name gives the state after it, so
    // "product news on" starts from false.
    QTest::newRow("settings: product news on")
        << CorvexaPage::settings << "Product news" << Preference::productNews << false;
    QTest::newRow("settings: plugin updates off")
        << CorvexaPage::settings << "Plugin updates" << Preference::updateNotifications << true;
    QTest::newRow("news: background downloads off")
        << CorvexaPage::news << "Background downloads" << Preference::backgroundDownloads << true;
    QTest::newRow("news: product news on")
        << CorvexaPage::news << "Product news" << Preference::productNews << false;
}

void AccessibleActionsTest::switchSavesItsPreference() {
    QFETCH(CorvexaPage, page);
    QFETCH(QString, name);
    QFETCH(Preference, preference);
    QFETCH(bool, on);
    const PreferenceFlag flag = flagOf(preference);
    auto harness = demoStore();
    CorvexaStore& store = *harness->store;
    // Writes the start value through the store; before then records every other preference as
    // well, so the comparison proves that only this one flag changed.
    store.editPreferences([&](CorvexaPreferences& preferences) { preferences.*flag = on; });
    const CorvexaPreferences before = store.preferences();
    store.setPage(page);
    ActiveRoot shown(store);

    act(switchNamed(shown, name));
    CorvexaPreferences expected = before;
    expected.*flag = !on;
    QCOMPARE(store.preferences(), expected);
    // Reads what the store wrote to the defaults under its preferences key, so the check covers
    // the saved copy and not only the one in memory.
    const auto saved = CorvexaPreferences::decoded(
        harness->defaults->values.value(CorvexaStore::kPreferencesKey).toByteArray());
    // saved tests false when nothing could be decoded, and it is dereferenced only after this.
    QVERIFY(saved);
    QCOMPARE(*saved, expected);

    // Away and back: the page is built anew from what was saved.
    store.setPage(CorvexaPage::overview);
    store.setPage(page);
    runPendingTasks();
    // switchNamed searches again, because the switch that was acted on belonged to the page that
    // has been replaced.
    QCOMPARE(switchNamed(shown, name)->isChecked(), !on);
}

void AccessibleActionsTest::formatChipEditsThePreferredFormats_data() {
    QTest::addColumn<XeloPluginFormat>("format");
    QTest::addColumn<XeloPluginFormats>("preferred");
    QTest::addColumn<XeloPluginFormats>("expected");
    // A chip already in the preferred set leaves it when acted on, and one outside the set joins
    // it; the other formats stay as they were.
    QTest::newRow("a chosen chip leaves")
        << XeloPluginFormat::vst3
        << XeloPluginFormats{XeloPluginFormat::vst3, XeloPluginFormat::aax}
        << XeloPluginFormats{XeloPluginFormat::aax};
    QTest::newRow("another chip joins")
        << XeloPluginFormat::audioUnits << XeloPluginFormats{XeloPluginFormat::aax}
        << XeloPluginFormats{XeloPluginFormat::audioUnits, XeloPluginFormat::aax};
}

void AccessibleActionsTest::formatChipEditsThePreferredFormats() {
    QFETCH(XeloPluginFormat, format);
    QFETCH(XeloPluginFormats, preferred);
    QFETCH(XeloPluginFormats, expected);
    auto harness = demoStore();
    CorvexaStore& store = *harness->store;
    store.editPreferences(
        [&](CorvexaPreferences& preferences) { preferences.formats = preferred; });
    store.setPage(CorvexaPage::settings);
    ActiveRoot shown(store);
    auto* page = shown.page<SettingsPage>();
    // The format chips sit on the downloads tab, so that tab is opened before they are looked up.
    page->tabButton(SettingsTab::downloads)->click();
    auto* selector = page->content()->findChild<FormatSelector*>();
    FormatChip* chip = nullptr;
    // The last chip with this format wins; chip stays null if none matches.
    for (auto* candidate : selector->chips())
        if (candidate->format() == format)
            chip = candidate;

    act(chip);
    QCOMPARE(store.preferences().formats, expected);
    // Every chip, not only the one acted on, must agree with the store, so a chip that changed by
    // mistake also fails.
    for (const auto* candidate : selector->chips())
        QCOMPARE(candidate->isChecked(), expected.contains(candidate->format()));
}

// QTEST_MAIN supplies main, which creates the application and runs each slot; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(AccessibleActionsTest)
#include "tst_accessible_actions.moc"
