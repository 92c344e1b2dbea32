/*
 * Tests the format chips: the pure formatSelectorModel and tappedFormat, and the FormatSelector
 * widget on a signed-in store built by the fixture. In demo mode every format gets a chip that
 * mirrors the stored preferences, and a click rewrites the whole preferences at once. In website
 * mode only the selected product's formats appear, chosen and disabled, and clicks change nothing.
 * Chip lists are compared as compact texts, so one expectation covers label, choice and lock
 * state, from models and widgets alike.
 */
#include "UpdatesFixture.h"
#include "pages/updates/FormatSelector.h"
#include "store/CorvexaStore.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <algorithm>

using Format = XeloPluginFormat;
using Mode = CorvexaIntegrationMode;

namespace {
// Every format. It is also the default formats preference, as disabledContainerStopsEveryChip
// shows.
const XeloPluginFormats kAll = allPluginFormats();

// The chips as a compact text: "Audio Units+" chosen, "VST3-" not, a trailing "!" when locked.
QStringList chipTexts(const QList<FormatChipModel>& chips) {
    QStringList texts;
    for (const auto& chip : chips)
        texts << chip.text + (chip.chosen ? u'+' : u'-') +
                     (chip.enabled ? QString() : QStringLiteral("!"));
    return texts;
}

// Rebuilds models from the widgets, using the accessible name as the text, so widget and model
// lists read the same way.
QStringList chipTexts(const QList<FormatChip*>& chips) {
    QList<FormatChipModel> models;
    for (const auto* chip : chips)
        models << FormatChipModel{chip->format(), chip->accessibleName(), chip->isChecked(),
                                  chip->isEnabled()};
    return chipTexts(models);
}

// Reads what the store saved under its preferences key in the harness defaults. It gives nullopt
// when nothing has been saved.
std::optional<CorvexaPreferences> storedPreferences(const StoreHarness& harness) {
    const auto stored = harness.defaults->value(QString::fromLatin1(CorvexaStore::kPreferencesKey));
    return stored ? CorvexaPreferences::decoded(stored->toByteArray()) : std::nullopt;
}
} // namespace

class FormatSelectorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chipsFollowModeProductAndPreferences_data();
    void chipsFollowModeProductAndPreferences();
    void tapFlipsOneFormatAndMayEmptyTheSet_data();
    void tapFlipsOneFormatAndMayEmptyTheSet();
    void demoClickSavesTheWholePreferencesAtOnceAndKeepsItsChip();
    void websiteChipsFollowTheSelectedProductAndIgnoreClicks();
    void disabledContainerStopsEveryChip();
    void chipsAreNamedCheckedAndReachableByKeyboard();
};

void FormatSelectorTest::chipsFollowModeProductAndPreferences_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<std::optional<XeloPluginFormats>>("supported");
    QTest::addColumn<XeloPluginFormats>("preferred");
    QTest::addColumn<QStringList>("chips");
    const std::optional<XeloPluginFormats> none;
    const XeloPluginFormats vst3Aax{Format::vst3, Format::aax};

    // In demo mode each chip's choice follows the preferred set, and chips stay enabled.
    QTest::newRow("demo, default preferences") << Mode::demo << std::optional(kAll) << kAll
                                               << QStringList{"Audio Units+", "VST3+", "AAX+"};
    QTest::newRow("demo, VST3 tapped off")
        << Mode::demo << std::optional(kAll) << XeloPluginFormats{Format::audioUnits, Format::aax}
        << QStringList{"Audio Units+", "VST3-", "AAX+"};
    QTest::newRow("demo, nothing preferred")
        << Mode::demo << std::optional(kAll) << XeloPluginFormats{}
        << QStringList{"Audio Units-", "VST3-", "AAX-"};
    // The product's formats are ignored here: all three chips still appear.
    QTest::newRow("demo ignores the product's formats")
        << Mode::demo << std::optional(XeloPluginFormats{Format::vst3}) << kAll
        << QStringList{"Audio Units+", "VST3+", "AAX+"};
    QTest::newRow("demo without a product") << Mode::demo << none << XeloPluginFormats{Format::aax}
                                            << QStringList{"Audio Units-", "VST3-", "AAX+"};
    // Website mode lists only the product's formats, all chosen and locked, whatever the preferred
    // set says.
    QTest::newRow("website shows the product's formats, all chosen and locked")
        << Mode::website << std::optional(vst3Aax) << XeloPluginFormats{Format::audioUnits}
        << QStringList{"VST3+!", "AAX+!"};
    QTest::newRow("website ignores an empty preferred set")
        << Mode::website << std::optional(kAll) << XeloPluginFormats{}
        << QStringList{"Audio Units+!", "VST3+!", "AAX+!"};
    // With no product, or a product without formats, website mode shows no chips at all.
    QTest::newRow("website without a product") << Mode::website << none << kAll << QStringList{};
    QTest::newRow("website, a product without formats")
        << Mode::website << std::optional(XeloPluginFormats{}) << kAll << QStringList{};
}

void FormatSelectorTest::chipsFollowModeProductAndPreferences() {
    QFETCH(Mode, mode);
    QFETCH(std::optional<XeloPluginFormats>, supported);
    QFETCH(XeloPluginFormats, preferred);
    QFETCH(QStringList, chips);
    QCOMPARE(chipTexts(formatSelectorModel(mode, supported, preferred)), chips);
}

void FormatSelectorTest::tapFlipsOneFormatAndMayEmptyTheSet_data() {
    QTest::addColumn<XeloPluginFormats>("before");
    QTest::addColumn<Format>("tapped");
    QTest::addColumn<XeloPluginFormats>("after");
    QTest::newRow("removes a chosen one")
        << kAll << Format::vst3 << XeloPluginFormats{Format::audioUnits, Format::aax};
    QTest::newRow("puts it back") << XeloPluginFormats{Format::audioUnits, Format::aax}
                                  << Format::vst3 << kAll;
    QTest::newRow("the last one leaves the set empty")
        << XeloPluginFormats{Format::aax} << Format::aax << XeloPluginFormats{};
    QTest::newRow("from empty") << XeloPluginFormats{} << Format::audioUnits
                                << XeloPluginFormats{Format::audioUnits};
}

void FormatSelectorTest::tapFlipsOneFormatAndMayEmptyTheSet() {
    QFETCH(XeloPluginFormats, before);
    QFETCH(Format, tapped);
    QFETCH(XeloPluginFormats, after);
    // The other fields are set away from their defaults, so the comparison below proves that
    // tappedFormat changes only the formats.
    CorvexaPreferences preferences;
    preferences.updateNotifications = false;
    preferences.productNews = true;
    preferences.launchAtLogin = true;
    preferences.formats = before;
    // Demo mode always yields all three chips, so find_if finds the tapped format in every row.
    const auto chips = formatSelectorModel(Mode::demo, std::nullopt, before);
    const auto chip = *std::find_if(chips.begin(), chips.end(), [&](const auto& candidate) {
        return candidate.format == tapped;
    });

    auto expected = preferences;
    expected.formats = after;
    QCOMPARE(tappedFormat(preferences, chip), expected);
}

void FormatSelectorTest::demoClickSavesTheWholePreferencesAtOnceAndKeepsItsChip() {
    auto harness = signedInStore(Mode::demo, {productWithFormats("a", {Format::aax})});
    auto& store = *harness->store;
    store.editPreferences([](auto& preferences) { preferences.productNews = true; });
    FormatSelector selector(store);
    const auto chips = selector.chips();
    QCOMPARE(chipTexts(chips), (QStringList{"Audio Units+", "VST3+", "AAX+"}));

    // Chips are ordered Audio Units, VST3, AAX, so index 1 is VST3.
    QTest::mouseClick(chips[1], Qt::LeftButton);
    auto expected = store.preferences();
    expected.formats = {Format::audioUnits, Format::aax};
    QCOMPARE(store.preferences(), expected);
    // The saved copy must equal the in-memory one right after the click, not at some later time.
    QCOMPARE(storedPreferences(*harness), expected);
    // The chip under the mouse stays the same widget; only its look changes.
    QCOMPARE(selector.chips(), chips);
    QCOMPARE(chipTexts(chips), (QStringList{"Audio Units+", "VST3-", "AAX+"}));

    QTest::mouseClick(chips[1], Qt::LeftButton);
    QCOMPARE(store.preferences().formats, kAll);
    QCOMPARE(storedPreferences(*harness)->formats, kAll);

    // Starting from all three chosen, one click on each clears them all. An empty set is allowed
    // and saved.
    for (auto* chip : chips)
        QTest::mouseClick(chip, Qt::LeftButton);
    QCOMPARE(storedPreferences(*harness)->formats, XeloPluginFormats{});
    QCOMPARE(chipTexts(chips), (QStringList{"Audio Units-", "VST3-", "AAX-"}));
    QVERIFY(storedPreferences(*harness)->productNews);
}

void FormatSelectorTest::websiteChipsFollowTheSelectedProductAndIgnoreClicks() {
    auto first = productWithFormats("a", {Format::vst3, Format::aax});
    auto second = productWithFormats("b", {Format::audioUnits});
    second.installedVersion.reset();
    auto harness = signedInStore(Mode::website, {first, second});
    auto& store = *harness->store;
    // An empty preferred set, to show that website chips do not read it.
    store.editPreferences([](auto& preferences) { preferences.formats = {}; });
    FormatSelector selector(store);
    QCOMPARE(chipTexts(selector.chips()), (QStringList{"VST3+!", "AAX+!"}));

    // The write counter proves that the click saved nothing, not just that the formats look
    // unchanged.
    const int writes = harness->defaults->writes;
    QTest::mouseClick(selector.chips()[0], Qt::LeftButton);
    QCOMPARE(harness->defaults->writes, writes);
    QCOMPARE(store.preferences().formats, XeloPluginFormats{});

    // Selecting another product rebuilds the chips from that product's formats.
    store.prepareUpdate(second);
    QCOMPARE(chipTexts(selector.chips()), (QStringList{"Audio Units+!"}));

    // Reloading with no products leaves nothing selected, so the chips disappear.
    harness->service->immediateSnapshot = fakeSnapshot({});
    TaskProbe<void> reload([&] { return store.load(); });
    QVERIFY(reload.finished());
    QVERIFY(selector.chips().isEmpty());
}

// Disabling the parent disables every chip, so clicks neither change the default formats nor write
// anything.
void FormatSelectorTest::disabledContainerStopsEveryChip() {
    auto harness = signedInStore(Mode::demo, {});
    QWidget card;
    auto* selector = new FormatSelector(*harness->store, &card);
    card.setEnabled(false);
    for (auto* chip : selector->chips())
        QTest::mouseClick(chip, Qt::LeftButton);
    QCOMPARE(harness->store->preferences().formats, kAll);
    QCOMPARE(harness->defaults->writes, 0);
}

// Checks that each chip announces its format name and checked state, and that Tab and Space reach
// and toggle it.
void FormatSelectorTest::chipsAreNamedCheckedAndReachableByKeyboard() {
    auto harness = signedInStore(Mode::demo, {});
    auto& store = *harness->store;
    store.editPreferences([](auto& preferences) { preferences.formats = {Format::vst3}; });
    QWidget window;
    auto* selector = new FormatSelector(store, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto chips = selector->chips();
    auto* vst3 = QAccessible::queryAccessibleInterface(chips[1]);
    QCOMPARE(vst3->text(QAccessible::Name), QStringLiteral("VST3"));
    QVERIFY(vst3->state().checkable);
    QVERIFY(vst3->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(chips[0])->state().checked);

    // Tab from the Audio Units chip must land on the VST3 chip next.
    chips[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), chips[1]);
    // VST3 was the only chosen format, so Space on it leaves the set empty.
    QTest::keyClick(chips[1], Qt::Key_Space);
    QCOMPARE(store.preferences().formats, XeloPluginFormats{});
}

QTEST_MAIN(FormatSelectorTest)
#include "tst_format_selector.moc"
