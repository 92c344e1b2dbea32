/*
 * Drives one update through the store in website mode and checks each stage the user would see.
 * Before every test, init starts the rig and signs in, and that leaves the single product at 2.0.0
 * with its update prepared and no notification showing. After every test, cleanup stops the rig.
 * Each test publishes an installer delivery on the fake website and starts the download. It then
 * polls the store's install phase with QTRY and checks the notification, the installers folder,
 * the website's request log, the assessment runs and what the workspace was asked to open.
 */
#include "WebsiteStoreRig.h"
#include "website/InstallersFolder.h"
#include "website/XeloWebsiteError.h"

#include <QDir>
#include <QTest>

using namespace std::chrono_literals;
using Delivery = FakeInstallerFiles::Delivery;

namespace {
// The sample product of the fake website's snapshot.
const auto kProduct = WebsiteStoreRig::product;
// The manifest route as the website's request log records it; the hand-off test counts GET
// requests to it.
const auto kManifest = FakeWebsite::kRest + QStringLiteral("products/magnatrel/manifest");
// Upper bound in milliseconds for each QTRY wait; a wait whose condition already holds returns at
// once.
constexpr int kWait = 30'000;

// Expected texts are built from the error type itself, so the tests compare against exactly what
// the store would show for that case.
QString textOf(XeloWebsiteError::Case kind) {
    return XeloWebsiteError(kind).description();
}
} // namespace

// One update's whole road in website mode: the store over the real website service, the fake
// website, a scripted assessment tool and the receipts tool, from download to installed.
class StoreWebsiteInstallationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void updateGoesFromDownloadToHandOff_data();
    void updateGoesFromDownloadToHandOff();
    void failedDownloadShowsItsText_data();
    void failedDownloadShowsItsText();
    void cancelledDownloadEndsSilently();

private:
    void signIn();
    [[nodiscard]] QStringList folderEntries() const;

    WebsiteStoreRig m_rig;
};

// The home is prepared once for the whole test case, while start and stop run around every test
// function.
void StoreWebsiteInstallationTest::initTestCase() {
    m_rig.prepareHome();
}

void StoreWebsiteInstallationTest::init() {
    m_rig.start(QStringLiteral(CORVEXA_PKGUTIL));
    signIn();
}

void StoreWebsiteInstallationTest::cleanup() {
    m_rig.stop();
}

// A failed check here fails init, and Qt then skips the test function, so every test may assume
// products()[0] exists and is installed at 2.0.0.
void StoreWebsiteInstallationTest::signIn() {
    auto& store = *m_rig.harness->store;
    store.connect();
    QTRY_VERIFY_WITH_TIMEOUT(store.isSignedIn(), kWait);
    QCOMPARE(store.products().size(), 1);
    QCOMPARE(store.products()[0].installedVersion, std::optional(QStringLiteral("2.0.0")));
    store.prepareUpdate(store.products()[0]);
    // Clears the notification so that later notification checks start from none.
    store.dismissNotification();
}

// Plain and hidden files only, without subdirectories; an empty list shows that no installer or
// partial download was left behind.
QStringList StoreWebsiteInstallationTest::folderEntries() const {
    return QDir(InstallersFolder::path())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void StoreWebsiteInstallationTest::updateGoesFromDownloadToHandOff_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("the workspace opens the installer") << true;
    QTest::newRow("the workspace refuses it") << false;
}

void StoreWebsiteInstallationTest::updateGoesFromDownloadToHandOff() {
    QFETCH(bool, opens);
    auto& store = *m_rig.harness->store;
    // Set before the flow starts, because launchInstaller reaches the workspace only at the
    // hand-off.
    m_rig.harness->workspace->opens = opens;
    // Throttled delivery sends small chunks with pauses, so progress is reported many times
    // instead of once.
    m_rig.publish(Delivery::throttled);
    QList<XeloInstallPhase> phases;
    QList<double> progress;
    // Records every phase in the order the signals arrive, so the test can check the sequence, not
    // just the final phase.
    QObject::connect(&store, &CorvexaStore::installPhaseChanged,
                     [&] { phases.append(store.installPhase()); });
    QObject::connect(&store, &CorvexaStore::downloadProgressChanged,
                     [&] { progress.append(store.downloadProgress()); });

    store.startDownload();
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), XeloInstallPhase::ready(), kWait);
    QCOMPARE(phases,
             (QList<XeloInstallPhase>{XeloInstallPhase::downloading(),
                                      XeloInstallPhase::verifying(), XeloInstallPhase::ready()}));
    // More than three samples rules out a download that jumped straight from start to finished.
    QVERIFY2(progress.size() > 3, "progress was not reported along the way");
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QCOMPARE(progress.last(), 1.0);
    QCOMPARE(store.notification(), std::optional(QStringLiteral("Magnatrel is ready to install.")));
    const auto files = folderEntries();
    QCOMPARE(files.size(), 1);
    // Built from the only file in the folder, so it can be compared with the URL the workspace was
    // asked to open.
    const auto installer = QUrl::fromLocalFile(QDir(InstallersFolder::path()).filePath(files[0]));

    store.dismissNotification();
    store.launchInstaller();
    // The installing phase is set before launchInstaller returns, so no wait is needed here.
    QCOMPARE(store.installPhase(), XeloInstallPhase::installing());
    const auto done =
        opens ? XeloInstallPhase::handedOff()
              : XeloInstallPhase::failed(QStringLiteral("The installer could not be opened."));
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), done, kWait);
    // The hand-off asked the website again and assessed the file a second time.
    QCOMPARE(m_rig.website->count(QStringLiteral("GET"), kManifest), 2);
    // One assessment ran after the download and a second ran at the hand-off.
    QCOMPARE(m_rig.spctl->runs().size(), 2);
    QCOMPARE(m_rig.harness->workspace->opened, QList<QUrl>{installer});
    QVERIFY(!store.notification());
    // A refused open ends in the failed phase, so there is no receipt to check.
    if (!opens)
        return;

    // The installer ran and left its receipt: the check finds the new version.
    m_rig.writeReceipt(QStringLiteral("2.1.0"));
    // The installation check reads the receipt written just above and moves the product from 2.0.0
    // to 2.1.0.
    store.checkInstallation();
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), XeloInstallPhase::complete(), kWait);
    QCOMPARE(store.notification(), std::optional(QStringLiteral("Magnatrel is installed.")));
    QCOMPARE(store.products()[0].installedVersion, std::optional(QStringLiteral("2.1.0")));
}

// A missing route gives a 404 status error. A short delivery announces and sends one byte fewer
// than the published file, which gives the integrity error. An exact file rejected by the
// assessment tool gives the untrusted-installer error.
void StoreWebsiteInstallationTest::failedDownloadShowsItsText_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing file") << "installers/missing" << true
                                  << XeloWebsiteError::status(404).description();
    QTest::newRow("one byte short")
        << FakeInstallerFiles::path(QStringLiteral("a.pkg"), Delivery::oneByteShort) << true
        << textOf(XeloWebsiteError::Case::integrity);
    QTest::newRow("untrusted") << FakeInstallerFiles::path(QStringLiteral("a.pkg")) << false
                               << textOf(XeloWebsiteError::Case::untrustedInstaller);
}

void StoreWebsiteInstallationTest::failedDownloadShowsItsText() {
    QFETCH(QString, route);
    QFETCH(bool, trusted);
    QFETCH(QString, error);
    auto& store = *m_rig.harness->store;
    m_rig.publish(Delivery::exact, route);
    // Exit status 0 is used for the trusted rows and 3 for the untrusted row.
    m_rig.spctl->setExitStatus(trusted ? 0 : 3);
    store.startDownload();
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), XeloInstallPhase::failed(error), kWait);
    QCOMPARE(store.notification(), std::optional(error));
    // A failed download leaves the session intact and deletes its file.
    QVERIFY(store.isSignedIn());
    QCOMPARE(folderEntries(), QStringList());
}

void StoreWebsiteInstallationTest::cancelledDownloadEndsSilently() {
    auto& store = *m_rig.harness->store;
    // A stalled delivery sends a quarter of the file and then waits, so the transfer is still
    // running when the test cancels it.
    m_rig.publish(Delivery::stalled);
    store.startDownload();
    // Waits until some bytes have arrived, so the cancel interrupts a transfer that is really in
    // progress.
    QTRY_VERIFY_WITH_TIMEOUT(store.downloadProgress() > 0, kWait);
    store.cancelDownload();
    // Cancelling returns to idle at once, without going through a failed phase.
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    // The aborted transfer removes its partial file once it has ended.
    QTRY_COMPARE_WITH_TIMEOUT(folderEntries(), QStringList(), kWait);
    // Gives late events from the aborted transfer time to arrive, then checks that none of them
    // moved the phase, the progress or the notification.
    m_rig.harness->pass(10ms);
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QCOMPARE(store.downloadProgress(), 0.0);
    QVERIFY(!store.notification());
}

QTEST_GUILESS_MAIN(StoreWebsiteInstallationTest)
#include "tst_store_website_installation.moc"
