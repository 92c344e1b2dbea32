/*
 * Exercises CorvexaStore's own state rules through StoreHarness and a fake service: the order and
 * notify signals of its published properties, initial state per mode, selection fallbacks, search
 * and filter, the notice timer and its hold, signing out on errors, and preferences kept in the
 * harness defaults. loadProducts brings a website store to signed in by a load whose snapshot is
 * served at once. Time moves only through harness.pass, so the timer checks can land on exact
 * millisecond edges.
 */
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "website/XeloWebsiteError.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// The defaults key under which the store writes its encoded preferences.
const QString kKey = QString::fromLatin1(CorvexaStore::kPreferencesKey);

// Product "b" has its second argument absent and a latestVersion of "2.0", as
// selectionFallsBackToTheFirstProduct checks.
QList<CorvexaProduct> twoProducts() {
    return {fakeProduct(QStringLiteral("a"), QStringLiteral("1.0"), QStringLiteral("1.1")),
            fakeProduct(QStringLiteral("b"), std::nullopt, QStringLiteral("2.0"))};
}

// A website store showing `products`, signed in through a start-up load.
void loadProducts(StoreHarness& harness, QList<CorvexaProduct> products) {
    // The snapshot is served immediately only during this load and is then reset. Later loads in a
    // test therefore wait on snapshotCalls, which reportSignsOutOnlyForAnExpiredWebsiteSession
    // fails by hand.
    harness.service->immediateSnapshot = fakeSnapshot(std::move(products));
    TaskProbe<void> load([&] { return harness.store->load(); });
    // If the load asked to restore a session, the latest such request is resolved as a success.
    // Otherwise the snapshot alone must sign the store in.
    if (!harness.service->restoreCalls.isEmpty())
        harness.service->restoreCalls.last()->succeed(true);
    harness.service->immediateSnapshot.reset();
    QVERIFY(harness.store->isSignedIn());
}
} // namespace

class StoreStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void publishedPropertiesNotifyInTheirOrder();
    void initialStateFollowsTheMode_data();
    void initialStateFollowsTheMode();
    void everyAssignmentNotifiesEvenWhenEqual();
    void selectionFallsBackToTheFirstProduct();
    void emptyProductListHasNoSelection();
    void filteredProductsMatchSearchAndFilter_data();
    void filteredProductsMatchSearchAndFilter();
    void noticeLastsFourSecondsFromItsOwnShowing();
    void closedNoticeLeavesItsTimerRunning();
    void heldNoticeLastsFourSecondsFromItsRelease();
    void reportSignsOutOnlyForAnExpiredWebsiteSession_data();
    void reportSignsOutOnlyForAnExpiredWebsiteSession();
    void preferencesAreSavedAtOnceAndReadBack();
    void unreadableStoredPreferencesGiveTheDefaults_data();
    void unreadableStoredPreferencesGiveTheDefaults();
};

// Starting at propertyOffset skips the properties inherited from QObject, so the list is exactly
// CorvexaStore's own, in declaration order. QVERIFY2 names any property that lacks a notify
// signal.
void StoreStateTest::publishedPropertiesNotifyInTheirOrder() {
    const QStringList expected{QStringLiteral("page"),
                               QStringLiteral("isSignedIn"),
                               QStringLiteral("account"),
                               QStringLiteral("products"),
                               QStringLiteral("news"),
                               QStringLiteral("search"),
                               QStringLiteral("filter"),
                               QStringLiteral("preferences"),
                               QStringLiteral("installPhase"),
                               QStringLiteral("downloadProgress"),
                               QStringLiteral("isPaused"),
                               QStringLiteral("isConnecting"),
                               QStringLiteral("selectedProductID"),
                               QStringLiteral("sheet"),
                               QStringLiteral("notification")};
    const auto& meta = CorvexaStore::staticMetaObject;
    QStringList names;
    for (int index = meta.propertyOffset(); index < meta.propertyCount(); ++index) {
        const auto property = meta.property(index);
        names << QString::fromLatin1(property.name());
        QVERIFY2(property.hasNotifySignal(), property.name());
    }
    QCOMPARE(names, expected);
}

// Both modes are tried in both start states. A website store that starts signed in still has no
// products until it loads.
void StoreStateTest::initialStateFollowsTheMode_data() {
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("startSignedIn");
    QTest::newRow("demo, signed in") << true << true;
    QTest::newRow("demo, signed out") << true << false;
    QTest::newRow("website, signed out") << false << false;
    QTest::newRow("website, signed in") << false << true;
}

void StoreStateTest::initialStateFollowsTheMode() {
    QFETCH(bool, demo);
    QFETCH(bool, startSignedIn);
    StoreHarness harness(demo ? CorvexaIntegrationMode::demo : CorvexaIntegrationMode::website,
                         startSignedIn);
    const auto& store = *harness.store;
    QCOMPARE(store.isSignedIn(), startSignedIn);
    QCOMPARE(store.page(), CorvexaPage::overview);
    QCOMPARE(store.preferences(), CorvexaPreferences());
    QVERIFY(!store.sheet() && !store.notification() && !store.isPaused() && !store.isConnecting());
    // Demo starts fully stocked: the demo account and products, three news items, the first
    // product selected, a finished download, and two updates.
    if (demo) {
        QCOMPARE(store.account(), CorvexaAccount::demo);
        QCOMPARE(store.products(), CorvexaProduct::demoProducts());
        QCOMPARE(store.news().size(), 3);
        QCOMPARE(store.selectedProductID(), CorvexaProduct::demoProducts().constFirst().id);
        QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
        QCOMPARE(store.downloadProgress(), 1.0);
        QCOMPARE(store.updateCount(), 2);
    } else {
        QCOMPARE(store.account(), CorvexaAccount());
        QVERIFY(store.products().isEmpty() && store.news().isEmpty());
        QCOMPARE(store.selectedProductID(), QString());
        QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
        QCOMPARE(store.downloadProgress(), 0.0);
    }
    // Building a store reads the defaults but never writes them.
    QCOMPARE(harness.defaults->writes, 0);
}

// Each setter emits its change signal even when the value does not change, and so does
// dismissNotification with no notice showing. Two rounds of the same values therefore leave every
// spy at exactly 2.
void StoreStateTest::everyAssignmentNotifiesEvenWhenEqual() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    QSignalSpy page(&store, &CorvexaStore::pageChanged);
    QSignalSpy search(&store, &CorvexaStore::searchChanged);
    QSignalSpy filter(&store, &CorvexaStore::filterChanged);
    QSignalSpy sheet(&store, &CorvexaStore::sheetChanged);
    QSignalSpy preferences(&store, &CorvexaStore::preferencesChanged);
    QSignalSpy notification(&store, &CorvexaStore::notificationChanged);
    for (int round = 0; round < 2; ++round) {
        store.navigate(CorvexaPage::overview);
        store.setSearch(QString());
        store.setFilter(XeloProductFilter::all);
        store.setSheet(std::nullopt);
        store.setPreferences(store.preferences());
        store.dismissNotification();
    }
    for (auto* spy : {&page, &search, &filter, &sheet, &preferences, &notification})
        QCOMPARE(spy->count(), 2);
}

void StoreStateTest::selectionFallsBackToTheFirstProduct() {
    StoreHarness harness;
    loadProducts(harness, twoProducts());
    auto& store = *harness.store;
    QCOMPARE(store.selectedProductID(), QStringLiteral("a"));
    // Right after the load nothing is queued, although product "a" is selected.
    QCOMPARE(store.queuedProducts().size(), 0);
    QCOMPARE(store.product(QStringLiteral("b"))->latestVersion, QStringLiteral("2.0"));
    QVERIFY(!store.product(QStringLiteral("c")));

    // A vanished selection keeps its id; the card falls back to the first product, which is
    // then also queued.
    harness.service->immediateSnapshot = fakeSnapshot(twoProducts());
    store.prepareUpdate(fakeProduct(QStringLiteral("gone"), std::nullopt, QStringLiteral("1")));
    QCOMPARE(store.selectedProductID(), QStringLiteral("gone"));
    QCOMPARE(store.selectedProduct()->id, QStringLiteral("a"));
    QCOMPARE(store.queuedProducts().size(), 1);
    QCOMPARE(store.queuedProducts().constFirst().id, QStringLiteral("a"));
    QCOMPARE(store.updateCount(), 1);
}

// An empty product list gives an empty selection id, no selected product, nothing queued, and zero
// updates.
void StoreStateTest::emptyProductListHasNoSelection() {
    StoreHarness harness;
    loadProducts(harness, {});
    QCOMPARE(harness.store->selectedProductID(), QString());
    QVERIFY(!harness.store->selectedProduct());
    QVERIFY(harness.store->queuedProducts().isEmpty());
    QCOMPARE(harness.store->updateCount(), 0);
}

// The expected ids keep the product order. Search ignores case and matches the tagline but not the
// description, and "tape, ALIVE" matches one product's text across its comma and blank. "drum"
// matches only the fourth product, which the installed filter drops, so that row expects nothing.
void StoreStateTest::filteredProductsMatchSearchAndFilter_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<XeloProductFilter>("filter");
    QTest::addColumn<QStringList>("expected");
    const auto all = QStringList{QStringLiteral("magnatrel"), QStringLiteral("qx12"),
                                 QStringLiteral("glowmere"), QStringLiteral("bramblekit")};
    QTest::newRow("everything") << QString() << XeloProductFilter::all << all;
    QTest::newRow("installed") << QString() << XeloProductFilter::installed << all.mid(0, 3);
    QTest::newRow("updates") << QString() << XeloProductFilter::updates
                             << QStringList{all[0], all[2]};
    QTest::newRow("tagline, any case")
        << QStringLiteral("DRUM") << XeloProductFilter::all << QStringList{all[3]};
    QTest::newRow("description only")
        << QStringLiteral("cohesive") << XeloProductFilter::all << QStringList();
    QTest::newRow("installed and searched")
        << QStringLiteral("drum") << XeloProductFilter::installed << QStringList();
    QTest::newRow("text across a blank")
        << QStringLiteral("tape, ALIVE") << XeloProductFilter::all << QStringList{all[0]};
}

void StoreStateTest::filteredProductsMatchSearchAndFilter() {
    QFETCH(QString, search);
    QFETCH(XeloProductFilter, filter);
    QFETCH(QStringList, expected);
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    harness.store->setSearch(search);
    harness.store->setFilter(filter);
    QStringList ids;
    for (const auto& product : harness.store->filteredProducts())
        ids << product.id;
    QCOMPARE(ids, expected);
}

// Trace: "first" is shown at 0 s and "second" at 3 s. At 3 s + 3990 ms, "second" is still shown,
// and 10 ms later it is gone. The four seconds count from the latest showing, not the first.
void StoreStateTest::noticeLastsFourSecondsFromItsOwnShowing() {
    StoreHarness harness;
    auto& store = *harness.store;
    store.showNotice(QStringLiteral("first"));
    harness.pass(3s);
    store.showNotice(QStringLiteral("second"));
    harness.pass(3990ms);
    QCOMPARE(store.notification(), QStringLiteral("second"));
    harness.pass(10ms);
    QVERIFY(!store.notification());
}

// Showing counts as change 1 and dismissing as change 2. The still-running timer fires after 4 s
// and emits change 3, though nothing was showing.
void StoreStateTest::closedNoticeLeavesItsTimerRunning() {
    StoreHarness harness;
    auto& store = *harness.store;
    QSignalSpy changes(&store, &CorvexaStore::notificationChanged);
    store.showNotice(QStringLiteral("hello"));
    store.dismissNotification();
    harness.pass(4s);
    QVERIFY(!store.notification());
    QCOMPARE(changes.count(), 3);
}

// While the user is on the notice line, neither its notice nor a newer one runs out.
void StoreStateTest::heldNoticeLastsFourSecondsFromItsRelease() {
    // Trace: a hold from 3 s keeps "first", and also "second" shown during the hold, for any
    // length of time. Release restarts the four seconds, so "second" lasts until exactly 4000 ms
    // after release.
    StoreHarness harness;
    auto& store = *harness.store;
    store.showNotice(QStringLiteral("first"));
    harness.pass(3s);
    store.setNoticeHeld(true);
    harness.pass(3s);
    store.showNotice(QStringLiteral("second"));
    harness.pass(10s);
    QCOMPARE(store.notification(), QStringLiteral("second"));
    store.setNoticeHeld(false);
    harness.pass(3990ms);
    QCOMPARE(store.notification(), QStringLiteral("second"));
    harness.pass(10ms);
    QVERIFY(!store.notification());
}

// Only an expired session in website mode signs the store out. A server error keeps the session,
// and demo mode ignores expiry.
void StoreStateTest::reportSignsOutOnlyForAnExpiredWebsiteSession_data() {
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("expired");
    QTest::addColumn<bool>("signedOut");
    QTest::newRow("website, session expired") << false << true << true;
    QTest::newRow("website, server error") << false << false << false;
    QTest::newRow("demo, session expired") << true << true << false;
}

void StoreStateTest::reportSignsOutOnlyForAnExpiredWebsiteSession() {
    QFETCH(bool, demo);
    QFETCH(bool, expired);
    QFETCH(bool, signedOut);
    StoreHarness harness(demo ? CorvexaIntegrationMode::demo : CorvexaIntegrationMode::website,
                         true);
    auto& store = *harness.store;
    if (!demo)
        loadProducts(harness, twoProducts());
    store.navigate(CorvexaPage::news);
    store.setSearch(QStringLiteral("a"));
    store.setFilter(XeloProductFilter::installed);
    store.editPreferences([](auto& preferences) { preferences.productNews = true; });
    store.setSheet(CorvexaSheet::account());
    const auto productsBefore = store.products();

    // The load waits on its snapshot request, which is then failed with the chosen error. The
    // error's description always becomes the notice.
    TaskProbe<void> load([&] { return store.load(); });
    const auto error = expired ? XeloWebsiteError(XeloWebsiteError::Case::signInRequired)
                               : XeloWebsiteError::server(QStringLiteral("Server is down."));
    harness.service->snapshotCalls.last()->fail(error);

    // Signing out clears the products, account, selection and sheet. Page, search, filter and
    // preferences survive in every row.
    QCOMPARE(store.notification(), error.description());
    QCOMPARE(store.isSignedIn(), !signedOut);
    QCOMPARE(store.products().isEmpty(), signedOut);
    QCOMPARE(store.account() == CorvexaAccount(), signedOut);
    QCOMPARE(store.selectedProductID().isEmpty(), signedOut);
    QCOMPARE(store.sheet().has_value(), !signedOut);
    if (!signedOut)
        QCOMPARE(store.products(), productsBefore);
    QCOMPARE(store.page(), CorvexaPage::news);
    QCOMPARE(store.search(), QStringLiteral("a"));
    QCOMPARE(store.filter(), XeloProductFilter::installed);
    QVERIFY(store.preferences().productNews);
}

// editPreferences writes the defaults once, straight away, as a QByteArray that
// CorvexaPreferences::decoded reads back to the same value. makeStore then reopens a store over
// the same defaults.
void StoreStateTest::preferencesAreSavedAtOnceAndReadBack() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    harness.store->editPreferences([](auto& preferences) {
        preferences.backgroundDownloads = false;
        preferences.formats = {XeloPluginFormat::vst3};
    });
    QCOMPARE(harness.defaults->writes, 1);
    const auto stored = harness.defaults->values.value(kKey);
    QCOMPARE(stored.typeId(), QMetaType::QByteArray);
    const auto decoded = CorvexaPreferences::decoded(stored.toByteArray());
    QVERIFY(decoded);
    QCOMPARE(*decoded, harness.store->preferences());

    const auto reopened = harness.makeStore(true);
    QVERIFY(!reopened->preferences().backgroundDownloads);
    QCOMPARE(reopened->preferences().formats, XeloPluginFormats{XeloPluginFormat::vst3});
}

// The rows hold, in turn: a string instead of bytes, a record without launchAtLogin, an unknown
// format, bytes that are not JSON, and a number.
void StoreStateTest::unreadableStoredPreferencesGiveTheDefaults_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("text, not data")
        << QVariant(QStringLiteral(R"({"updateNotifications":false,"backgroundDownloads":false,)"
                                   R"("productNews":true,"launchAtLogin":true,"formats":[]})"));
    QTest::newRow("one key missing") << QVariant(QByteArray(
        R"({"updateNotifications":false,"backgroundDownloads":false,"productNews":true,"formats":[]})"));
    QTest::newRow("unknown format") << QVariant(
        QByteArray(R"({"updateNotifications":false,"backgroundDownloads":false,"productNews":true,)"
                   R"("launchAtLogin":true,"formats":["CLAP"]})"));
    QTest::newRow("not JSON") << QVariant(QByteArray("\xff\xfe garbage"));
    QTest::newRow("a number") << QVariant(42);
}

// Each unreadable value gives the default preferences, and the stored value is left exactly as it
// was rather than being overwritten.
void StoreStateTest::unreadableStoredPreferencesGiveTheDefaults() {
    QFETCH(QVariant, stored);
    StoreHarness harness;
    harness.defaults->values.insert(kKey, stored);
    const auto store = harness.makeStore(false);
    QCOMPARE(store->preferences(), CorvexaPreferences());
    QCOMPARE(harness.defaults->values.value(kKey), stored);
}

QTEST_MAIN(StoreStateTest)
#include "tst_store_state.moc"
