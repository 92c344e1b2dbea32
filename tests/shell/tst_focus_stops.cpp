/*
 * Qt Test cases that tab once round the whole focus chain of each page and require every stop to
 * draw a visible focus ring. They also require every visible switch to carry its label as
 * accessible name. Both tests use accountStore for a loaded harness with a prepared update, switch
 * the store's page, show an ActiveRoot and then inspect widgets. The ring check uses two sources:
 * ringShows for the widget's own state, and pixel counts on grabbed images compared before and
 * after focus leaves.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "design/KeyboardFocusRing.h"
#include "design/PlainButton.h"
#include "design/SpectrumSwitch.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "pages/library/ProductFilterControl.h"
#include "pages/library/SearchField.h"
#include "pages/settings/SettingsPage.h"
#include "pages/updates/FormatSelector.h"
#include "shell/CorvexaRootView.h"
#include "shell/SidebarRow.h"
#include "shell/VeskWindowBar.h"
#include "shell/WindowMenuButton.h"
#include "store/CorvexaStore.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <optional>

namespace {

// The widget whose pixels show the ring of `focus`.
QWidget* ringCanvas(QWidget* focus) {
    // A SearchField paints the ring for the edit it uses as focus proxy, so its pixels are grabbed
    // instead of the edit's.
    auto* field = qobject_cast<SearchField*>(focus->parentWidget());
    return field && field->focusProxy() == focus ? field : focus;
}

// How many pixels of `look` are the ring's colour, where the ring's full-width stroke lies.
int ringColouredPixels(const QImage& look) {
    // A pixel counts only when each channel is within 8 of the ring colour and alpha is above 247,
    // so faded anti-aliased edges are left out; a pixel 7 off in red counts, one 8 off does not.
    const QColor ring = KeyboardFocusRingStyle::color;
    const QImage argb = look.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor pixel = argb.pixelColor(x, y);
            if (qAbs(pixel.red() - ring.red()) < 8 && qAbs(pixel.green() - ring.green()) < 8 &&
                qAbs(pixel.blue() - ring.blue()) < 8 && pixel.alpha() > 247)
                ++count;
        }
    return count;
}

// What went wrong at a stop, naming the control.
QByteArray fault(const QWidget* widget, const char* what) {
    // Builds a failure message as class name, quoted accessible name, then the text, so a failing
    // QVERIFY2 names the control.
    return QStringLiteral("%1 \"%2\" %3")
        .arg(widget->metaObject()->className(), widget->accessibleName(), QLatin1String(what))
        .toUtf8();
}

QList<CorvexaProduct> accountProducts() {
    // Here both products have a newer latest version, unlike the products in the focus return
    // test.
    return {fakeProduct(QStringLiteral("tape"), QStringLiteral("1.0"), QStringLiteral("1.1")),
            fakeProduct(QStringLiteral("q0"), QStringLiteral("1.0"), QStringLiteral("1.2"))};
}

// A store holding the account's products and stories, signed in or not.
std::unique_ptr<StoreHarness> accountStore(bool signedIn) {
    // signedIn false shows the welcome page, which is the first data row.
    auto harness = std::make_unique<StoreHarness>(CorvexaIntegrationMode::website, signedIn);
    harness->service->immediateSnapshot =
        fakeSnapshot(accountProducts(), XeloNewsArticle::samples());
    TaskProbe<void> load([&] { return harness->store->load(); });
    // Preparing an update for the first product gives the updates page content to tab through.
    harness->store->prepareUpdate(accountProducts().first());
    return harness;
}

} // namespace

// Registration lets CorvexaPage and SettingsTab serve as QTest columns.
Q_DECLARE_METATYPE(CorvexaPage)
Q_DECLARE_METATYPE(SettingsTab)

// A keyboard user sees where focus is at every stop.
class FocusStopsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTabStopShowsTheRing_data();
    void everyTabStopShowsTheRing();
    void everySwitchIsNamedAfterItsLabel_data();
    void everySwitchIsNamedAfterItsLabel();
};

void FocusStopsTest::everyTabStopShowsTheRing_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<CorvexaPage>("page");
    QTest::addColumn<SettingsTab>("settingsTab");
    const auto preferences = SettingsTab::preferences;
    QTest::newRow("welcome") << false << CorvexaPage::overview << preferences;
    QTest::newRow("overview") << true << CorvexaPage::overview << preferences;
    QTest::newRow("my products") << true << CorvexaPage::products << preferences;
    QTest::newRow("updates") << true << CorvexaPage::updates << preferences;
    QTest::newRow("news") << true << CorvexaPage::news << preferences;
    QTest::newRow("settings") << true << CorvexaPage::settings << preferences;
    QTest::newRow("settings, downloads") << true << CorvexaPage::settings << SettingsTab::downloads;
    QTest::newRow("settings, account") << true << CorvexaPage::settings << SettingsTab::account;
}

void FocusStopsTest::everyTabStopShowsTheRing() {
    QFETCH(bool, signedIn);
    QFETCH(CorvexaPage, page);
    QFETCH(SettingsTab, settingsTab);
    auto harness = accountStore(signedIn);
    harness->store->setPage(page);
    ActiveRoot shown(*harness->store, ActiveRoot::WindowMenu::studio);
    // Only on the settings page, the row's tab is clicked first so its panel's controls join the
    // chain.
    if (auto* settings = qobject_cast<SettingsPage*>(shown.root.currentPage()))
        settings->tabButton(settingsTab)->click();

    // Round the whole tab chain once, back to the first stop.
    QList<QWidget*> stops;
    QWidget* focus = nullptr;
    QImage focusedLook;
    // The 200-step cap ends a chain that never comes back to its first stop; the QCOMPARE after
    // the loop then fails.
    for (int step = 0; step < 200; ++step) {
        // Sends Tab to the focused widget, or to the root while nothing has focus yet.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown.root,
                        Qt::Key_Tab);
        // The stop just left had the ring's colour on it, which now goes.
        if (focus && focus != QApplication::focusWidget())
            QVERIFY2(ringColouredPixels(focusedLook) >
                         ringColouredPixels(ringCanvas(focus)->grab().toImage()),
                     fault(focus, "showed no ring in the ring's colour"));
        focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Coming back to the first stop means the round is complete.
        if (!stops.isEmpty() && focus == stops.first())
            break;
        // A stop met twice before the start comes back means the chain loops short of some
        // controls.
        QVERIFY2(!stops.contains(focus), fault(focus, "reached twice"));
        stops << focus;
        // ringShows gives no value for a control without a ring and false for one that hides it,
        // so the two faults are reported apart.
        const auto shows = ringShows(focus);
        QVERIFY2(shows.has_value(), fault(focus, "draws no focus ring"));
        QVERIFY2(*shows, fault(focus, "hides its focus ring"));
        focusedLook = ringCanvas(focus)->grab().toImage();
    }
    QCOMPARE(focus, stops.first());
    // More than three stops guards against a page whose chain barely exists.
    QVERIFY(stops.size() > 3);
}

void FocusStopsTest::everySwitchIsNamedAfterItsLabel_data() {
    QTest::addColumn<CorvexaPage>("page");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("updates") << CorvexaPage::updates << QStringList{"Notify me about updates"};
    QTest::newRow("news") << CorvexaPage::news
                          << QStringList{"Update notifications", "Background downloads",
                                         "Product news"};
    QTest::newRow("settings") << CorvexaPage::settings
                              << QStringList{"Plugin updates", "Background downloads",
                                             "Product news"};
}

// A screen reader announced every switch as "Toggle".
void FocusStopsTest::everySwitchIsNamedAfterItsLabel() {
    QFETCH(CorvexaPage, page);
    QFETCH(QStringList, names);
    auto harness = accountStore(true);
    harness->store->setPage(page);
    ActiveRoot shown(*harness->store, ActiveRoot::WindowMenu::studio);

    QStringList named;
    // Hidden switches are skipped, and the names are compared in findChildren order, so order and
    // count must both match the row.
    for (const auto* toggle : shown.root.currentPage()->findChildren<SpectrumSwitch*>())
        if (toggle->isVisible())
            named << toggle->accessibleName();
    QCOMPARE(named, names);
}

QTEST_MAIN(FocusStopsTest)
#include "tst_focus_stops.moc"
