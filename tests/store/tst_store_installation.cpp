/*
 * Checks the store's download and install state machine with a fake backend and a virtual clock.
 * The demo runs are timed by harness.pass(), while the website runs are moved by hand through the
 * fake service's recorded calls (downloadCalls, pauseCalls, prepareCalls, snapshotCalls), each of
 * which a test completes with progress, succeed or fail. The helpers sign a website store in over
 * a given product list and start a download. Tests also cover stale results: late progress,
 * restarts, selections that changed, sign-out during a call, and reports from another thread.
 * runPendingTasks() is needed wherever a store coroutine must reach the service, or a queued
 * report must land, before the next check.
 */
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "store/DemoCorvexaService.h"
#include "website/XeloWebsiteError.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

namespace {
// Shared by every test where prepareUpdate is refused because a different product is still
// downloading.
const QString kBusyNotice = QStringLiteral("Finish or cancel the current download first.");

// A website store signed in over `products`, the first one selected.
void signIn(StoreHarness& harness, QList<CorvexaProduct> products) {
    // Setting immediateSnapshot first lets load() finish inside the probe. It is reset afterwards,
    // so later snapshot requests stay pending in snapshotCalls until a test completes them.
    harness.service->immediateSnapshot = fakeSnapshot(std::move(products));
    TaskProbe<void> load([&] { return harness.store->load(); });
    // The restore call is completed with true only if load asked for one, which leaves the store
    // signed in.
    if (!harness.service->restoreCalls.isEmpty())
        harness.service->restoreCalls.last()->succeed(true);
    harness.service->immediateSnapshot.reset();
}

CorvexaProduct websiteProduct(const QString& id, const QString& installed, const QString& latest) {
    return fakeProduct(id, installed, latest);
}

// Starts a website download of the selected product and returns the backend's call.
std::shared_ptr<FakeCorvexaService::InstallerCall> startWebsiteDownload(StoreHarness& harness) {
    // The store reaches the service from a task, so the call appears only after pending tasks run.
    // The result is null when the store refused to start, and callers that dereference it rely on
    // a call having been made.
    harness.store->startDownload();
    runPendingTasks();
    return harness.service->downloadCalls.isEmpty() ? nullptr
                                                    : harness.service->downloadCalls.last();
}
} // namespace

class StoreInstallationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void prepareUpdateFollowsTheCard_data();
    void prepareUpdateFollowsTheCard();
    void prepareUpdateOutlivesTheViewThatAsked();
    void updateAllTakesTheFirstUpdate();
    void startDownloadRefusals_data();
    void startDownloadRefusals();
    void demoDownloadStepsThroughVerificationToReady_data();
    void demoDownloadStepsThroughVerificationToReady();
    void pausedDemoDownloadHoldsItsProgress();
    void cancelledDemoDownloadStaysIdle();
    void restartedDownloadEndsTheFirstSilently();
    void websiteDownloadAppliesProgressThenReady();
    void lateProgressReportCannotReopenVerification();
    void progressFromAnotherThreadLandsBeforeTheResult();
    void websiteDownloadFailureMarksTheCard();
    void expiredSessionDuringDownloadSignsOut();
    void pauseCallsReachTheBackendInOrder();
    void togglePauseOnlyWhileDownloading();
    void finishedDownloadIsKeptForItsVersionOnly();
    void demoInstallCompletes();
    void websiteLaunchNeedsTheLatestDownload();
    void websiteLaunchHandsTheFileToTheWorkspace_data();
    void websiteLaunchHandsTheFileToTheWorkspace();
    void installCancelledBySignOutEndsSilently();
    void checkInstallationComparesVersionsAsText_data();
    void checkInstallationComparesVersionsAsText();
    void checkInstallationDropsResultForAnotherSelection();
    void checkInstallationNeverJudgesAnotherProduct();
    void checkInstallationFailureIsReported();
};

void StoreInstallationTest::prepareUpdateFollowsTheCard_data() {
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("target");
    QTest::addColumn<XeloInstallPhase>("phase");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("sheetOpen");
    // Rows use the demo catalogue order: index 0 is magnatrel (selected at start, and the one
    // startDownload picks when busy), index 2 is glowmere (installed, so its card opens ready at
    // full progress) and index 3 is bramblekit (not installed, so idle). A refusal keeps the old
    // selection and the open sheet. A card for the product already downloading shows no notice but
    // also leaves the sheet open.
    QTest::newRow("demo, installed product") << true << false << 2 << XeloInstallPhase::ready()
                                             << 1.0 << "glowmere" << QString() << false;
    QTest::newRow("demo, product not installed") << true << false << 3 << XeloInstallPhase::idle()
                                                 << 0.0 << "bramblekit" << QString() << false;
    QTest::newRow("demo, busy with another product")
        << true << true << 2 << XeloInstallPhase::downloading() << 0.0 << "magnatrel" << kBusyNotice
        << true;
    QTest::newRow("demo, busy with this product")
        << true << true << 0 << XeloInstallPhase::downloading() << 0.0 << "magnatrel" << QString()
        << true;
    QTest::newRow("website, installed product")
        << false << false << 1 << XeloInstallPhase::idle() << 0.0 << "b" << QString() << false;
    QTest::newRow("website, busy with another product")
        << false << true << 1 << XeloInstallPhase::downloading() << 0.0 << "a" << kBusyNotice
        << true;
}

void StoreInstallationTest::prepareUpdateFollowsTheCard() {
    QFETCH(bool, demo);
    QFETCH(bool, busy);
    QFETCH(int, target);
    QFETCH(XeloInstallPhase, phase);
    QFETCH(double, progress);
    QFETCH(QString, selected);
    QFETCH(QString, notice);
    QFETCH(bool, sheetOpen);
    StoreHarness harness(demo ? CorvexaIntegrationMode::demo : CorvexaIntegrationMode::website,
                         true);
    if (!demo)
        signIn(harness,
               {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2")),
                websiteProduct(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"))});
    auto& store = *harness.store;
    if (busy)
        store.startDownload();
    // The account sheet is opened after any download starts, so sheetOpen shows whether
    // prepareUpdate closed it.
    store.setSheet(CorvexaSheet::account());
    store.prepareUpdate(store.products()[target]);
    QCOMPARE(store.page(), CorvexaPage::updates);
    QCOMPARE(store.installPhase(), phase);
    QCOMPARE(store.downloadProgress(), progress);
    QCOMPARE(store.selectedProductID(), selected);
    QCOMPARE(store.notification().value_or(QString()), notice);
    QCOMPARE(store.sheet().has_value(), sheetOpen);
    QVERIFY(!store.isPaused());
}

// A button hands over a product its own page holds; the page switch deletes that page, and the
// store used to go on reading the freed product.
void StoreInstallationTest::prepareUpdateOutlivesTheViewThatAsked() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    store.startDownload();
    QCOMPARE(store.installPhase(), XeloInstallPhase::downloading());
    store.navigate(CorvexaPage::news);
    auto heldByThePage = std::make_unique<CorvexaProduct>(store.products()[1]);
    // Overwriting the held product when the page changes makes a late read visible. If the store
    // read its argument after switching pages, it would find products()[0], the product already
    // downloading, and show no busy notice. The busy notice therefore shows that the store judged
    // products()[1], which it was given before the switch.
    QObject::connect(&store, &CorvexaStore::pageChanged, &store,
                     [&] { *heldByThePage = store.products()[0]; });
    store.prepareUpdate(*heldByThePage);
    QCOMPARE(store.page(), CorvexaPage::updates);
    QCOMPARE(store.notification().value_or(QString()), kBusyNotice);
    QCOMPARE(store.selectedProductID(), store.products()[0].id);
}

void StoreInstallationTest::updateAllTakesTheFirstUpdate() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    // Bramblekit is selected first, so choosing magnatrel shows that updateAll looks for the first
    // product with an update rather than keeping the selection.
    store.prepareUpdate(store.products()[3]);
    store.updateAll();
    QCOMPARE(store.selectedProductID(), QStringLiteral("magnatrel"));

    StoreHarness upToDate;
    signIn(upToDate,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("2"))});
    upToDate.store->navigate(CorvexaPage::news);
    // With no product behind its latest version, updateAll only posts a notice and does not leave
    // the news page.
    upToDate.store->updateAll();
    QCOMPARE(upToDate.store->notification(), QStringLiteral("All your products are up to date."));
    QCOMPARE(upToDate.store->page(), CorvexaPage::news);
}

void StoreInstallationTest::startDownloadRefusals_data() {
    QTest::addColumn<bool>("published");
    QTest::addColumn<XeloPluginFormats>("preferred");
    QTest::addColumn<QString>("notice");
    const XeloPluginFormats all = allPluginFormats();
    QTest::newRow("not published")
        << false << all << QStringLiteral("The installer has not been published yet.");
    QTest::newRow("no preferred format")
        << true << XeloPluginFormats{}
        << QStringLiteral("Choose at least one supported plugin format.");
    QTest::newRow("only a format the product lacks")
        << true << XeloPluginFormats{XeloPluginFormat::aax}
        << QStringLiteral("Choose at least one supported plugin format.");
}

void StoreInstallationTest::startDownloadRefusals() {
    QFETCH(bool, published);
    QFETCH(XeloPluginFormats, preferred);
    QFETCH(QString, notice);
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    auto product = store.products()[0];
    product.downloadAvailable = published;
    // The product offers only vst3 and audioUnits, so a preference of just aax has no overlap and
    // is refused in the same way as an empty preference.
    product.supportedFormats = {XeloPluginFormat::vst3, XeloPluginFormat::audioUnits};
    harness.service->immediateSnapshot = fakeSnapshot({product});
    // The probe reloads the demo store over the edited snapshot so the unpublished or narrowed
    // product becomes products()[0].
    TaskProbe<void> load([&] { return store.load(); });
    store.editPreferences([&](auto& preferences) { preferences.formats = preferred; });
    store.prepareUpdate(store.products()[0]);
    store.startDownload();
    QCOMPARE(store.notification(), notice);
    // The refusal leaves the ready phase that prepareUpdate set for this product.
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
}

void StoreInstallationTest::demoDownloadStepsThroughVerificationToReady_data() {
    QTest::addColumn<bool>("notify");
    QTest::newRow("update notifications on") << true;
    QTest::newRow("update notifications off") << false;
}

void StoreInstallationTest::demoDownloadStepsThroughVerificationToReady() {
    QFETCH(bool, notify);
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    store.editPreferences([&](auto& preferences) { preferences.updateNotifications = notify; });
    store.prepareUpdate(store.products()[3]);
    QSignalSpy progress(&store, &CorvexaStore::downloadProgressChanged);
    store.startDownload();
    QCOMPARE(store.installPhase(), XeloInstallPhase::downloading());
    QCOMPARE(store.downloadProgress(), 0.0);
    // The spy is cleared after the start so the count below includes only the 24 step signals.
    progress.clear();

    // Step timing: 64ms shows nothing, the first step lands at 65ms, 22 more steps reach 1495ms,
    // and the 24th step at 1560ms moves the card to verifying. Verification then lasts 450ms
    // (449ms plus 1ms).
    harness.pass(64ms, 1ms);
    QCOMPARE(store.downloadProgress(), 0.0);
    harness.pass(1ms, 1ms);
    QCOMPARE(store.downloadProgress(), 1.0 / 24);
    harness.pass(65ms * 22, 1ms);
    QCOMPARE(store.downloadProgress(), 23.0 / 24);
    QCOMPARE(store.installPhase(), XeloInstallPhase::downloading());
    harness.pass(65ms, 1ms);
    QCOMPARE(store.downloadProgress(), 1.0);
    QCOMPARE(store.installPhase(), XeloInstallPhase::verifying());
    QCOMPARE(progress.count(), 24);
    harness.pass(449ms, 1ms);
    QCOMPARE(store.installPhase(), XeloInstallPhase::verifying());
    harness.pass(1ms, 1ms);
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
    QCOMPARE(store.notification().has_value(), notify);
    if (notify)
        QCOMPARE(store.notification(), QStringLiteral("Bramblekit is ready to install."));
    // The demo download runs on the clock alone and makes no download call on the service.
    QVERIFY(harness.service->downloadCalls.isEmpty());
}

void StoreInstallationTest::pausedDemoDownloadHoldsItsProgress() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    store.startDownload();
    // 300ms covers four whole steps (260ms), and the fifth is 40ms along.
    harness.pass(300ms, 1ms);
    QCOMPARE(store.downloadProgress(), 4.0 / 24);
    // The step under way still lands; the pause holds the bar from the next boundary on.
    store.togglePause();
    QVERIFY(store.isPaused());
    // 25ms more completes the fifth step at 325ms, even though the pause came first.
    harness.pass(25ms, 1ms);
    QCOMPARE(store.downloadProgress(), 5.0 / 24);
    harness.pass(1s, 1ms);
    QCOMPARE(store.downloadProgress(), 5.0 / 24);
    store.togglePause();
    QVERIFY(!store.isPaused());
    // After resuming, no step lands within 64ms. The sixth step has landed by 165ms after the
    // resume.
    harness.pass(64ms, 1ms);
    QCOMPARE(store.downloadProgress(), 5.0 / 24);
    harness.pass(101ms, 1ms);
    QCOMPARE(store.downloadProgress(), 6.0 / 24);
}

void StoreInstallationTest::cancelledDemoDownloadStaysIdle() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    store.startDownload();
    harness.pass(200ms);
    store.cancelDownload();
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QCOMPARE(store.downloadProgress(), 0.0);
    harness.pass(5s);
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QCOMPARE(store.downloadProgress(), 0.0);
    QVERIFY(!store.notification());
    // No sleep is left pending, so cancelling ends the clock wait instead of letting it run out.
    QCOMPARE(harness.clock->pendingSleeps(), 0);
}

void StoreInstallationTest::restartedDownloadEndsTheFirstSilently() {
    StoreHarness harness;
    signIn(harness,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    auto& store = *harness.store;
    const auto first = startWebsiteDownload(harness);
    const auto second = startWebsiteDownload(harness);
    QVERIFY(first->isCancelled());
    // Progress from the superseded call is ignored, and the cancellation posts no notice.
    first->progress(0.9);
    QCOMPARE(store.downloadProgress(), 0.0);
    QVERIFY(!store.notification());
    second->succeed(
        XeloInstallerDestination::localFile(QUrl::fromLocalFile(QStringLiteral("/tmp/x.pkg"))));
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
}

void StoreInstallationTest::websiteDownloadAppliesProgressThenReady() {
    StoreHarness harness;
    auto product = websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"));
    product.supportedFormats = {XeloPluginFormat::vst3};
    signIn(harness, {product});
    auto& store = *harness.store;
    // An empty preference does not block a website download. The call still carries the product's
    // own vst3 list.
    store.editPreferences([](auto& preferences) { preferences.formats = {}; });
    const auto call = startWebsiteDownload(harness);
    QVERIFY(call);
    QCOMPARE(call->formats, XeloPluginFormats{XeloPluginFormat::vst3});
    QCOMPARE(call->product, product);
    call->progress(0.25);
    QCOMPARE(store.downloadProgress(), 0.25);
    QCOMPARE(store.installPhase(), XeloInstallPhase::downloading());
    // A report of 1.0 alone moves the card to verifying before any result arrives.
    call->progress(1.0);
    QCOMPARE(store.installPhase(), XeloInstallPhase::verifying());
    call->succeed(
        XeloInstallerDestination::localFile(QUrl::fromLocalFile(QStringLiteral("/tmp/a.pkg"))));
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
    QCOMPARE(store.notification(), QStringLiteral("A is ready to install."));
}

void StoreInstallationTest::lateProgressReportCannotReopenVerification() {
    // A report that trailed the result used to send a finished card back to verifying.
    StoreHarness harness;
    signIn(harness,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    const auto call = startWebsiteDownload(harness);
    call->succeed(
        XeloInstallerDestination::localFile(QUrl::fromLocalFile(QStringLiteral("/tmp/a.pkg"))));
    QCOMPARE(harness.store->installPhase(), XeloInstallPhase::ready());
    // The late report may be queued, so pending tasks are run before checking that the phase
    // stayed ready.
    call->progress(1.0);
    runPendingTasks();
    QCOMPARE(harness.store->installPhase(), XeloInstallPhase::ready());
}

void StoreInstallationTest::progressFromAnotherThreadLandsBeforeTheResult() {
    StoreHarness harness;
    signIn(harness,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    const auto call = startWebsiteDownload(harness);
    // Only the progress callback is copied into the thread, which reports 0.5 and then 1.0 while
    // the main thread waits.
    auto* reporter = QThread::create([progress = call->progress] {
        progress(0.5);
        progress(1.0);
    });
    reporter->start();
    QVERIFY(reporter->wait(5000));
    delete reporter;
    // Reports from the other thread are not applied yet; they wait for the main thread.
    QCOMPARE(harness.store->downloadProgress(), 0.0);
    QSignalSpy phases(harness.store.get(), &CorvexaStore::installPhaseChanged);
    call->succeed(
        XeloInstallerDestination::localFile(QUrl::fromLocalFile(QStringLiteral("/tmp/a.pkg"))));
    QCOMPARE(harness.store->downloadProgress(), 1.0);
    // succeed applies the queued reports before the result, so the phase changes twice: the 1.0
    // report gives verifying, and the result gives ready.
    QCOMPARE(phases.count(), 2);
    QCOMPARE(harness.store->installPhase(), XeloInstallPhase::ready());
    runPendingTasks();
    QCOMPARE(harness.store->installPhase(), XeloInstallPhase::ready());
}

void StoreInstallationTest::websiteDownloadFailureMarksTheCard() {
    StoreHarness harness;
    signIn(harness,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    const auto call = startWebsiteDownload(harness);
    call->fail(XeloWebsiteError(XeloWebsiteError::Case::integrity));
    const auto text = XeloWebsiteError(XeloWebsiteError::Case::integrity).description();
    // An integrity failure marks the card with the error's own description, posts the same text as
    // a notice and keeps the session.
    QCOMPARE(harness.store->installPhase(), XeloInstallPhase::failed(text));
    QCOMPARE(harness.store->notification(), text);
    QVERIFY(harness.store->isSignedIn());
}

void StoreInstallationTest::expiredSessionDuringDownloadSignsOut() {
    StoreHarness harness;
    signIn(harness,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    const auto call = startWebsiteDownload(harness);
    call->progress(0.5);
    // signInRequired instead ends the session and resets the card and its progress, including the
    // 0.5 already reported.
    call->fail(XeloWebsiteError(XeloWebsiteError::Case::signInRequired));
    QVERIFY(!harness.store->isSignedIn());
    QCOMPARE(harness.store->installPhase(), XeloInstallPhase::idle());
    QCOMPARE(harness.store->downloadProgress(), 0.0);
    QCOMPARE(harness.store->notification(),
             QStringLiteral("Your connection expired. Please sign in again."));
}

void StoreInstallationTest::pauseCallsReachTheBackendInOrder() {
    StoreHarness harness;
    signIn(harness,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    // Pause calls now stay open until the test completes them, so their ordering can be observed.
    harness.service->pausesEndAtOnce = false;
    startWebsiteDownload(harness);
    auto& store = *harness.store;
    store.togglePause();
    store.togglePause();
    store.togglePause();
    QVERIFY(store.isPaused());
    runPendingTasks();
    // A resume waits until the pause before it has reached the backend and returned.
    QCOMPARE(harness.service->pauseCalls.size(), 1);
    QList<bool> sent;
    while (sent.size() < 3) {
        QCOMPARE(harness.service->pauseCalls.size(), sent.size() + 1);
        const auto call = harness.service->pauseCalls.last();
        sent << call->paused;
        call->succeed();
    }
    QCOMPARE(sent, (QList<bool>{true, false, true}));
}

void StoreInstallationTest::togglePauseOnlyWhileDownloading() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    store.togglePause();
    QVERIFY(!store.isPaused());
    store.startDownload();
    // 24 × 65ms is the whole download, so the card is verifying when the second toggle comes.
    harness.pass(65ms * 24);
    QCOMPARE(store.installPhase(), XeloInstallPhase::verifying());
    store.togglePause();
    QVERIFY(!store.isPaused());
    runPendingTasks();
    // Toggling outside the downloading phase changes nothing and sends no pause call.
    QVERIFY(harness.service->pauseCalls.isEmpty());
}

void StoreInstallationTest::finishedDownloadIsKeptForItsVersionOnly() {
    StoreHarness harness;
    auto product = websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"));
    signIn(harness, {product});
    auto& store = *harness.store;
    startWebsiteDownload(harness)->succeed(XeloInstallerDestination::localFile(QUrl()));
    store.setSheet(CorvexaSheet::product(QStringLiteral("a")));
    // The finished installer belongs to version 2, so preparing the same product again opens it as
    // ready and closes the product sheet.
    store.prepareUpdate(product);
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
    QVERIFY(!store.sheet());

    product.latestVersion = QStringLiteral("3");
    // A newer latest version no longer matches the finished download, so the card starts idle
    // again.
    store.prepareUpdate(product);
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
}

void StoreInstallationTest::demoInstallCompletes() {
    auto clock = std::make_shared<VirtualClock>();
    StoreHarness harness(
        std::make_shared<DemoCorvexaService>(CorvexaProduct::demoProducts(), clock), true);
    // The harness is given the same clock the demo service was built on before the store is made,
    // so pass() moves the demo timers.
    harness.clock = clock;
    harness.store = harness.makeStore(true);
    auto& store = *harness.store;
    // Glowmere's card opens ready, so launchInstaller can start at once.
    store.prepareUpdate(store.products()[2]);
    store.launchInstaller();
    QCOMPARE(store.installPhase(), XeloInstallPhase::installing());
    harness.pass(599ms, 1ms);
    QCOMPARE(store.installPhase(), XeloInstallPhase::installing());
    harness.pass(1ms, 1ms);
    QCOMPARE(store.installPhase(), XeloInstallPhase::complete());
    QCOMPARE(store.notification(), QStringLiteral("Glowmere \u00B7 demo installation complete."));
    // The demo install records the new version on the product, which leaves one update (down from
    // two).
    QCOMPARE(store.products()[2].installedVersion, QStringLiteral("1.1"));
    QCOMPARE(store.updateCount(), 1);

    store.editPreferences([](auto& preferences) { preferences.formats = {}; });
    store.prepareUpdate(store.products()[0]);
    store.launchInstaller();
    // An install with no formats is refused with its own wording, different from the download
    // refusal, and the card stays ready.
    QCOMPARE(store.notification(), QStringLiteral("Choose at least one plugin format."));
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
}

void StoreInstallationTest::websiteLaunchNeedsTheLatestDownload() {
    StoreHarness harness;
    auto product = websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"));
    signIn(harness, {product});
    auto& store = *harness.store;
    startWebsiteDownload(harness)->succeed(XeloInstallerDestination::localFile(QUrl()));
    product.latestVersion = QStringLiteral("3");
    // Reloading over a product whose latest version is now 3 makes the kept download stale.
    harness.service->immediateSnapshot = fakeSnapshot({product});
    TaskProbe<void> reload([&] { return store.load(); });
    store.launchInstaller();
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QCOMPARE(store.notification(),
             QStringLiteral("Download the latest installer before continuing."));
    runPendingTasks();
    // The refusal happens before any installer preparation reaches the service.
    QVERIFY(harness.service->prepareCalls.isEmpty());
}

void StoreInstallationTest::websiteLaunchHandsTheFileToTheWorkspace_data() {
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("openerInstalled");
    QTest::addColumn<XeloInstallPhase>("phase");
    QTest::newRow("opened") << true << true << XeloInstallPhase::handedOff();
    QTest::newRow("refused") << false << true
                             << XeloInstallPhase::failed(
                                    QStringLiteral("The installer could not be opened."));
    QTest::newRow("no opener on the computer")
        << false << false
        << XeloInstallPhase::failed(QStringLiteral(
               "Corvexa found no program to open files. Install xdg-utils, then try again."));
}

void StoreInstallationTest::websiteLaunchHandsTheFileToTheWorkspace() {
    QFETCH(bool, opens);
    QFETCH(bool, openerInstalled);
    QFETCH(XeloInstallPhase, phase);
    StoreHarness harness;
    harness.workspace->opens = opens;
    harness.workspace->openerInstalled = openerInstalled;
    signIn(harness,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    auto& store = *harness.store;
    startWebsiteDownload(harness)->succeed(XeloInstallerDestination::localFile(QUrl()));
    // The ready notice is dismissed first, so the final check shows that the launch adds no notice
    // of its own, whatever the outcome.
    store.dismissNotification();
    store.launchInstaller();
    QCOMPARE(store.installPhase(), XeloInstallPhase::installing());
    runPendingTasks();
    const auto file = QUrl::fromLocalFile(QStringLiteral("/tmp/Installers/a.pkg"));
    // Only the path from the prepare call is given to the workspace. Its result, or whether an
    // opener exists, decides between handedOff and the two failure texts.
    harness.service->prepareCalls.last()->succeed(XeloInstallerDestination::localFile(file));
    QCOMPARE(harness.workspace->opened, QList<QUrl>{file});
    QCOMPARE(store.installPhase(), phase);
    QVERIFY(!store.notification());
}

void StoreInstallationTest::installCancelledBySignOutEndsSilently() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    store.launchInstaller();
    runPendingTasks();
    const auto call = harness.service->prepareCalls.last();
    store.signOut();
    // Sign-out cancels the pending prepare call, returns the card to ready and posts nothing.
    QVERIFY(call->isCancelled());
    QCOMPARE(store.installPhase(), XeloInstallPhase::ready());
    QVERIFY(!store.notification());
}

void StoreInstallationTest::checkInstallationComparesVersionsAsText_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("complete");
    QTest::newRow("same version") << "1.1"
                                  << "1.1" << true;
    // Versions are compared as strings, so "1.10" does not match "1.1", even though the product
    // list still takes the installed version from the snapshot.
    QTest::newRow("numerically equal text differs") << "1.10"
                                                    << "1.1" << false;
    QTest::newRow("not installed") << QString() << "1.1" << false;
}

void StoreInstallationTest::checkInstallationComparesVersionsAsText() {
    QFETCH(QString, installed);
    QFETCH(QString, latest);
    QFETCH(bool, complete);
    StoreHarness harness;
    signIn(harness, {websiteProduct(QStringLiteral("a"), QStringLiteral("1.0"), latest)});
    auto& store = *harness.store;
    store.checkInstallation();
    runPendingTasks();
    // The new snapshot reports the installed version, or none when the row has a null string.
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot(
        {fakeProduct(QStringLiteral("a"),
                     installed.isNull() ? std::nullopt : std::optional(installed), latest)}));
    QCOMPARE(store.products()[0].installedVersion.value_or(QString()), installed);
    if (complete) {
        QCOMPARE(store.installPhase(), XeloInstallPhase::complete());
        QCOMPARE(store.notification(), QStringLiteral("A is installed."));
    } else {
        QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
        QCOMPARE(store.notification(),
                 QStringLiteral("Finish the installer, then check again. Installation is "
                                "verified using its macOS receipt."));
    }
}

void StoreInstallationTest::checkInstallationDropsResultForAnotherSelection() {
    StoreHarness harness;
    const auto a = websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"));
    const auto b = websiteProduct(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"));
    signIn(harness, {a, b});
    auto& store = *harness.store;
    store.checkInstallation();
    runPendingTasks();
    // Selecting b before the result arrives makes the whole snapshot dropped: a keeps version 1
    // even though the reply says 2.
    store.prepareUpdate(b);
    auto installed = a;
    installed.installedVersion = QStringLiteral("2");
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot({installed, b}));
    QCOMPARE(store.products()[0].installedVersion, QStringLiteral("1"));
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QVERIFY(!store.notification());
}

void StoreInstallationTest::checkInstallationNeverJudgesAnotherProduct() {
    // The checked product left the list; the first product, installed and current, used to
    // be declared installed in its place.
    StoreHarness harness;
    const auto a = websiteProduct(QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("2"));
    const auto b = websiteProduct(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"));
    signIn(harness, {a, b});
    auto& store = *harness.store;
    store.prepareUpdate(b);
    store.checkInstallation();
    runPendingTasks();
    // With b gone, the selection falls back to a. a is installed and current, but the check was
    // for b, so the card stays idle and only the hint is shown.
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot({a}));
    QCOMPARE(store.selectedProductID(), QStringLiteral("a"));
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QCOMPARE(store.notification(), QStringLiteral("Finish the installer, then check again. "
                                                  "Installation is verified using its macOS "
                                                  "receipt."));
}

void StoreInstallationTest::checkInstallationFailureIsReported() {
    StoreHarness harness;
    signIn(harness,
           {websiteProduct(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"))});
    auto& store = *harness.store;
    store.checkInstallation();
    store.checkInstallation();
    runPendingTasks();
    // Two checks in a row each reach the backend. Entries 1 and 2 are the checks, after the entry
    // from the sign-in load.
    QCOMPARE(harness.service->snapshotCalls.size(), 3);
    harness.service->snapshotCalls[1]->fail(XeloWebsiteError::status(502));
    QCOMPARE(store.notification(),
             QStringLiteral("The website returned an error (502). Please try again."));
    store.signOut();
    // A failure that arrives after sign-out is not reported.
    harness.service->snapshotCalls[2]->fail(XeloWebsiteError::status(503));
    QVERIFY(!store.notification());
}

QTEST_MAIN(StoreInstallationTest)
#include "tst_store_installation.moc"
