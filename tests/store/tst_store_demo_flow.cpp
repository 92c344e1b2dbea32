/*
 * Runs the demo backend through one user's whole session on the harness's virtual clock: start-up,
 * browsing, a download that is paused, cancelled and restarted, an install, preferences, signing
 * out and back in, and opening the account page. Each harness.pass() call moves the clock, so
 * timed steps land only when the test advances it. Every later step relies on the state the
 * earlier ones left, so the order of the steps cannot change.
 */
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "store/CorvexaRuntime.h"

#include <QTest>

using namespace std::chrono_literals;

// The whole user flow of the demo backend, headless, on a virtual clock.
class StoreDemoFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wholeDemoFlow();
};

void StoreDemoFlowTest::wholeDemoFlow() {
    StoreHarness harness;
    AppInfo info;
    info.arguments = {QStringLiteral("CorvexaDesktop"), QStringLiteral("--demo")};
    // The "--demo" argument alone puts makeStore in demo mode, which is already signed in before
    // anything loads.
    const auto storeOwner = CorvexaRuntime::makeStore(info, harness.defaults, harness.platform());
    auto& store = *storeOwner;
    QCOMPARE(store.integrationMode(), CorvexaIntegrationMode::demo);
    QVERIFY(store.isSignedIn());

    // TaskProbe drives the coroutine, and finished() checks that load and the start of update
    // monitoring both complete without the clock moving.
    TaskProbe<void> startUp([&]() -> QCoro::Task<void> {
        co_await store.load();
        co_await store.monitorUpdates({});
    });
    QVERIFY(startUp.finished());
    QCOMPARE(store.news().size(), 3);

    // Browse.
    store.setFilter(XeloProductFilter::updates);
    QCOMPARE(store.filteredProducts().size(), 2);
    store.setSearch(QStringLiteral("TAPE"));
    QCOMPARE(store.filteredProducts().size(), 1);
    store.setSheet(CorvexaSheet::product(QStringLiteral("bramblekit")));

    // Download with a pause, a cancel and a second start.
    const auto bramblekit = *store.product(QStringLiteral("bramblekit"));
    store.prepareUpdate(bramblekit);
    QCOMPARE(store.page(), CorvexaPage::updates);
    QVERIFY(!store.sheet());
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    store.startDownload();
    // The demo download takes 24 steps of 65ms each, so 650ms is exactly 10 steps, giving 10/24.
    harness.pass(650ms);
    QCOMPARE(store.downloadProgress(), 10.0 / 24);
    store.togglePause();
    harness.pass(2s);
    // The step under way when the pause came still lands.
    QCOMPARE(store.downloadProgress(), 11.0 / 24);
    QVERIFY(store.isPaused());
    store.cancelDownload();
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    store.startDownload();
    // 2010ms is 24 × 65ms = 1560ms of download plus 450ms of verification, which ends exactly at
    // ready.
    harness.pass(2010ms);
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
    QCOMPARE(store.notification(), QStringLiteral("Bramblekit is ready to install."));

    // Install.
    store.launchInstaller();
    harness.pass(600ms);
    QCOMPARE(store.installPhase(), XeloInstallPhase::complete());
    QCOMPARE(store.notification(), QStringLiteral("Bramblekit \u00B7 demo installation complete."));
    QCOMPARE(store.product(QStringLiteral("bramblekit"))->installedVersion, QStringLiteral("1.0"));
    // The completion notice clears itself within these 4s without being dismissed.
    harness.pass(4s);
    QVERIFY(!store.notification());

    // Preferences survive into the next store.
    store.editPreferences([](auto& preferences) { preferences.productNews = true; });
    // A second store built from the same defaults already sees the new preference, so
    // editPreferences persisted it.
    QVERIFY(CorvexaRuntime::makeStore(info, harness.defaults, harness.platform())
                ->preferences()
                .productNews);

    // Sign out and in again; the demo backend remembers the installation.
    store.signOut();
    harness.pass(5ms);
    QVERIFY(!store.isSignedIn());
    // Signing out also clears the search text set while browsing.
    QCOMPARE(store.search(), QString());
    store.connect();
    harness.pass(500ms);
    QVERIFY(store.isSignedIn());
    QCOMPARE(store.notification(), QStringLiteral("Welcome back, Orsel. Your studio is synced."));
    QVERIFY(store.product(QStringLiteral("bramblekit"))->isInstalled());
    QCOMPARE(store.updateCount(), 2);

    store.openWebsiteAccount();
    QCOMPARE(harness.workspace->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://www.quandrel.example/account"))});
}

QTEST_MAIN(StoreDemoFlowTest)
#include "tst_store_demo_flow.moc"
