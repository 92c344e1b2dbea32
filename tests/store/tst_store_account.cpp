/*
 * Tests how the store's account flow (load, connect and sign-out) drives the StoreHarness fake
 * service. Each service call is recorded and stays pending until a test succeeds or fails it, so a
 * test sets the exact order in which backend replies arrive. signInThroughLoad signs in by
 * restoring a saved session with a snapshot served at once; signInThroughConnect signs in
 * interactively and then answers the snapshot. Many tests settle a reply after its account has
 * ended and check that nothing changes. After connect or signOut, runPendingTasks must run before
 * their service calls can be read.
 */
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "store/DemoCorvexaService.h"
#include "website/XeloWebsiteError.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
// Each product is built by fakeProduct with "1.0" for both of its version arguments.
QList<CorvexaProduct> products(const QStringList& ids) {
    QList<CorvexaProduct> list;
    for (const auto& id : ids)
        list << fakeProduct(id, QStringLiteral("1.0"), QStringLiteral("1.0"));
    return list;
}

// A single news story, used to tell a snapshot that brings news from one that keeps the old news.
QList<XeloNewsArticle> oneStory() {
    return {XeloNewsArticle{QStringLiteral("s1"),
                            QStringLiteral("NEWS"),
                            QStringLiteral("T"),
                            QStringLiteral("S"),
                            {},
                            XeloPluginArtwork::generic,
                            {},
                            {}}};
}

// With immediateSnapshot set, the snapshot is answered without a pending call, so the load is done
// once the restore succeeds. Resetting it afterwards makes later snapshot requests wait for a test
// again.
void signInThroughLoad(StoreHarness& harness, const CorvexaSnapshot& snapshot) {
    harness.service->immediateSnapshot = snapshot;
    TaskProbe<void> load([&] { return harness.store->load(); });
    harness.service->restoreCalls.last()->succeed(true);
    harness.service->immediateSnapshot.reset();
}

// The account in the sign-in reply is empty; the tests show the signed-in account comes from the
// snapshot instead.
void signInThroughConnect(StoreHarness& harness, const CorvexaSnapshot& snapshot) {
    harness.store->connect();
    runPendingTasks();
    harness.service->signInCalls.last()->succeed(CorvexaAccount{});
    harness.service->snapshotCalls.last()->succeed(snapshot);
}
} // namespace

class StoreAccountTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadInDemoModeWhileSignedOutAsksNothing();
    void loadWithoutSavedSignInStaysOnTheWelcomePage();
    void loadRestoresAndAppliesTheSnapshot();
    void loadDropsResultsOfAnEndedAccount();
    void snapshotsKeepOrReplaceNewsAndSelection();
    void connectStartsOneSignInAndWelcomesTheUser();
    void connectFailureIsReportedAndEndsConnecting();
    void signOutDuringSignInDropsItsResult();
    void cancelledSignInSaysSo();
    void signOutInDemoModeKeepsTheSamples();
    void signOutInWebsiteModeEmptiesListsWhenTheBackendReturns();
    void failedBackendSignOutStillSignsOut();
    void demoSignOutAndSignInAgain();
    void secondSignOutJoinsThePendingOne();
    void lateSignOutLeavesTheNextAccountAlone_data();
    void lateSignOutLeavesTheNextAccountAlone();
};

void StoreAccountTest::loadInDemoModeWhileSignedOutAsksNothing() {
    // In demo mode while signed out, load finishes at once and asks the service for neither a
    // restore nor a snapshot.
    StoreHarness harness(CorvexaIntegrationMode::demo, false);
    TaskProbe<void> load([&] { return harness.store->load(); });
    QVERIFY(load.finished());
    QVERIFY(harness.service->restoreCalls.isEmpty() && harness.service->snapshotCalls.isEmpty());
    QVERIFY(!harness.store->isSignedIn());
}

void StoreAccountTest::loadWithoutSavedSignInStaysOnTheWelcomePage() {
    StoreHarness harness;
    TaskProbe<void> load([&] { return harness.store->load(); });
    // No saved session: load ends without a snapshot request and posts no notice.
    harness.service->restoreCalls.last()->succeed(false);
    QVERIFY(load.finished());
    QVERIFY(harness.service->snapshotCalls.isEmpty());
    QVERIFY(!harness.store->isSignedIn());
    QVERIFY(!harness.store->notification());
}

void StoreAccountTest::loadRestoresAndAppliesTheSnapshot() {
    StoreHarness harness;
    auto& store = *harness.store;
    TaskProbe<void> load([&] { return store.load(); });
    harness.service->restoreCalls.last()->succeed(true);
    // A successful restore alone does not sign in; only the snapshot that follows does, and it
    // also selects its first product and shows the overview.
    QVERIFY(!store.isSignedIn());
    harness.service->snapshotCalls.last()->succeed(
        fakeSnapshot(products({QStringLiteral("a"), QStringLiteral("b")}), oneStory()));
    QVERIFY(load.finished() && !load.failed());
    QVERIFY(store.isSignedIn());
    QCOMPARE(store.account().name, QStringLiteral("Mira Holt"));
    QCOMPARE(store.products().size(), 2);
    QCOMPARE(store.news().size(), 1);
    QCOMPARE(store.selectedProductID(), QStringLiteral("a"));
    QCOMPARE(store.page(), CorvexaPage::overview);
    QVERIFY(!store.notification());

    // Already signed in: straight to the snapshot.
    TaskProbe<void> reload([&] { return store.load(); });
    QCOMPARE(harness.service->restoreCalls.size(), 1);
    QCOMPARE(harness.service->snapshotCalls.size(), 2);
}

void StoreAccountTest::loadDropsResultsOfAnEndedAccount() {
    StoreHarness harness(CorvexaIntegrationMode::website, true);
    auto& store = *harness.store;
    TaskProbe<void> late([&] { return store.load(); });
    TaskProbe<void> failing([&] { return store.load(); });
    // Two loads are pending when the account ends. Neither the late success nor the signInRequired
    // failure may refill products, post a notice or restore an account.
    store.signOut();
    harness.service->snapshotCalls[0]->succeed(fakeSnapshot(products({QStringLiteral("a")})));
    harness.service->snapshotCalls[1]->fail(
        XeloWebsiteError(XeloWebsiteError::Case::signInRequired));
    QVERIFY(late.finished() && failing.finished());
    QVERIFY(store.products().isEmpty());
    QVERIFY(!store.notification());
    QCOMPARE(store.account(), CorvexaAccount());
}

void StoreAccountTest::snapshotsKeepOrReplaceNewsAndSelection() {
    StoreHarness harness;
    auto& store = *harness.store;
    signInThroughLoad(
        harness, fakeSnapshot(products({QStringLiteral("a"), QStringLiteral("b")}), oneStory()));
    // Preparing b selects it. The next snapshot still contains b, so the selection stays on b even
    // though c comes first.
    store.prepareUpdate(store.products()[1]);

    // This snapshot carries no news argument, so the store keeps the earlier single story.
    harness.service->immediateSnapshot =
        fakeSnapshot(products({QStringLiteral("c"), QStringLiteral("b")}));
    TaskProbe<void> withoutNews([&] { return store.load(); });
    QCOMPARE(store.news().size(), 1);
    QCOMPARE(store.selectedProductID(), QStringLiteral("b"));

    // {{}} passes an empty news list, which replaces the news. b is gone, so the selection falls
    // back to the first product, c.
    harness.service->immediateSnapshot = fakeSnapshot(products({QStringLiteral("c")}), {{}});
    TaskProbe<void> emptyNews([&] { return store.load(); });
    QVERIFY(store.news().isEmpty());
    QCOMPARE(store.selectedProductID(), QStringLiteral("c"));

    harness.service->immediateSnapshot = fakeSnapshot({});
    TaskProbe<void> noProducts([&] { return store.load(); });
    // With no products the selection is empty.
    QCOMPARE(store.selectedProductID(), QString());
}

void StoreAccountTest::connectStartsOneSignInAndWelcomesTheUser() {
    StoreHarness harness;
    auto& store = *harness.store;
    // Starts on settings to show that completing a sign-in returns to the overview.
    store.navigate(CorvexaPage::settings);
    store.connect();
    // A second connect while connecting must not start a second sign-in.
    store.connect();
    QVERIFY(store.isConnecting());
    runPendingTasks();
    QCOMPARE(harness.service->signInCalls.size(), 1);

    // The name in the sign-in reply is ignored, and the store stays connecting until the snapshot
    // arrives. The welcome notice then uses the first name of the snapshot's account.
    harness.service->signInCalls.last()->succeed(CorvexaAccount{QStringLiteral("Ignored"), {}});
    QVERIFY(store.isConnecting());
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot(products({QStringLiteral("a")})));
    QVERIFY(store.isSignedIn());
    QVERIFY(!store.isConnecting());
    QCOMPARE(store.page(), CorvexaPage::overview);
    QCOMPARE(store.account().name, QStringLiteral("Mira Holt"));
    QCOMPARE(store.notification(), QStringLiteral("Welcome back, Mira. Your studio is synced."));
}

void StoreAccountTest::connectFailureIsReportedAndEndsConnecting() {
    StoreHarness harness;
    auto& store = *harness.store;
    store.connect();
    runPendingTasks();
    // A cancelled sign-in posts "Sign-in cancelled.", ends connecting and never requests a
    // snapshot.
    harness.service->signInCalls.last()->fail(XeloWebsiteError(XeloWebsiteError::Case::cancelled));
    QVERIFY(!store.isConnecting());
    QVERIFY(!store.isSignedIn());
    QCOMPARE(store.notification(), QStringLiteral("Sign-in cancelled."));
    QVERIFY(harness.service->snapshotCalls.isEmpty());

    // A new attempt may start once the first ended.
    store.connect();
    runPendingTasks();
    QCOMPARE(harness.service->signInCalls.size(), 2);
}

void StoreAccountTest::signOutDuringSignInDropsItsResult() {
    StoreHarness harness;
    auto& store = *harness.store;
    store.connect();
    runPendingTasks();
    const auto signIn = harness.service->signInCalls.last();
    // Signing out during a sign-in cancels that call and ends connecting at once. The sign-out
    // reply then leaves the user signed out with no notice and no snapshot request.
    store.signOut();
    QVERIFY(!store.isConnecting());
    QVERIFY(signIn->isCancelled());
    runPendingTasks();
    harness.service->signOutCalls.last()->succeed();
    QVERIFY(!store.isSignedIn());
    QVERIFY(!store.notification());
    QVERIFY(harness.service->snapshotCalls.isEmpty());
}

void StoreAccountTest::cancelledSignInSaysSo() {
    // Starting a download cancels the held sign-in while the account stays the same.
    StoreHarness harness;
    auto& store = *harness.store;
    signInThroughLoad(harness, fakeSnapshot(products({QStringLiteral("a")})));
    store.connect();
    runPendingTasks();
    store.startDownload();
    // The notice is the generic cancellation text, not the "Sign-in cancelled." that a failed
    // connect posts.
    QCOMPARE(store.notification(), QStringLiteral("The operation was cancelled."));
    QVERIFY(!store.isConnecting());
    QCOMPARE(store.installPhase(), XeloInstallPhase::downloading());
}

void StoreAccountTest::signOutInDemoModeKeepsTheSamples() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    store.setSheet(CorvexaSheet::product(QStringLiteral("qx12")));
    store.showNotice(QStringLiteral("hello"));
    store.setSearch(QStringLiteral("tape"));
    store.setFilter(XeloProductFilter::updates);
    store.prepareUpdate(store.products()[3]);
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());

    // In demo mode the sheet and notice clear at once, while the user stays signed in until the
    // backend's sign-out returns. Afterwards search and filter reset, but the demo samples,
    // account, selection and page remain.
    store.signOut();
    QVERIFY(!store.sheet() && !store.notification());
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
    QCOMPARE(store.downloadProgress(), 1.0);
    QVERIFY(store.isSignedIn());
    runPendingTasks();
    harness.service->signOutCalls.last()->succeed();
    QVERIFY(!store.isSignedIn());
    QCOMPARE(store.search(), QString());
    QCOMPARE(store.filter(), XeloProductFilter::all);
    QCOMPARE(store.products().size(), 4);
    QCOMPARE(store.news().size(), 3);
    QCOMPARE(store.account(), CorvexaAccount::demo);
    QCOMPARE(store.selectedProductID(), QStringLiteral("bramblekit"));
    QCOMPARE(store.page(), CorvexaPage::updates);
}

void StoreAccountTest::signOutInWebsiteModeEmptiesListsWhenTheBackendReturns() {
    StoreHarness harness;
    auto& store = *harness.store;
    signInThroughLoad(harness, fakeSnapshot(products({QStringLiteral("a")}), oneStory()));
    // In website mode the lists stay until the backend returns and are emptied only then. The
    // account's name is kept, and the install phase and progress return to idle and 0.
    store.signOut();
    runPendingTasks();
    QCOMPARE(store.products().size(), 1);
    QCOMPARE(store.news().size(), 1);
    harness.service->signOutCalls.last()->succeed();
    QVERIFY(store.products().isEmpty() && store.news().isEmpty());
    QCOMPARE(store.account().name, QStringLiteral("Mira Holt"));
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QCOMPARE(store.downloadProgress(), 0.0);
}

void StoreAccountTest::failedBackendSignOutStillSignsOut() {
    StoreHarness harness;
    auto& store = *harness.store;
    signInThroughLoad(harness, fakeSnapshot(products({QStringLiteral("a")})));
    store.signOut();
    runPendingTasks();
    // A failed backend sign-out still signs out locally and shows the server's message as the
    // notice.
    harness.service->signOutCalls.last()->fail(
        XeloWebsiteError::server(QStringLiteral("Logout failed.")));
    QVERIFY(!store.isSignedIn());
    QCOMPARE(store.notification(), QStringLiteral("Logout failed."));
}

void StoreAccountTest::demoSignOutAndSignInAgain() {
    auto clock = std::make_shared<VirtualClock>();
    auto demo = std::make_shared<DemoCorvexaService>(CorvexaProduct::demoProducts(), clock);
    StoreHarness harness(demo, true);
    harness.clock = clock;
    // The clock is assigned before makeStore rebuilds the store, so harness.pass can advance the
    // clock that the demo service waits on.
    harness.store = harness.makeStore(true);
    auto& store = *harness.store;

    store.signOut();
    runPendingTasks();
    QVERIFY(!store.isSignedIn());
    store.connect();
    harness.pass(499ms);
    QVERIFY(!store.isSignedIn());
    // Sign-in completes at exactly 500 ms because the demo snapshot answers without a wait; the
    // three sample stories come back with it.
    harness.pass(1ms);
    QVERIFY(store.isSignedIn());
    QVERIFY(!store.isConnecting());
    QCOMPARE(store.notification(), QStringLiteral("Welcome back, Orsel. Your studio is synced."));
    QCOMPARE(store.news().size(), 3);
}

// A double click started two sign-outs: the second one's end signed out the user who had signed
// in again after the first.
void StoreAccountTest::secondSignOutJoinsThePendingOne() {
    StoreHarness harness;
    auto& store = *harness.store;
    signInThroughLoad(harness, fakeSnapshot(products({QStringLiteral("a")})));
    store.signOut();
    // Both calls share one backend sign-out: a single call is recorded.
    store.signOut();
    runPendingTasks();
    QCOMPARE(harness.service->signOutCalls.size(), 1);
    harness.service->signOutCalls.first()->succeed();
    QVERIFY(!store.isSignedIn());

    signInThroughConnect(harness, fakeSnapshot(products({QStringLiteral("b")})));
    // Settling any sign-out call still open after the new sign-in must leave the new account and
    // its products in place.
    for (const auto& call : harness.service->signOutCalls)
        if (!call->isDone())
            call->succeed();
    QVERIFY(store.isSignedIn());
    QCOMPARE(store.products(), products({QStringLiteral("b")}));

    // The next sign-out is a sign-out of its own.
    store.signOut();
    runPendingTasks();
    QCOMPARE(harness.service->signOutCalls.size(), 2);
}

void StoreAccountTest::lateSignOutLeavesTheNextAccountAlone_data() {
    QTest::addColumn<bool>("backendFails");
    QTest::addColumn<bool>("nextAccountSignsOut");
    QTest::newRow("late sign-out returns") << false << false;
    QTest::newRow("late sign-out fails") << true << false;
    // The rows cover a late success, a late failure, and a late reply that arrives after the new
    // account has started its own sign-out.
    QTest::newRow("next account signs out before it returns") << false << true;
}

// While a sign-out waited for the backend, the website refused the account (a forced sign-out)
// and the user signed in again: the late end signed the new account out.
void StoreAccountTest::lateSignOutLeavesTheNextAccountAlone() {
    QFETCH(bool, backendFails);
    QFETCH(bool, nextAccountSignsOut);
    StoreHarness harness;
    auto& store = *harness.store;
    signInThroughLoad(harness, fakeSnapshot(products({QStringLiteral("a")})));
    store.signOut();
    runPendingTasks();
    const auto late = harness.service->signOutCalls.last();
    // A signInRequired failure on this snapshot signs the user out at once while the first
    // sign-out call, late, is still pending.
    TaskProbe<void> refused([&] { return store.load(); });
    harness.service->snapshotCalls.last()->fail(
        XeloWebsiteError(XeloWebsiteError::Case::signInRequired));
    QVERIFY(!store.isSignedIn());

    signInThroughConnect(harness, fakeSnapshot(products({QStringLiteral("b")})));
    store.setSearch(QStringLiteral("kept"));
    if (nextAccountSignsOut) {
        store.signOut();
        runPendingTasks();
        QCOMPARE(harness.service->signOutCalls.size(), 2);
    }
    // The notice is recorded now so the check below shows that the late reply posts nothing, not
    // even "Logout failed." when it fails.
    const auto notice = store.notification();
    if (backendFails)
        late->fail(XeloWebsiteError::server(QStringLiteral("Logout failed.")));
    else
        late->succeed();
    QVERIFY(store.isSignedIn());
    QCOMPARE(store.products(), products({QStringLiteral("b")}));
    QCOMPARE(store.search(), QStringLiteral("kept"));
    QCOMPARE(store.notification(), notice);

    // The new account's own sign-out still completes normally after the late reply was ignored.
    if (nextAccountSignsOut) {
        harness.service->signOutCalls.last()->succeed();
        QVERIFY(!store.isSignedIn());
        QVERIFY(store.products().isEmpty());
    }
}

QTEST_MAIN(StoreAccountTest)
#include "tst_store_account.moc"
