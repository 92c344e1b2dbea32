/*
 * Exercises the settings page through a store harness from the shared fixture. Each test builds a
 * store, shows the page (alone, under a root view, or constructed directly), clicks its tab
 * buttons, toggles and action buttons, and then checks what the store and its fakes recorded:
 * service calls, defaults writes, notifier requests and opened workspace URLs. Tab state is always
 * checked two ways, through tab() and through which tab button is checked. Store work and widget
 * deletion finish in later turns of the event loop, so the tests lean on runPendingTasks and the
 * QTRY_ macros. The helpers below search a widget's whole descendant tree, not only its direct
 * children.
 */
#include "StudioPagesFixture.h"
#include "design/Avatar.h"
#include "design/PlainButton.h"
#include "design/SelectableText.h"
#include "design/SpectrumSwitch.h"
#include "design/SpectrumToggle.h"
#include "design/VeskButton.h"
#include "pages/news/NewsPage.h"
#include "pages/news/NewsSideColumn.h"
#include "pages/settings/SettingsPage.h"
#include "pages/updates/FormatSelector.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// QTest runs each private slot as one test case; a slot ending in _data supplies rows to the slot
// of the same name without it.
class SettingsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabStartsAtPreferencesWheneverThePageIsEntered();
    void tabSurvivesABackgroundDownload();
    void choosingTheCurrentTabChangesNothing();
    void togglesWriteOnlyTheirFieldAndShowEverywhere_data();
    void togglesWriteOnlyTheirFieldAndShowEverywhere();
    void enableNotificationsAsksTheStore();
    void folderListCopiesAsThreeLines();
    void downloadsTabUsesTheSharedFormatChips();
    void accountTabShowsTheAccountAndItsActions();
};

using namespace std::chrono_literals;

namespace {

// Answers the first descendant VeskButton, in findChildren order, whose title matches exactly, or
// nullptr when none matches.
VeskButton* buttonTitled(const QWidget& widget, const QString& title) {
    for (auto* button : widget.findChildren<VeskButton*>())
        if (button->title() == title)
            return button;
    return nullptr;
}

// The tests index this list by row, so they rely on findChildren returning the toggles in the
// order the rows appear.
QList<SpectrumToggle*> toggles(const QWidget& widget) {
    return widget.findChildren<SpectrumToggle*>();
}

// A matching label counts only while visible, which is false whenever any ancestor is hidden, so
// text on a tab that is not shown is not found.
bool showsLabel(const QWidget& widget, const QString& text) {
    for (auto* label : widget.findChildren<QLabel*>())
        if (label->text() == text && label->isVisible())
            return true;
    return false;
}

} // namespace

void SettingsPageTest::tabStartsAtPreferencesWheneverThePageIsEntered() {
    // harness is declared before root, so root is destroyed first and never outlives the store it
    // was built over.
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    CorvexaStore& store = *harness.store;
    auto root = showRoot(store);
    store.navigate(CorvexaPage::settings);
    auto* page = qobject_cast<SettingsPage*>(root->currentPage());
    QVERIFY(page);
    QCOMPARE(page->tab(), SettingsTab::preferences);
    QVERIFY(page->tabButton(SettingsTab::preferences)->isChecked());

    // Clicking another tab must both switch the page and uncheck the previous button, so the
    // buttons act as one exclusive group.
    QTest::mouseClick(page->tabButton(SettingsTab::account), Qt::LeftButton);
    QCOMPARE(page->tab(), SettingsTab::account);
    QVERIFY(page->tabButton(SettingsTab::account)->isChecked());
    QVERIFY(!page->tabButton(SettingsTab::preferences)->isChecked());
    QVERIFY(showsLabel(*page, QStringLiteral("Orsel Quandrel")));

    // The user's clicks come in turns of the event loop; the page left behind goes at the end of
    // one.
    const QPointer<SettingsPage> left = page;
    // Leaving settings lets the root drop this page; QTRY_VERIFY waits until the QPointer reads
    // null, that is, until the page has really been deleted.
    store.navigate(CorvexaPage::overview);
    QTRY_VERIFY(!left);
    // With the old page gone, this navigation builds a fresh SettingsPage, so the checks below
    // show that a new page starts on Preferences instead of remembering Account.
    store.navigate(CorvexaPage::settings);
    page = qobject_cast<SettingsPage*>(root->currentPage());
    QCOMPARE(page->tab(), SettingsTab::preferences);
    QVERIFY(page->tabButton(SettingsTab::preferences)->isChecked());
}

// A background download selects the updates page and puts settings back in the same turn: the
// page stays, and its tab used to snap back to Preferences.
void SettingsPageTest::tabSurvivesABackgroundDownload() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    CorvexaStore& store = *harness.store;
    auto root = showRoot(store);
    QList<CorvexaProduct> products{fakeProduct("a", "1.0", "1.0")};
    // These steps walk the startup sequence: the restore is answered, then the first snapshot
    // (installed equals latest, so nothing to download), after which one pending sleep shows the
    // refresh loop is waiting.
    QTRY_COMPARE(harness.service->restoreCalls.size(), 1);
    harness.service->restoreCalls.last()->succeed(true);
    QTRY_COMPARE(harness.service->snapshotCalls.size(), 1);
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot(products));
    QTRY_COMPARE(harness.clock->pendingSleeps(), 1);

    store.navigate(CorvexaPage::settings);
    const QPointer<SettingsPage> page = qobject_cast<SettingsPage*>(root->currentPage());
    QVERIFY(page);
    QTest::mouseClick(page->tabButton(SettingsTab::account), Qt::LeftButton);
    QVERIFY(showsLabel(*page, QStringLiteral("Mira Holt")));

    // The test depends on background downloads being on in the preferences this harness starts
    // with.
    QVERIFY(store.preferences().backgroundDownloads);
    // Letting 300 seconds pass on the fake clock brings exactly one more snapshot request, as the
    // next line checks.
    harness.pass(300s, 1s);
    QCOMPARE(harness.service->snapshotCalls.size(), 2);
    // Raising latest to 2.0 above the installed 1.0 makes the product outdated, which is what
    // starts the single background download.
    products[0].latestVersion = QStringLiteral("2.0");
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot(products));
    runPendingTasks();
    QCOMPARE(harness.service->downloadCalls.size(), 1);
    QCOMPARE(store.page(), CorvexaPage::settings);
    // Comparing with page.data() proves the root still shows the very same widget object, not a
    // rebuilt settings page.
    QCOMPARE(root->currentPage(), page.data());
    QCOMPARE(page->tab(), SettingsTab::account);
    QVERIFY(page->tabButton(SettingsTab::account)->isChecked());
    QVERIFY(!page->tabButton(SettingsTab::preferences)->isChecked());
    QVERIFY(showsLabel(*page, QStringLiteral("Mira Holt")));
}

void SettingsPageTest::choosingTheCurrentTabChangesNothing() {
    auto harness = storeWith({fakeProduct("a", "1.0", "1.1")});
    CorvexaStore& store = *harness->store;
    auto page = showPage<SettingsPage>(store);
    // Baseline of the defaults write counter; after the three clicks below it must not have moved.
    const int writes = harness->defaults->writes;
    // Re-clicking the current tab must keep this same content widget rather than rebuilding it.
    QWidget* content = page->content();
    QSignalSpy pages(&store, &CorvexaStore::pageChanged);
    QSignalSpy preferences(&store, &CorvexaStore::preferencesChanged);

    QTest::mouseClick(page->tabButton(SettingsTab::preferences), Qt::LeftButton);
    QCOMPARE(page->content(), content);
    QVERIFY(page->tabButton(SettingsTab::preferences)->isChecked());

    // The first click really switches tabs, so content is captured again before the repeated
    // click.
    QTest::mouseClick(page->tabButton(SettingsTab::downloads), Qt::LeftButton);
    content = page->content();
    QTest::mouseClick(page->tabButton(SettingsTab::downloads), Qt::LeftButton);
    QCOMPARE(page->content(), content);
    QVERIFY(page->tabButton(SettingsTab::downloads)->isChecked());
    QCOMPARE(harness->defaults->writes, writes);
    // Neither spy fires during any of the three clicks, so a no-op tab choice emits no store
    // signals.
    QCOMPARE(pages.size(), 0);
    QCOMPARE(preferences.size(), 0);

    // Tabs read out their titles and take the keyboard focus.
    for (const auto tab :
         {SettingsTab::preferences, SettingsTab::downloads, SettingsTab::account}) {
        QCOMPARE(page->tabButton(tab)->accessibleName(), SettingsPage::title(tab));
        QVERIFY(page->tabButton(tab)->focusPolicy() & Qt::TabFocus);
    }
}

// Each expected value is start with only the toggled field changed; the row number is the toggle's
// index on the page.
void SettingsPageTest::togglesWriteOnlyTheirFieldAndShowEverywhere_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<CorvexaPreferences>("expected");
    CorvexaPreferences start;
    start.launchAtLogin = true;
    start.formats = {XeloPluginFormat::aax, XeloPluginFormat::vst3};
    auto plugin = start;
    plugin.updateNotifications = false;
    auto background = start;
    background.backgroundDownloads = false;
    auto news = start;
    news.productNews = true;
    QTest::newRow("Plugin updates") << 0 << plugin;
    QTest::newRow("Background downloads") << 1 << background;
    QTest::newRow("Product news") << 2 << news;
}

void SettingsPageTest::togglesWriteOnlyTheirFieldAndShowEverywhere() {
    QFETCH(int, row);
    QFETCH(CorvexaPreferences, expected);
    auto harness = storeWith({fakeProduct("a", "1.0", "1.1")}, stories(1));
    CorvexaStore& store = *harness->store;
    CorvexaPreferences start;
    start.launchAtLogin = true;
    start.formats = {XeloPluginFormat::aax, XeloPluginFormat::vst3};
    // The non-default start is set before either page is built, so both pages read it when
    // created.
    store.setPreferences(start);
    auto settings = showPage<SettingsPage>(store);
    auto news = showPage<NewsPage>(store);

    const auto rows = toggles(*settings);
    // Exactly three toggles are expected, matching the three data rows.
    QCOMPARE(rows.size(), 3);
    rows[row]->switchButton()->click();
    // Comparing the whole struct catches a toggle that also writes some other field.
    QCOMPARE(store.preferences(), expected);

    // The news page's switch for the same field shows the new value.
    const auto newsRows = toggles(*news->preferencesCard());
    // Indexing the news card by the same row assumes it lists the toggles in the same order as the
    // settings page.
    QCOMPARE(newsRows[row]->isOn(), rows[row]->isOn());

    // Kept after a restart: a new store over the same defaults, a new page over it.
    auto restarted = harness->makeStore(true);
    QCOMPARE(restarted->preferences(), expected);
    // A page constructed directly, without being shown, still builds its toggles from the store.
    SettingsPage again(*restarted);
    QCOMPARE(toggles(again)[row]->isOn(), rows[row]->isOn());
}

void SettingsPageTest::enableNotificationsAsksTheStore() {
    // No products are needed; only the notification button and the shared notifier are involved.
    auto harness = storeWith({});
    auto page = showPage<SettingsPage>(*harness->store);
    auto* enable = buttonTitled(*page, QStringLiteral("Enable macOS notifications"));
    QVERIFY(enable);
    enable->click();
    runPendingTasks();
    // One click gives one authorization request once the pending tasks have run.
    QCOMPARE(harness->notifier->authorizationRequests.size(), 1);

    // Clearing the bundle identifier makes the next store behave as if not running as a bundled
    // app.
    harness->bundleIdentifier.reset();
    auto unbundled = harness->makeStore(true);
    SettingsPage other(*unbundled);
    buttonTitled(other, QStringLiteral("Enable macOS notifications"))->click();
    runPendingTasks();
    QCOMPARE(unbundled->notification(), std::optional<QString>(QStringLiteral(
                                            "Run the macOS app to enable system notifications.")));
    // The notifier is shared between both stores, so the count staying at 1 proves the second
    // click never asked it.
    QCOMPARE(harness->notifier->authorizationRequests.size(), 1);
}

void SettingsPageTest::folderListCopiesAsThreeLines() {
    StoreHarness harness(CorvexaIntegrationMode::website, true);
    auto page = showPage<SettingsPage>(*harness.store);
    QTest::mouseClick(page->tabButton(SettingsTab::downloads), Qt::LeftButton);
    auto* list = page->content()->findChild<SelectableText*>();
    QVERIFY(list);
    // Mouse selection is allowed but the text is read-only, so the list can be copied but not
    // edited.
    QVERIFY(list->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(list->isReadOnly());
    list->selectAll();
    list->copy();
    // The copied text is the three lines joined by newlines, each format name and path separated
    // by a middle dot, with no trailing newline.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Audio Units \u00B7 /Library/Audio/Plug-Ins/Components\n"
                            "VST3 \u00B7 /Library/Audio/Plug-Ins/VST3\n"
                            "AAX \u00B7 /Library/Application Support/Avid/Audio/Plug-Ins"));
    QVERIFY(showsLabel(*page, QStringLiteral("Default")));
    // The three lines are shown whole, with their spacing, none scrolled away.
    QVERIFY(list->height() >= list->document()->size().height());
}

void SettingsPageTest::downloadsTabUsesTheSharedFormatChips() {
    // Demo mode: a chip edits the preferred formats at once.
    StoreHarness demo(CorvexaIntegrationMode::demo, true);
    // Built straight onto the downloads tab and never shown; the chips exist without a window.
    auto page = std::make_unique<SettingsPage>(*demo.store, SettingsTab::downloads);
    auto* selector = page->content()->findChild<FormatSelector*>();
    QVERIFY(selector);
    QCOMPARE(selector->chips().size(), 3);
    for (auto* chip : selector->chips())
        if (chip->format() == XeloPluginFormat::vst3)
            chip->click();
    // Clicking the VST3 chip leaves only Audio Units and AAX, so the click removes VST3 from the
    // formats and leaves the other two.
    QCOMPARE(demo.store->preferences().formats,
             (XeloPluginFormats{XeloPluginFormat::audioUnits, XeloPluginFormat::aax}));

    // Website mode without a product: no chip, no height, and the same rows below it.
    auto harness = storeWith({});
    auto empty = showPage<SettingsPage>(*harness->store);
    QTest::mouseClick(empty->tabButton(SettingsTab::downloads), Qt::LeftButton);
    auto* none = empty->content()->findChild<FormatSelector*>();
    // This pointer is dereferenced unchecked; the selector exists even when it has no chips.
    QVERIFY(none->chips().isEmpty());
    QCOMPARE(none->height(), 0);
    QVERIFY(empty->content()->findChild<SelectableText*>());
}

void SettingsPageTest::accountTabShowsTheAccountAndItsActions() {
    auto harness = storeWith({fakeProduct("a", "1.0", "1.1")});
    CorvexaStore& store = *harness->store;
    auto page = std::make_unique<SettingsPage>(store, SettingsTab::account);
    // The labels are looked up once here; hasText ignores visibility, unlike showsLabel.
    const auto labels = page->content()->findChildren<QLabel*>();
    const auto hasText = [&](const QString& text) {
        return std::any_of(labels.begin(), labels.end(),
                           [&](QLabel* l) { return l->text() == text; });
    };
    QVERIFY(hasText(QStringLiteral("Mira Holt")));
    QVERIFY(hasText(QStringLiteral("mira@example.com")));
    QVERIFY(hasText(QStringLiteral("1 products owned")));
    // The avatar's initials come from the account name's two words.
    QCOMPARE(page->content()->findChild<Avatar*>()->initials(), QStringLiteral("MH"));

    reload(*harness, {fakeProduct("a", "1.0", "1.1"), fakeProduct("b", "1.0", "1.0")});
    // The labels are found again after the reload, because the owned count may be shown by
    // different label objects.
    const auto after = page->content()->findChildren<QLabel*>();
    QVERIFY(std::any_of(after.begin(), after.end(),
                        [](QLabel* l) { return l->text() == QStringLiteral("2 products owned"); }));

    buttonTitled(*page->content(), QStringLiteral("Manage billing & purchases"))->click();
    runPendingTasks();
    QCOMPARE(harness->workspace->opened.size(), 1);
    // Only the end of the opened URL's path is checked, not its host.
    QVERIFY(harness->workspace->opened.first().path().endsWith(QStringLiteral("/account")));
    buttonTitled(*page->content(), QStringLiteral("Sign out"))->click();
    runPendingTasks();
    QCOMPARE(harness->service->signOutCalls.size(), 1);
}

// QTEST_MAIN creates the application and runs the slots; the .moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(SettingsPageTest)
#include "tst_settings_page.moc"
