/*
 * Destroys the website service while its operations wait behind a held keyring write, then checks
 * that each operation ends cancelled and that the website receives no further request. Each row
 * starts a restore that must refresh and save, a sign-in, or a sign-out queued behind a refresh.
 * The service lives in a ScrubbedBox so it can be destroyed mid-test, and its tool paths lead
 * nowhere.
 */
#include "FakeWebsite.h"
#include "FetchingBrowser.h"
#include "MemoryCredentialStore.h"
#include "ScrubbedBox.h"
#include "TaskProbe.h"
#include "TestCertificates.h"
#include "website/XeloWordPressService.h"

#include <QTest>
#include <functional>

namespace {
// Allowance in milliseconds for each wait below.
constexpr int kWait = 20'000;
} // namespace

// The website service ended while its operations wait: none of them may come back into it.
class WebsiteServiceEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { trustTestCertificateAuthority(); }
    void operationsWaitingOnTheKeyringEndCancelled_data();
    void operationsWaitingOnTheKeyringEndCancelled();
};

void WebsiteServiceEndTest::operationsWaitingOnTheKeyringEndCancelled_data() {
    QTest::addColumn<bool>("refreshing");
    QTest::addColumn<bool>("signingIn");
    QTest::addColumn<bool>("signingOut");
    QTest::newRow("mid-refresh") << true << false << false;
    QTest::newRow("mid-sign-in") << false << true << false;
    QTest::newRow("mid-sign-out") << true << false << true;
}

// An operation resumed after its keyring call into the destroyed service and read its freed
// members.
void WebsiteServiceEndTest::operationsWaitingOnTheKeyringEndCancelled() {
    QFETCH(bool, refreshing);
    QFETCH(bool, signingIn);
    QFETCH(bool, signingOut);
    // A fixed clock makes the expiry checks independent of real time.
    const WebsiteTime now = 800'000'000;
    FakeWebsite website;
    const auto store = std::make_shared<MemoryCredentialStore>();
    ScrubbedBox<XeloWordPressService> service(
        website.configuration(), std::make_shared<FetchingBrowser>(), store, nullptr,
        XeloWordPressService::Tools{QStringLiteral("/nonexistent/pkgutil"),
                                    QStringLiteral("/nonexistent/spctl")});
    service->setClock([now] { return now; });
    // Only refreshing rows store a session, with access already expired, so restoreSession has to
    // refresh and then write.
    if (refreshing) {
        auto session = website.issueSession(now);
        session.accessExpires = now - 1;
        store->items[QStringLiteral("session")] = session.encoded();
    }

    // Every operation below ends up waiting behind the first keyring write, which is held.
    store->holdWrites();
    // Type-erased checks, so probes of different result types fit in one list.
    struct Waiting {
        std::function<bool()> finished;
        std::function<bool()> cancelled;
    };
    QList<Waiting> operations;
    // The probe is copied into both closures, which keep it alive for later checks.
    const auto watch = [&operations](auto probe) {
        operations.append(
            {[probe] { return probe.finished(); }, [probe] { return probe.cancelled(); }});
    };
    if (refreshing)
        watch(TaskProbe<bool>([&service] { return service->restoreSession({}); }));
    if (signingIn)
        watch(TaskProbe<CorvexaAccount>([&service] { return service->signIn({}); }));
    // Waits until the first write is held before starting the sign-out, so the sign-out queues
    // behind it.
    QTRY_COMPARE_WITH_TIMEOUT(store->writes, 1, kWait);
    if (signingOut)
        watch(TaskProbe<void>([&service] { return service->signOut(); }));
    for (const auto& operation : operations)
        QVERIFY(!operation.finished());
    const auto requestsBefore = website.requests().size();

    // The service is destroyed before the write is released, so every operation resumes with no
    // service to return to.
    service.reset();
    store->releaseWrites();
    for (const auto& operation : operations) {
        QTRY_VERIFY_WITH_TIMEOUT(operation.finished(), kWait);
        QVERIFY(operation.cancelled());
    }
    // No operation sent anything to the website after the service ended.
    QCOMPARE(website.requests().size(), requestsBefore);
}

QTEST_GUILESS_MAIN(WebsiteServiceEndTest)
#include "tst_website_service_end.moc"
