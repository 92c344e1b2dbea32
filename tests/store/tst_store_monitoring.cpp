/*
 * Tests the store's background update loop with a harness whose clock, service and notifier let
 * each test advance time and answer every pending call by hand. MonitoredStore loads a signed-in
 * store, then starts monitorUpdates under a cancel source. nextTurn advances one turn and returns
 * the fetch that turn made, so a test can answer it with a snapshot or an error. The cases cover
 * when a turn skips its fetch, which products count as newly published, how the announced product
 * and the background download are chosen, when a system notification is posted, and how sign-out
 * or an expired session stops the account's work.
 */
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "website/XeloWebsiteError.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
// Interval between update checks. nextTurn passes exactly this much time, so each call covers one
// turn; 299 seconds alone never brings a fetch.
constexpr auto kTurn = 300s;

// Builds a fake product with an optional installed version and a latest version. downloadable sets
// downloadAvailable; an update without it can still be announced but is passed over by the
// background download.
CorvexaProduct product(const QString& id, std::optional<QString> installed, const QString& latest,
                       bool downloadable = true) {
    auto item = fakeProduct(id, std::move(installed), latest);
    item.downloadAvailable = downloadable;
    return item;
}

// A signed-in website store over `products` whose update loop runs until the fixture ends.
struct MonitoredStore {
    // The load makes the first snapshot call, answered at once from immediateSnapshot, so a fresh
    // fixture already shows one entry in snapshotCalls. Answering the restore call with true
    // leaves the store signed in. The immediate snapshot is then cleared so every later fetch
    // stays pending until a test answers it, and the loop starts only after the load.
    explicit MonitoredStore(QList<CorvexaProduct> products) {
        harness.service->immediateSnapshot = fakeSnapshot(std::move(products));
        TaskProbe<void> load([&] { return harness.store->load(); });
        harness.service->restoreCalls.last()->succeed(true);
        harness.service->immediateSnapshot.reset();
        loop = std::make_unique<TaskProbe<void>>(
            [this] { return harness.store->monitorUpdates(monitoring.token()); });
    }
    // Cancelling here ends the loop before any member is destroyed; members then go in reverse
    // order: loop, monitoring, harness.
    ~MonitoredStore() { monitoring.cancel(); }

    // Lets one turn come due and returns its fetch, if it made one.
    std::shared_ptr<FakeCall<CorvexaSnapshot>> nextTurn() {
        // Counting calls first makes a skipped turn, whether signed out or busy, return nullptr
        // instead of the previous fetch.
        const auto before = harness.service->snapshotCalls.size();
        harness.pass(kTurn, 1s);
        return harness.service->snapshotCalls.size() > before
                   ? harness.service->snapshotCalls.last()
                   : nullptr;
    }

    StoreHarness harness;
    CancelSource monitoring;
    // Held by pointer so it is created only after the load, and so a test that rebuilds the store
    // can start a new loop.
    std::unique_ptr<TaskProbe<void>> loop;
};
} // namespace

class StoreMonitoringTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void demoStoreDoesNotMonitor();
    void cancelledLoopEndsWithoutFetching();
    void checksEvery300SecondsAndSkipsWhileSignedOutOrBusy();
    void newlyPublishedProducts_data();
    void newlyPublishedProducts();
    void announcesTheFirstAndDownloadsTheFirstDownloadable();
    void downloadStartedDuringTheCheckStaysTheUsers();
    void systemNotificationNeedsIdentityAuthorizationAndTheSameAccount_data();
    void systemNotificationNeedsIdentityAuthorizationAndTheSameAccount();
    void failedChecksStayQuietUnlessTheSessionExpired();
    void signOutEndsTheAccountsChecksAndDownloads();
    void repeatedProductIdsDoNotBreakTheCheck();
    void requestSystemNotificationsAnswers_data();
    void requestSystemNotificationsAnswers();
};

// A demo store's loop, given a default token, finishes at once without scheduling a sleep or
// fetching anything.
void StoreMonitoringTest::demoStoreDoesNotMonitor() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    TaskProbe<void> loop([&] { return harness.store->monitorUpdates({}); });
    QVERIFY(loop.finished());
    QCOMPARE(harness.clock->pendingSleeps(), 0);
    QVERIFY(harness.service->snapshotCalls.isEmpty());
}

void StoreMonitoringTest::cancelledLoopEndsWithoutFetching() {
    MonitoredStore monitored(
        {product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1"))});
    // One second short of a turn, so the cancel interrupts the pending sleep. The extra 10 seconds
    // show no fetch follows, and the single recorded call is the load's.
    monitored.harness.pass(299s, 1s);
    monitored.monitoring.cancel();
    QVERIFY(monitored.loop->finished());
    monitored.harness.pass(10s, 1s);
    QCOMPARE(monitored.harness.service->snapshotCalls.size(), 1);
}

void StoreMonitoringTest::checksEvery300SecondsAndSkipsWhileSignedOutOrBusy() {
    MonitoredStore monitored(
        {product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    auto& harness = monitored.harness;
    // The only call so far is the load's; one more second completes the first turn and adds its
    // fetch.
    harness.pass(299s, 1s);
    QCOMPARE(harness.service->snapshotCalls.size(), 1);
    harness.pass(1s, 1s);
    QCOMPARE(harness.service->snapshotCalls.size(), 2);
    harness.service->snapshotCalls.last()->succeed(
        fakeSnapshot({product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))}));

    // While a download runs the turn is skipped; after the download is cancelled, the next turn
    // fetches again.
    harness.store->startDownload();
    QVERIFY(!monitored.nextTurn());
    harness.store->cancelDownload();
    const auto fetch = monitored.nextTurn();
    QVERIFY(fetch);
    fetch->succeed(fakeSnapshot({}));

    // runPendingTasks issues the sign-out call so it can be answered. After that the turn fetches
    // nothing, yet the loop keeps running instead of finishing.
    harness.store->signOut();
    runPendingTasks();
    harness.service->signOutCalls.last()->succeed();
    QVERIFY(!monitored.nextTurn());
    QVERIFY(!monitored.loop->finished());
}

// Each row gives the latest version the store knew (null when the product was absent), the
// installed version (null when not installed) and the version the next fetch reports. published
// says whether that fetch counts as a new update that is announced, posted and downloaded.
void StoreMonitoringTest::newlyPublishedProducts_data() {
    QTest::addColumn<QString>("known");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("published");
    QTest::newRow("newer than installed") << "1.0"
                                          << "1.0"
                                          << "1.1" << true;
    // Versions compare by their numeric parts: as text 1.10 would sort before 1.9, yet it counts
    // as newer here.
    QTest::newRow("1.10 after 1.9") << "1.9"
                                    << "1.9"
                                    << "1.10" << true;
    QTest::newRow("not installed") << "1.0" << QString() << "1.1" << false;
    // A latest version that falls back to equal the installed one is no update, even though it
    // differs from the known version.
    QTest::newRow("back to the installed version") << "1.1"
                                                   << "1.0"
                                                   << "1.0" << false;
    QTest::newRow("update already known") << "1.1"
                                          << "1.0"
                                          << "1.1" << false;
    // A product first seen in this fetch is not announced, even with its latest version above the
    // installed one.
    QTest::newRow("product new to the store") << QString() << "1.0"
                                              << "1.1" << false;
}

void StoreMonitoringTest::newlyPublishedProducts() {
    QFETCH(QString, known);
    QFETCH(QString, installed);
    QFETCH(QString, latest);
    QFETCH(bool, published);
    // A null QString in the column stands for no installed version.
    const auto installedVersion = installed.isNull() ? std::nullopt : std::optional(installed);
    // 'other' is identical in both snapshots, so the store holds two products in every row,
    // including the row where p is new.
    QList<CorvexaProduct> before{
        product(QStringLiteral("other"), QStringLiteral("1"), QStringLiteral("1"))};
    if (!known.isNull())
        before << product(QStringLiteral("p"), installedVersion, known);
    MonitoredStore monitored(before);
    auto& harness = monitored.harness;
    // Clears any notice left from loading, so a notification seen later can only come from this
    // turn.
    harness.store->dismissNotification();
    monitored.nextTurn()->succeed(
        fakeSnapshot({before[0], product(QStringLiteral("p"), installedVersion, latest)}));
    QCOMPARE(harness.store->products().size(), 2);
    // Runs the work the turn queued, such as the download request, before the checks.
    runPendingTasks();
    if (published) {
        // The notice capitalizes the id, so p becomes P.
        QCOMPARE(harness.store->notification(),
                 QStringLiteral("P ") + latest + QStringLiteral(" is available."));
        QCOMPARE(harness.notifier->posted.size(), 1);
        QCOMPARE(harness.service->downloadCalls.size(), 1);
        // The background download also selects the product it downloads.
        QCOMPARE(harness.store->selectedProductID(), QStringLiteral("p"));
    } else {
        QVERIFY(!harness.store->notification());
        QVERIFY(harness.notifier->posted.isEmpty());
        QVERIFY(harness.service->downloadCalls.isEmpty());
    }
}

void StoreMonitoringTest::announcesTheFirstAndDownloadsTheFirstDownloadable() {
    MonitoredStore monitored(
        {product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1")),
         product(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("1"))});
    auto& harness = monitored.harness;
    auto& store = *harness.store;
    // Sets a page and a sheet so the checks below show that the background download keeps the page
    // but closes the sheet.
    store.navigate(CorvexaPage::news);
    store.setSheet(CorvexaSheet::article(QStringLiteral("s")));
    // a comes first but is not downloadable, so it is announced while the download goes to b, the
    // first downloadable update.
    monitored.nextTurn()->succeed(
        fakeSnapshot({product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"), false),
                      product(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("3"))}));
    // Only the first update is announced, in the store and in the single system notification,
    // whose id joins the product id and version as update-a-2.
    QCOMPARE(store.notification(), QStringLiteral("A 2 is available."));
    QCOMPARE(harness.notifier->posted,
             QList<SystemNotification>({{QStringLiteral("update-a-2"), QStringLiteral("Corvexa"),
                                         QStringLiteral("A 2 is ready to download.")}}));
    QCOMPARE(store.page(), CorvexaPage::news);
    QVERIFY(!store.sheet());
    QCOMPARE(store.selectedProductID(), QStringLiteral("b"));
    // The phase already reads downloading here; the download request reaches the service only
    // after runPendingTasks.
    QCOMPARE(store.installPhase(), XeloInstallPhase::downloading());
    runPendingTasks();
    QCOMPARE(harness.service->downloadCalls.size(), 1);
    QCOMPARE(harness.service->downloadCalls.last()->product.id, QStringLiteral("b"));

    // Background downloads off: the announcement alone.
    store.cancelDownload();
    store.editPreferences([](auto& preferences) { preferences.backgroundDownloads = false; });
    // b moves from 3 to 4, so it counts as new again, while a stays at the already known 2; b is
    // therefore the one announced.
    monitored.nextTurn()->succeed(
        fakeSnapshot({product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"), false),
                      product(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("4"))}));
    QCOMPARE(store.notification(), QStringLiteral("B 4 is available."));
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
}

void StoreMonitoringTest::downloadStartedDuringTheCheckStaysTheUsers() {
    // A download the user started while the check waited used to be cancelled by the
    // background download, with a false "finish or cancel" notice.
    MonitoredStore monitored(
        {product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1")),
         product(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"))});
    auto& harness = monitored.harness;
    auto& store = *harness.store;
    // The fetch is taken before the user acts, so it stays pending while the user's download
    // starts.
    const auto fetch = monitored.nextTurn();
    // products()[1] is b, whose installed 1 is behind its latest 2.
    store.prepareUpdate(store.products()[1]);
    store.startDownload();
    runPendingTasks();
    const auto usersDownload = harness.service->downloadCalls.last();
    fetch->succeed(
        fakeSnapshot({product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2")),
                      product(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"))}));
    // The check finds a's update but leaves the user's download of b alone: no cancel, no second
    // download call, b stays selected and downloading, and a is still announced.
    runPendingTasks();
    QVERIFY(!usersDownload->isCancelled());
    QCOMPARE(harness.service->downloadCalls.size(), 1);
    QCOMPARE(store.selectedProductID(), QStringLiteral("b"));
    QCOMPARE(store.installPhase(), XeloInstallPhase::downloading());
    QCOMPARE(store.notification(), QStringLiteral("A 2 is available."));
}

// queries counts authorization status checks and posted counts system notifications. Without a
// bundle identifier no check is made; a sign-out while the check is pending drops the post even
// when authorization succeeds.
void StoreMonitoringTest::systemNotificationNeedsIdentityAuthorizationAndTheSameAccount_data() {
    QTest::addColumn<bool>("identified");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<bool>("signOutWhileAsking");
    QTest::addColumn<int>("queries");
    QTest::addColumn<int>("posted");
    QTest::newRow("all given") << true << true << false << 1 << 1;
    QTest::newRow("no bundle identifier") << false << true << false << 0 << 0;
    QTest::newRow("not authorized") << true << false << false << 1 << 0;
    QTest::newRow("signed out while asking") << true << true << true << 1 << 0;
}

void StoreMonitoringTest::systemNotificationNeedsIdentityAuthorizationAndTheSameAccount() {
    QFETCH(bool, identified);
    QFETCH(bool, authorized);
    QFETCH(bool, signOutWhileAsking);
    QFETCH(int, queries);
    QFETCH(int, posted);
    const auto before = product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1"));
    MonitoredStore monitored({before});
    auto& harness = monitored.harness;
    // Rebuilds the store without a bundle identifier, loads it again and restarts the loop on the
    // same cancel source, so the turn below runs against the new store.
    if (!identified) {
        harness.bundleIdentifier.reset();
        harness.store = harness.makeStore(true);
        harness.service->immediateSnapshot = fakeSnapshot({before});
        TaskProbe<void> load([&] { return harness.store->load(); });
        monitored.loop = std::make_unique<TaskProbe<void>>(
            [&] { return harness.store->monitorUpdates(monitored.monitoring.token()); });
        harness.service->immediateSnapshot.reset();
    }
    // Clears the notifier's authorized value so the status query is left pending for the test to
    // answer below.
    harness.notifier->authorized.reset();
    monitored.nextTurn()->succeed(
        fakeSnapshot({product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))}));
    // The in-app notice appears in every row; only the system notification depends on identity,
    // authorization and the account.
    QCOMPARE(harness.store->notification(), QStringLiteral("A 2 is available."));
    QCOMPARE(harness.notifier->statusQueries.size(), queries);
    if (signOutWhileAsking)
        harness.store->signOut();
    // The no-identifier row made no query, so there is nothing to answer.
    if (queries > 0)
        harness.notifier->statusQueries.last()->succeed(authorized);
    QCOMPARE(harness.notifier->posted.size(), posted);
}

// A turn that came due while the backend signed out applied the leaving account's products
// and started a background download that outlived the sign-out.
void StoreMonitoringTest::signOutEndsTheAccountsChecksAndDownloads() {
    MonitoredStore monitored(
        {product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1")),
         product(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"))});
    auto& harness = monitored.harness;
    auto& store = *harness.store;
    // The sign-out call goes out but stays unanswered, and the pending sign-out already stops
    // turns from fetching.
    store.signOut();
    runPendingTasks();
    QCOMPARE(harness.service->signOutCalls.size(), 1);
    QVERIFY(!monitored.nextTurn());

    // The shell still shows until the backend answers: a download started from it meanwhile.
    store.prepareUpdate(store.products()[1]);
    store.startDownload();
    runPendingTasks();
    QCOMPARE(harness.service->downloadCalls.size(), 1);
    const auto download = harness.service->downloadCalls.last();
    // Once the backend confirms, the download started in between is cancelled and the account's
    // state is cleared: phase idle, progress zero, no products.
    harness.service->signOutCalls.last()->succeed();
    runPendingTasks();
    QVERIFY(download->isCancelled());
    QVERIFY(!store.isSignedIn());
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QCOMPARE(store.downloadProgress(), 0.0);
    QVERIFY(store.products().isEmpty());

    // Signed in again, the checks resume.
    harness.service->immediateSnapshot = fakeSnapshot({});
    TaskProbe<void> load([&] { return store.load(); });
    harness.service->restoreCalls.last()->succeed(true);
    harness.service->immediateSnapshot.reset();
    QVERIFY(store.isSignedIn());
    QVERIFY(monitored.nextTurn());
}

void StoreMonitoringTest::failedChecksStayQuietUnlessTheSessionExpired() {
    MonitoredStore monitored(
        {product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1"))});
    auto& harness = monitored.harness;
    // A server error leaves no notice and keeps the session.
    monitored.nextTurn()->fail(XeloWebsiteError::server(QStringLiteral("Maintenance.")));
    QVERIFY(!harness.store->notification());
    QVERIFY(harness.store->isSignedIn());
    // signInRequired instead signs the store out, clears its products and shows the expiry notice,
    // while the loop keeps running.
    monitored.nextTurn()->fail(XeloWebsiteError(XeloWebsiteError::Case::signInRequired));
    QCOMPARE(harness.store->notification(),
             QStringLiteral("Your connection expired. Please sign in again."));
    QVERIFY(!harness.store->isSignedIn());
    QVERIFY(harness.store->products().isEmpty());
    QVERIFY(!monitored.loop->finished());
}

void StoreMonitoringTest::repeatedProductIdsDoNotBreakTheCheck() {
    // Ids from outside may repeat; the first entry of an id is the one the store knows.
    MonitoredStore monitored(
        {product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("1")),
         product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    auto& harness = monitored.harness;
    // The first known a had latest 1, so moving to 2 announces a once with one system
    // notification. Both entries count as updates, since each has installed 1 below latest 2, and
    // queuedProducts stays empty.
    monitored.nextTurn()->succeed(
        fakeSnapshot({product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2")),
                      product(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))}));
    QCOMPARE(harness.store->products().size(), 2);
    QCOMPARE(harness.store->notification(), QStringLiteral("A 2 is available."));
    QCOMPARE(harness.notifier->posted.size(), 1);
    QCOMPARE(harness.store->updateCount(), 2);
    QCOMPARE(harness.store->queuedProducts().size(), 0);
}

// answer is 1 for granted, 0 for refused and -1 for a failed request; on failure the error's
// message becomes the notice.
void StoreMonitoringTest::requestSystemNotificationsAnswers_data() {
    QTest::addColumn<bool>("identified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("notice");
    // Without a bundle identifier no request is made, and the notice asks to run the app instead.
    QTest::newRow("no bundle identifier")
        << false << 0 << QStringLiteral("Run the macOS app to enable system notifications.");
    QTest::newRow("granted") << true << 1 << QStringLiteral("System update notifications enabled.");
    QTest::newRow("refused") << true << 0
                             << QStringLiteral(
                                    "Notifications can be enabled in macOS System Settings.");
    QTest::newRow("failed") << true << -1
                            << QStringLiteral("The desktop session bus is not available.");
}

void StoreMonitoringTest::requestSystemNotificationsAnswers() {
    QFETCH(bool, identified);
    QFETCH(int, answer);
    QFETCH(QString, notice);
    // The default harness has a bundle identifier; the unidentified row rebuilds the store without
    // one.
    StoreHarness harness;
    if (!identified) {
        harness.bundleIdentifier.reset();
        harness.store = harness.makeStore(false);
    }
    harness.store->requestSystemNotifications();
    runPendingTasks();
    QCOMPARE(harness.notifier->authorizationRequests.size(), identified ? 1 : 0);
    if (identified) {
        // No notice is shown while the request is still pending.
        QVERIFY(!harness.store->notification());
        const auto request = harness.notifier->authorizationRequests.last();
        if (answer < 0)
            request->fail(
                NotificationError(QStringLiteral("The desktop session bus is not available.")));
        else
            request->succeed(answer == 1);
    }
    QCOMPARE(harness.store->notification(), notice);
}

QTEST_MAIN(StoreMonitoringTest)
#include "tst_store_monitoring.moc"
