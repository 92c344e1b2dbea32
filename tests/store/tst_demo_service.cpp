/*
 * Tests DemoCorvexaService on a VirtualClock, so a timed wait ends only when a test advances the
 * clock. init gives each test a fresh clock and a service seeded with the demo catalogue.
 * TaskProbe starts each coroutine at once and reports whether it finished, failed or was
 * cancelled. That lets a test see a task still pending, advance by the exact delay, and then read
 * the value. MinimalService overrides only the four pure operations, so protocolDefaults can check
 * what the CorvexaServicing base supplies for the rest.
 */
#include "TaskProbe.h"
#include "core/VirtualClock.h"
#include "store/DemoCorvexaService.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
// A backend that states only the four operations without defaults.
class MinimalService final : public CorvexaServicing {
public:
    int prepareCalls = 0;
    QCoro::Task<CorvexaAccount> signIn(CancelToken) override { co_return CorvexaAccount{}; }
    QCoro::Task<CorvexaSnapshot> fetchSnapshot(CancelToken) override { co_return {}; }
    QCoro::Task<XeloInstallerDestination> prepareInstaller(CorvexaProduct, XeloPluginFormats,
                                                           CancelToken) override {
        // Counts calls so that protocolDefaults can see the base class's downloadInstaller
        // delegate to prepareInstaller.
        ++prepareCalls;
        co_return XeloInstallerDestination::localFile(QUrl::fromLocalFile("/tmp/x.pkg"));
    }
    QCoro::Task<void> signOut() override { co_return; }
};
} // namespace

class DemoServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void signInWaitsHalfASecond();
    void signInCancelledDuringWaitFails();
    void snapshotHasNoNewsAndKeepsOrder();
    void emptyFormatsFailAtOnce();
    void prepareMarksTheArgumentsVersionInstalled_data();
    void prepareMarksTheArgumentsVersionInstalled();
    void prepareCancelledLeavesProductsUnchanged();
    void downloadBehavesLikePrepareWithoutProgress();
    void protocolDefaults();

private:
    std::shared_ptr<VirtualClock> m_clock;
    std::unique_ptr<DemoCorvexaService> m_service;
};

void DemoServiceTest::init() {
    m_clock = std::make_shared<VirtualClock>();
    // Recreated before every test, so installed versions changed by one prepare do not carry over
    // into the next test's catalogue checks.
    m_service = std::make_unique<DemoCorvexaService>(CorvexaProduct::demoProducts(), m_clock);
}

void DemoServiceTest::signInWaitsHalfASecond() {
    TaskProbe<CorvexaAccount> probe([&] { return m_service->signIn({}); });
    // Advancing 499 ms and then 1 ms pins the sign-in delay at exactly half a second.
    m_clock->advance(499ms);
    QVERIFY(!probe.finished());
    m_clock->advance(1ms);
    QCOMPARE(probe.value(), CorvexaAccount::demo);
}

void DemoServiceTest::signInCancelledDuringWaitFails() {
    CancelSource source;
    TaskProbe<CorvexaAccount> probe([&] { return m_service->signIn(source.token()); });
    // Cancels partway through the 500 ms wait; the probe must report cancellation at once, with no
    // further clock advance.
    m_clock->advance(200ms);
    source.cancel();
    QVERIFY(probe.cancelled());
}

void DemoServiceTest::snapshotHasNoNewsAndKeepsOrder() {
    TaskProbe<CorvexaSnapshot> probe([&] { return m_service->fetchSnapshot({}); });
    QVERIFY(probe.finished());
    QVERIFY(!probe.value().news);
    QCOMPARE(probe.value().products, CorvexaProduct::demoProducts());
    QCOMPARE(probe.value().account, CorvexaAccount::demo);
}

void DemoServiceTest::emptyFormatsFailAtOnce() {
    TaskProbe<XeloInstallerDestination> probe(
        [&] { return m_service->prepareInstaller(CorvexaProduct::demoProducts()[2], {}, {}); });
    QVERIFY(probe.finished());
    QCOMPARE(probe.errorText(), QStringLiteral("Choose at least one plugin format."));
    QCOMPARE(m_service->products(), CorvexaProduct::demoProducts());
}

void DemoServiceTest::prepareMarksTheArgumentsVersionInstalled_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<int>("changedIndex");
    // Index 2 of the demo catalogue holds glowmere and index 0 holds magnatrel. The version marked
    // installed is the argument's latest, not the stored one, and an unknown id changes nothing
    // but still returns the demo destination.
    QTest::newRow("stored version") << "glowmere"
                                    << "1.1" << 2;
    QTest::newRow("argument's version wins") << "magnatrel"
                                             << "2.0" << 0;
    QTest::newRow("unknown id") << "nothing"
                                << "9.9" << -1;
}

void DemoServiceTest::prepareMarksTheArgumentsVersionInstalled() {
    QFETCH(QString, id);
    QFETCH(QString, latest);
    QFETCH(int, changedIndex);
    CorvexaProduct product(id, {}, {}, {}, std::nullopt, latest, 1, XeloPluginArtwork::generic, {});
    TaskProbe<XeloInstallerDestination> probe(
        [&] { return m_service->prepareInstaller(product, {XeloPluginFormat::vst3}, {}); });
    // The prepare delay is exactly 600 ms, pinned by 599 ms plus 1 ms.
    m_clock->advance(599ms);
    QVERIFY(!probe.finished());
    m_clock->advance(1ms);
    QCOMPARE(probe.value(), XeloInstallerDestination::demo());

    auto expected = CorvexaProduct::demoProducts();
    if (changedIndex >= 0)
        expected[changedIndex].installedVersion = latest;
    QCOMPARE(m_service->products(), expected);
    // Marking 1.1 installed on glowmere must also clear its pending update.
    if (changedIndex == 2)
        QVERIFY(!m_service->products()[2].hasUpdate());
}

void DemoServiceTest::prepareCancelledLeavesProductsUnchanged() {
    CancelSource source;
    TaskProbe<XeloInstallerDestination> probe([&] {
        return m_service->prepareInstaller(CorvexaProduct::demoProducts()[0],
                                           {XeloPluginFormat::aax}, source.token());
    });
    m_clock->advance(300ms);
    source.cancel();
    QVERIFY(probe.cancelled());
    // Advancing well past the 600 ms delay after cancelling shows that the cancelled wait never
    // marks a version installed later.
    m_clock->advance(1s);
    QCOMPARE(m_service->products(), CorvexaProduct::demoProducts());
}

void DemoServiceTest::downloadBehavesLikePrepareWithoutProgress() {
    int progressReports = 0;
    TaskProbe<XeloInstallerDestination> probe([&] {
        // Index 3 is the one demo product not installed; the download must mark it installed at
        // 1.0 after the same 600 ms wait and never call the progress callback.
        return m_service->downloadInstaller(CorvexaProduct::demoProducts()[3],
                                            {XeloPluginFormat::vst3},
                                            [&](double) { ++progressReports; }, {});
    });
    m_clock->advance(600ms);
    QCOMPARE(probe.value(), XeloInstallerDestination::demo());
    QCOMPARE(m_service->products()[3].installedVersion, std::optional<QString>("1.0"));
    QCOMPARE(progressReports, 0);
}

// The base class's defaults are demo integration mode, a restoreSession that yields false, a
// downloadInstaller that returns prepareInstaller's local file after exactly one call, and a
// pauseDownload that finishes without failing.
void DemoServiceTest::protocolDefaults() {
    MinimalService service;
    QCOMPARE(service.integrationMode(), CorvexaIntegrationMode::demo);
    TaskProbe<bool> restored([&] { return service.restoreSession({}); });
    QCOMPARE(restored.value(), false);
    TaskProbe<XeloInstallerDestination> download([&] {
        return service.downloadInstaller(CorvexaProduct::demoProducts()[0], {}, [](double) {}, {});
    });
    QCOMPARE(download.value().kind(), XeloInstallerDestination::Case::localFile);
    QCOMPARE(service.prepareCalls, 1);
    TaskProbe<void> paused([&] { return service.pauseDownload(true); });
    QVERIFY(paused.finished() && !paused.failed());
}

QTEST_GUILESS_MAIN(DemoServiceTest)
#include "tst_demo_service.moc"
