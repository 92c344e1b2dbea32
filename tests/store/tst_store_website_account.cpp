/*
 * Runs the account's life end to end: XeloWordPressService talks HTTPS to a FakeWebsite,
 * FetchingBrowser performs the sign-in, and a MemoryCredentialStore serves as the keyring. init
 * gives each test a fresh website and keyring, and makeHarness may be called several times in one
 * test, so later stores share the keyring as a later run of the program would. The checks count
 * the requests the website received by method and path, and read the keyring's "session" item.
 */
#include "FakeWebsite.h"
#include "FetchingBrowser.h"
#include "MemoryCredentialStore.h"
#include "StoreHarness.h"
#include "TestCertificates.h"
#include "website/XeloWordPressService.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Timeout in milliseconds for each QTRY wait on the network.
constexpr int kWait = 30'000;
// REST endpoints whose request counts the tests compare before and after each step.
const auto kSnapshot = FakeWebsite::kRest + QStringLiteral("snapshot");
const auto kToken = FakeWebsite::kRest + QStringLiteral("token");
const auto kLogout = FakeWebsite::kRest + QStringLiteral("logout");
} // namespace

// The account's whole life in website mode: the store over the real website service, the fake
// website over HTTPS and an in-memory keyring shared by the stores of one test.
class StoreWebsiteAccountTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void signInThenANewStoreRestoresTheSession();
    void expiredAccessIsRefreshedQuietly();
    void signOutForgetsTheSessionAndReturnsToWelcome();
    void rejectedSessionSignsTheStoreOut();

private:
    [[nodiscard]] std::unique_ptr<StoreHarness> makeHarness() const;
    void signIn(CorvexaStore& store) const;

    QTemporaryDir m_home;
    std::unique_ptr<FakeWebsite> m_website;
    std::shared_ptr<MemoryCredentialStore> m_keyring;
};

// HOME and data are redirected under a temporary directory, and the test certificate authority is
// trusted so that HTTPS to the fake website verifies.
void StoreWebsiteAccountTest::initTestCase() {
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
    trustTestCertificateAuthority();
}

void StoreWebsiteAccountTest::init() {
    m_website = std::make_unique<FakeWebsite>();
    m_keyring = std::make_shared<MemoryCredentialStore>();
}

// Destroying the website after each test lets the next init start a new one; the keyring is
// replaced in init.
void StoreWebsiteAccountTest::cleanup() {
    m_website.reset();
}

std::unique_ptr<StoreHarness> StoreWebsiteAccountTest::makeHarness() const {
    // The tool paths do not exist, and these tests never reach an install.
    auto service = std::make_shared<XeloWordPressService>(
        m_website->configuration(), std::make_shared<FetchingBrowser>(), m_keyring, nullptr,
        XeloWordPressService::Tools{QStringLiteral("/nonexistent/pkgutil"),
                                    QStringLiteral("/nonexistent/spctl")});
    return std::make_unique<StoreHarness>(service, false);
}

// Waits until signed in, then dismisses any notice, so later checks of notification start clear.
void StoreWebsiteAccountTest::signIn(CorvexaStore& store) const {
    store.connect();
    QTRY_VERIFY_WITH_TIMEOUT(store.isSignedIn(), kWait);
    QVERIFY(!store.isConnecting());
    store.dismissNotification();
}

void StoreWebsiteAccountTest::signInThenANewStoreRestoresTheSession() {
    auto first = makeHarness();
    signIn(*first->store);
    QVERIFY(!first->store->products().isEmpty());
    QVERIFY(!first->store->news().isEmpty());
    QVERIFY(m_keyring->items.count(QStringLiteral("session")));
    // The count of token exchanges is taken now, so the second store can be shown to restore
    // without another POST to the token endpoint.
    const int exchanges = m_website->count(QStringLiteral("POST"), kToken);

    // A later run of the program: the session comes back from the keyring, no browser.
    auto second = makeHarness();
    QVERIFY(!second->store->isSignedIn());
    auto load = second->store->load();
    QTRY_VERIFY_WITH_TIMEOUT(second->store->isSignedIn(), kWait);
    QCOMPARE(second->store->account(), first->store->account());
    QCOMPARE(second->store->products(), first->store->products());
    QCOMPARE(m_website->count(QStringLiteral("POST"), kToken), exchanges);
}

void StoreWebsiteAccountTest::expiredAccessIsRefreshedQuietly() {
    auto harness = makeHarness();
    signIn(*harness->store);
    const int exchanges = m_website->count(QStringLiteral("POST"), kToken);
    const int snapshots = m_website->count(QStringLiteral("GET"), kSnapshot);
    const auto before = m_keyring->items.at(QStringLiteral("session"));

    // A single load after expiry is expected to make two snapshot requests with one token refresh
    // between them, to replace the keyring session, and to show no notice.
    m_website->expireAccessTokens();
    auto load = harness->store->load();
    QTRY_COMPARE_WITH_TIMEOUT(m_website->count(QStringLiteral("GET"), kSnapshot), snapshots + 2,
                              kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_website->count(QStringLiteral("POST"), kToken), exchanges + 1,
                              kWait);
    QTRY_VERIFY_WITH_TIMEOUT(m_keyring->items.at(QStringLiteral("session")) != before, kWait);
    QVERIFY(harness->store->isSignedIn());
    QVERIFY2(!harness->store->notification(), qPrintable(*harness->store->notification()));
}

void StoreWebsiteAccountTest::signOutForgetsTheSessionAndReturnsToWelcome() {
    auto harness = makeHarness();
    signIn(*harness->store);
    // Signing out posts to logout once, deletes the keyring session, and empties products and
    // news.
    harness->store->signOut();
    runPendingTasks();
    QTRY_VERIFY_WITH_TIMEOUT(!harness->store->isSignedIn(), kWait);
    QCOMPARE(m_website->count(QStringLiteral("POST"), kLogout), 1);
    QVERIFY(!m_keyring->items.count(QStringLiteral("session")));
    QVERIFY(harness->store->products().isEmpty());
    QVERIFY(harness->store->news().isEmpty());

    // Nothing is left to restore.
    auto next = makeHarness();
    auto load = next->store->load();
    // After a 200 ms wait, a load by a new store still leaves it signed out, since no session
    // remains.
    QTest::qWait(200);
    QVERIFY(!next->store->isSignedIn());
}

void StoreWebsiteAccountTest::rejectedSessionSignsTheStoreOut() {
    auto harness = makeHarness();
    signIn(*harness->store);
    // With every REST request rejected and refresh tokens expired, the session cannot be renewed,
    // so the store signs out and asks the user to sign in again.
    m_website->setRejectAllRESTRequests(true);
    m_website->expireRefreshTokens();
    auto load = harness->store->load();
    QTRY_VERIFY_WITH_TIMEOUT(!harness->store->isSignedIn(), kWait);
    QCOMPARE(harness->store->notification(),
             std::optional(QStringLiteral("Your connection expired. Please sign in again.")));
}

QTEST_MAIN(StoreWebsiteAccountTest)
#include "tst_store_website_account.moc"
