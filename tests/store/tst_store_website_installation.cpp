#include "FakeWebsite.h"
#include "FetchingBrowser.h"
#include "MemoryCredentialStore.h"
#include "ScriptedTool.h"
#include "StoreHarness.h"
#include "TestCertificates.h"
#include "website/InstallersFolder.h"
#include "website/XeloWebsiteError.h"
#include "website/XeloWordPressService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Delivery = FakeInstallerFiles::Delivery;

namespace {
// The sample product of the fake website's snapshot.
const auto kProduct = QStringLiteral("magnatrel");
const auto kReceipt = QStringLiteral("com.quandrel.pkg.magnatrel");
const auto kManifest = FakeWebsite::kRest + QStringLiteral("products/magnatrel/manifest");
constexpr int kWait = 30'000;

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
    // Serves a 512 KiB installer in small pieces and publishes it for the product.
    void publish(Delivery delivery = Delivery::throttled,
                 const QString& route = QStringLiteral("a.pkg"));
    void writeReceipt(const QString& version);
    void signIn();
    [[nodiscard]] QStringList folderEntries() const;

    QTemporaryDir m_home;
    std::unique_ptr<FakeWebsite> m_website;
    std::unique_ptr<ScriptedTool> m_spctl;
    std::shared_ptr<XeloWordPressService> m_service;
    std::unique_ptr<StoreHarness> m_harness;
};

void StoreWebsiteInstallationTest::initTestCase() {
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
    trustTestCertificateAuthority();
}

void StoreWebsiteInstallationTest::init() {
    m_website = std::make_unique<FakeWebsite>();
    m_spctl = std::make_unique<ScriptedTool>();
    writeReceipt(QStringLiteral("2.0.0"));
    m_service = std::make_shared<XeloWordPressService>(
        m_website->configuration(), std::make_shared<FetchingBrowser>(),
        std::make_shared<MemoryCredentialStore>(), nullptr,
        XeloWordPressService::Tools{QStringLiteral(CORVEXA_PKGUTIL), m_spctl->path()});
    m_harness = std::make_unique<StoreHarness>(m_service, false);
    signIn();
}

void StoreWebsiteInstallationTest::cleanup() {
    m_harness.reset();
    m_service.reset();
    m_website.reset();
    QDir(m_home.path() + QStringLiteral("/data")).removeRecursively();
}

void StoreWebsiteInstallationTest::publish(Delivery delivery, const QString& route) {
    const QByteArray content(512 * 1024, 'i');
    auto& files = m_website->files();
    files.add(QStringLiteral("a.pkg"), content);
    files.setThrottle(32 * 1024, 2ms);
    m_website->setManifest(
        kProduct, FakeWebsite::manifestFor(
                      kProduct, QStringLiteral("2.1.0"), QStringLiteral("Magnatrel.pkg"), content,
                      m_website->fileAddress(
                          route == u"a.pkg" ? FakeInstallerFiles::path(route, delivery) : route)));
}

void StoreWebsiteInstallationTest::writeReceipt(const QString& version) {
    const QDir receipts(m_home.path() + QStringLiteral("/data/Quandrel/Corvexa/Receipts"));
    QVERIFY(receipts.mkpath(QStringLiteral(".")));
    QFile file(receipts.filePath(kReceipt + QStringLiteral(".receipt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(version.toUtf8() + '\n');
}

void StoreWebsiteInstallationTest::signIn() {
    auto& store = *m_harness->store;
    store.connect();
    QTRY_VERIFY_WITH_TIMEOUT(store.isSignedIn(), kWait);
    QCOMPARE(store.products().size(), 1);
    QCOMPARE(store.products()[0].installedVersion, std::optional(QStringLiteral("2.0.0")));
    store.prepareUpdate(store.products()[0]);
    store.dismissNotification();
}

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
    auto& store = *m_harness->store;
    m_harness->workspace->opens = opens;
    publish();
    QList<XeloInstallPhase> phases;
    QList<double> progress;
    QObject::connect(&store, &CorvexaStore::installPhaseChanged,
                     [&] { phases.append(store.installPhase()); });
    QObject::connect(&store, &CorvexaStore::downloadProgressChanged,
                     [&] { progress.append(store.downloadProgress()); });

    store.startDownload();
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), XeloInstallPhase::ready(), kWait);
    QCOMPARE(phases,
             (QList<XeloInstallPhase>{XeloInstallPhase::downloading(),
                                      XeloInstallPhase::verifying(), XeloInstallPhase::ready()}));
    QVERIFY2(progress.size() > 3, "progress was not reported along the way");
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QCOMPARE(progress.last(), 1.0);
    QCOMPARE(store.notification(), std::optional(QStringLiteral("Magnatrel is ready to install.")));
    const auto files = folderEntries();
    QCOMPARE(files.size(), 1);
    const auto installer = QUrl::fromLocalFile(QDir(InstallersFolder::path()).filePath(files[0]));

    store.dismissNotification();
    store.launchInstaller();
    QCOMPARE(store.installPhase(), XeloInstallPhase::installing());
    const auto done =
        opens ? XeloInstallPhase::handedOff()
              : XeloInstallPhase::failed(QStringLiteral("The installer could not be opened."));
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), done, kWait);
    // The hand-off asked the website again and assessed the file a second time.
    QCOMPARE(m_website->count(QStringLiteral("GET"), kManifest), 2);
    QCOMPARE(m_spctl->runs().size(), 2);
    QCOMPARE(m_harness->workspace->opened, QList<QUrl>{installer});
    QVERIFY(!store.notification());
    if (!opens)
        return;

    // The installer ran and left its receipt: the check finds the new version.
    writeReceipt(QStringLiteral("2.1.0"));
    store.checkInstallation();
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), XeloInstallPhase::complete(), kWait);
    QCOMPARE(store.notification(), std::optional(QStringLiteral("Magnatrel is installed.")));
    QCOMPARE(store.products()[0].installedVersion, std::optional(QStringLiteral("2.1.0")));
}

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
    auto& store = *m_harness->store;
    publish(Delivery::exact, route);
    m_spctl->setExitStatus(trusted ? 0 : 3);
    store.startDownload();
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), XeloInstallPhase::failed(error), kWait);
    QCOMPARE(store.notification(), std::optional(error));
    QVERIFY(store.isSignedIn());
    QCOMPARE(folderEntries(), QStringList());
}

void StoreWebsiteInstallationTest::cancelledDownloadEndsSilently() {
    auto& store = *m_harness->store;
    publish(Delivery::stalled);
    store.startDownload();
    QTRY_VERIFY_WITH_TIMEOUT(store.downloadProgress() > 0, kWait);
    store.cancelDownload();
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    // The aborted transfer removes its partial file once it has ended.
    QTRY_COMPARE_WITH_TIMEOUT(folderEntries(), QStringList(), kWait);
    m_harness->pass(10ms);
    QCOMPARE(store.installPhase(), XeloInstallPhase::idle());
    QCOMPARE(store.downloadProgress(), 0.0);
    QVERIFY(!store.notification());
}

QTEST_GUILESS_MAIN(StoreWebsiteInstallationTest)
#include "tst_store_website_installation.moc"
