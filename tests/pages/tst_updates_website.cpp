/*
 * Drives the updates page through its own buttons while it runs over the real WordPress service,
 * with the fake website standing in for the server and a temporary home holding the receipts.
 * initTestCase points HOME and XDG_DATA_HOME at that home once. Each init writes a 2.0.0 receipt,
 * builds the service and store, waits for sign-in and opens the update of the first product. Each
 * test then publishes a 2.1.0 manifest, presses buttons by title and waits on the store's install
 * phase. cleanup tears everything down in reverse order of dependence and deletes the data folder,
 * so the next init starts again from 2.0.0.
 */
#include "FakeWebsite.h"
#include "FetchingBrowser.h"
#include "MemoryCredentialStore.h"
#include "ScriptedTool.h"
#include "StoreHarness.h"
#include "TestCertificates.h"
#include "design/VeskButton.h"
#include "pages/InstallationCard.h"
#include "pages/UpdatesPage.h"
#include "pages/UpdatesPieces.h"
#include "website/XeloWebsiteError.h"
#include "website/XeloWordPressService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Delivery = FakeInstallerFiles::Delivery;
using Phase = XeloInstallPhase;

namespace {
// Used as the receipt file's base name. writeReceipt appends ".receipt" to it.
const auto kProduct = QStringLiteral("magnatrel");
const auto kReceipt = QStringLiteral("com.quandrel.pkg.magnatrel");
// Milliseconds given to every QTRY wait, for sign-in, downloads and installation checks alike.
constexpr int kWait = 30'000;
} // namespace

// The updates page driven by its own buttons over the real website service and the fake
// website: the road of one update in website mode, and a verification that fails.
class UpdatesWebsiteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void roadFromDownloadToInstalled();
    void failedVerificationShowsItsTextAndRetries();

private:
    // Serves a 512 KiB installer and points kProduct's 2.1.0 manifest at it, delivered in the
    // given way.
    void publish(Delivery delivery);
    void writeReceipt(const QString& version);
    void press(const QString& title);
    [[nodiscard]] InstallationCard& card() const { return *m_page->installationCard(); }
    [[nodiscard]] QStringList buttonTitles() const;

    // The temporary home. The environment variables set in initTestCase point into it, so it must
    // outlive every test.
    QTemporaryDir m_home;
    std::unique_ptr<FakeWebsite> m_website;
    std::unique_ptr<ScriptedTool> m_spctl;
    std::shared_ptr<XeloWordPressService> m_service;
    std::unique_ptr<StoreHarness> m_harness;
    std::unique_ptr<UpdatesPage> m_page;
};

void UpdatesWebsiteTest::initTestCase() {
    // Set before any service or store is built, so receipts and stored data land in the temporary
    // home rather than the user's.
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
    trustTestCertificateAuthority();
}

void UpdatesWebsiteTest::init() {
    m_website = std::make_unique<FakeWebsite>();
    m_spctl = std::make_unique<ScriptedTool>();
    // An installed 2.0.0 makes the 2.1.0 manifest that publish writes count as an update.
    writeReceipt(QStringLiteral("2.0.0"));
    m_service = std::make_shared<XeloWordPressService>(
        m_website->configuration(), std::make_shared<FetchingBrowser>(),
        std::make_shared<MemoryCredentialStore>(), nullptr,
        XeloWordPressService::Tools{QStringLiteral(CORVEXA_PKGUTIL), m_spctl->path()});
    m_harness = std::make_unique<StoreHarness>(m_service, false);
    auto& store = *m_harness->store;
    store.connect();
    // Sign-in finishes asynchronously against the fake website, so products exist only after this
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(store.isSignedIn(), kWait);
    // Puts the store on the update of the first product, which the page's installation card then
    // shows.
    store.prepareUpdate(store.products()[0]);
    // Clears any notification left over from sign-in, so later checks only see what a button press
    // produced.
    store.dismissNotification();
    m_page = std::make_unique<UpdatesPage>(store);
    m_page->resize(1100, 1200);
    m_page->show();
}

void UpdatesWebsiteTest::cleanup() {
    // The page holds a reference to the store, the harness owns the store, and the store uses the
    // service, which talks to the website. So the resets run from the page outward.
    m_page.reset();
    m_harness.reset();
    m_service.reset();
    m_website.reset();
    // Without this, a 2.1.0 receipt written by one test would still be there in the next test's
    // init.
    QDir(m_home.path() + QStringLiteral("/data")).removeRecursively();
}

void UpdatesWebsiteTest::publish(Delivery delivery) {
    // 512 * 1024 = 524,288 bytes. The manifest below is computed from these same bytes.
    const QByteArray content(512 * 1024, 'i');
    auto& files = m_website->files();
    files.add(QStringLiteral("a.pkg"), content);
    // Throttling spreads the download over many progress updates. The road test needs more than
    // three of them.
    files.setThrottle(32 * 1024, 2ms);
    // The manifest is derived from the full content. A delivery that does not match it, such as
    // oneByteShort, therefore fails the integrity check.
    m_website->setManifest(
        kProduct,
        FakeWebsite::manifestFor(
            kProduct, QStringLiteral("2.1.0"), QStringLiteral("Magnatrel.pkg"), content,
            m_website->fileAddress(FakeInstallerFiles::path(QStringLiteral("a.pkg"), delivery))));
}

// Writes the version followed by a newline, replacing any earlier receipt. The folder sits under
// XDG_DATA_HOME as set in initTestCase.
void UpdatesWebsiteTest::writeReceipt(const QString& version) {
    const QDir receipts(m_home.path() + QStringLiteral("/data/Quandrel/Corvexa/Receipts"));
    QVERIFY(receipts.mkpath(QStringLiteral(".")));
    QFile file(receipts.filePath(kReceipt + QStringLiteral(".receipt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(version.toUtf8() + '\n');
}

// A disabled button gets " (off)" appended. Comparing against bare titles therefore also asserts
// that every button is enabled.
QStringList UpdatesWebsiteTest::buttonTitles() const {
    QStringList titles;
    for (const auto* button : card().visibleActions())
        titles << button->title() + (button->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return titles;
}

// Clicks the first visible action with this exact title. If there is none, the test fails with the
// title it was looking for.
void UpdatesWebsiteTest::press(const QString& title) {
    for (auto* button : card().visibleActions()) {
        if (button->title() == title) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button \u201c%1\u201d").arg(title)));
}

void UpdatesWebsiteTest::roadFromDownloadToInstalled() {
    auto& store = *m_harness->store;
    publish(Delivery::throttled);
    QStringList statuses;
    // Progress texts are recorded only during the downloading phase, so the list shows only what
    // the card showed while the download ran.
    QObject::connect(&store, &CorvexaStore::downloadProgressChanged, this, [&] {
        if (store.installPhase() == Phase::downloading())
            statuses << card().progressStatus()->text();
    });

    QCOMPARE(buttonTitles(), (QStringList{"Download installer", "Install later"}));
    press(QStringLiteral("Download installer"));
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::ready(), kWait);
    // More than three statuses shows that the card's text changed during the download, not just at
    // its start and end.
    QVERIFY2(statuses.size() > 3, "the card did not follow the download");
    QCOMPARE(statuses.last(), QStringLiteral("100% downloaded"));
    // The megabyte count is read from the product, so only the wording of the line is checked
    // here.
    QCOMPARE(m_page->downloadLine()->text(), QStringLiteral("Magnatrel \u00b7 %1 MB downloaded")
                                                 .arg(store.products()[0].downloadMegabytes));
    QCOMPARE(card().model().title, QStringLiteral("Ready to install"));

    press(QStringLiteral("Launch installer"));
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::handedOff(), kWait);
    QCOMPARE(card().model().title, QStringLiteral("Installer opened"));
    QCOMPARE(buttonTitles(), (QStringList{"Check installation", "Back to my products"}));

    // No receipt of the new version yet: the card stays and the store says why.
    store.dismissNotification();
    press(QStringLiteral("Check installation"));
    QTRY_COMPARE_WITH_TIMEOUT(
        store.notification(),
        std::optional(QStringLiteral("Finish the installer, then check again. Installation is "
                                     "verified using its macOS receipt.")),
        kWait);
    QCOMPARE(store.installPhase(), Phase::handedOff());

    // A receipt for the new version is what lets the next check move to complete.
    writeReceipt(QStringLiteral("2.1.0"));
    press(QStringLiteral("Check installation"));
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::complete(), kWait);
    QCOMPARE(card().model().title, QStringLiteral("Installation complete"));
    QCOMPARE(card().model().description,
             QStringLiteral("Your installation is verified. You\u2019re ready to create."));
    QCOMPARE(card().model().completeText, QStringLiteral("Magnatrel \u00b7 v2.1.0"));
    QCOMPARE(buttonTitles(), QStringList{"Back to my products"});
}

// A short delivery fails the integrity check. The card then shows the error's own description and
// offers the download again.
void UpdatesWebsiteTest::failedVerificationShowsItsTextAndRetries() {
    auto& store = *m_harness->store;
    publish(Delivery::oneByteShort);
    press(QStringLiteral("Download installer"));
    // The expected text comes from the error type itself, not from a copy of its wording.
    const QString error = XeloWebsiteError(XeloWebsiteError::Case::integrity).description();
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::failed(error), kWait);
    QCOMPARE(card().model().title, QStringLiteral("Something needs attention"));
    QCOMPARE(card().model().description, error);
    QCOMPARE(buttonTitles(), (QStringList{"Download installer", "Install later"}));

    // Republishing with an exact delivery replaces the manifest, so the retry fetches a file that
    // passes.
    publish(Delivery::exact);
    press(QStringLiteral("Download installer"));
    // Checked with no wait: pressing the button moves the phase to downloading before any data
    // arrives.
    QCOMPARE(store.installPhase(), Phase::downloading());
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::ready(), kWait);
}

QTEST_MAIN(UpdatesWebsiteTest)
#include "tst_updates_website.moc"
