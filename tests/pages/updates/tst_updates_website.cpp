/*
 * Integration tests that drive the updates page against the real website service and a fake
 * website run by WebsiteStoreRig. init signs in, selects the first product and shows a fresh page
 * for each test; cleanup destroys the page before stopping the rig. Each test publishes an
 * installer delivery mode, clicks the card's actions and waits with QTRY up to kWait, because
 * downloads and checks finish asynchronously.
 */
#include "WebsiteStoreRig.h"
#include "design/VeskButton.h"
#include "pages/updates/InstallationCard.h"
#include "pages/updates/UpdatesPage.h"
#include "pages/updates/UpdatesPieces.h"
#include "website/XeloWebsiteError.h"

#include <QDir>
#include <QTest>

using namespace std::chrono_literals;
using Delivery = FakeInstallerFiles::Delivery;
using Phase = XeloInstallPhase;

namespace {
const auto kProduct = WebsiteStoreRig::product;
// Upper bound in milliseconds for each asynchronous wait.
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
    void press(const QString& title);
    [[nodiscard]] InstallationCard& card() const { return *m_page->installationCard(); }
    [[nodiscard]] QStringList buttonTitles() const;

    WebsiteStoreRig m_rig;
    std::unique_ptr<UpdatesPage> m_page;
};

void UpdatesWebsiteTest::initTestCase() {
    m_rig.prepareHome();
}

void UpdatesWebsiteTest::init() {
    // Started with the path from the build's CORVEXA_PKGUTIL define.
    m_rig.start(QStringLiteral(CORVEXA_PKGUTIL));
    auto& store = *m_rig.harness->store;
    store.connect();
    QTRY_VERIFY_WITH_TIMEOUT(store.isSignedIn(), kWait);
    // Selects the first product and clears any notification left by sign-in, so later checks see
    // only their own.
    store.prepareUpdate(store.products()[0]);
    store.dismissNotification();
    m_page = std::make_unique<UpdatesPage>(store);
    m_page->resize(1100, 1200);
    m_page->show();
}

void UpdatesWebsiteTest::cleanup() {
    // The page goes before the rig that owns the store it was built on.
    m_page.reset();
    m_rig.stop();
}

QStringList UpdatesWebsiteTest::buttonTitles() const {
    QStringList titles;
    for (const auto* button : card().visibleActions())
        titles << button->title() + (button->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return titles;
}

// Unlike the widget tests' press, this does not drain tasks; callers wait with QTRY instead.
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
    auto& store = *m_rig.harness->store;
    // Throttled delivery spreads progress over several signals; the slot records status text only
    // while downloading.
    m_rig.publish(Delivery::throttled);
    QStringList statuses;
    QObject::connect(&store, &CorvexaStore::downloadProgressChanged, this, [&] {
        if (store.installPhase() == Phase::downloading())
            statuses << card().progressStatus()->text();
    });

    QCOMPARE(buttonTitles(), (QStringList{"Download installer", "Install later"}));
    press(QStringLiteral("Download installer"));
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::ready(), kWait);
    // More than three recorded statuses shows the card followed the download step by step.
    QVERIFY2(statuses.size() > 3, "the card did not follow the download");
    QCOMPARE(statuses.last(), QStringLiteral("100% downloaded"));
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

    // A receipt at the new version lets the next check complete.
    m_rig.writeReceipt(QStringLiteral("2.1.0"));
    press(QStringLiteral("Check installation"));
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::complete(), kWait);
    QCOMPARE(card().model().title, QStringLiteral("Installation complete"));
    QCOMPARE(card().model().description,
             QStringLiteral("Your installation is verified. You\u2019re ready to create."));
    QCOMPARE(card().model().completeText, QStringLiteral("Magnatrel \u00b7 v2.1.0"));
    QCOMPARE(buttonTitles(), QStringList{"Back to my products"});
}

void UpdatesWebsiteTest::failedVerificationShowsItsTextAndRetries() {
    auto& store = *m_rig.harness->store;
    // A delivery one byte short fails the integrity check.
    m_rig.publish(Delivery::oneByteShort);
    press(QStringLiteral("Download installer"));
    const QString error = XeloWebsiteError(XeloWebsiteError::Case::integrity).description();
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::failed(error), kWait);
    QCOMPARE(card().model().title, QStringLiteral("Something needs attention"));
    QCOMPARE(card().model().description, error);
    QCOMPARE(buttonTitles(), (QStringList{"Download installer", "Install later"}));

    // An exact delivery makes the retry succeed.
    m_rig.publish(Delivery::exact);
    press(QStringLiteral("Download installer"));
    QCOMPARE(store.installPhase(), Phase::downloading());
    QTRY_COMPARE_WITH_TIMEOUT(store.installPhase(), Phase::ready(), kWait);
}

QTEST_MAIN(UpdatesWebsiteTest)
#include "tst_updates_website.moc"
