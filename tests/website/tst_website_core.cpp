/*
 * Runs the website service's REST client against a local fake website over HTTPS. Most tests build
 * a WebsiteRig (fake site, in-memory credential store, settable clock), seed a stored session,
 * start an operation inside a TaskProbe and await it. They then check the requests the fake site
 * recorded and what the store still holds. Data-driven slots pair a `_data` table with a body that
 * fetches its columns. The cases cover error mapping, address building, sharing and retrying token
 * refreshes, failures to persist sessions, same-origin redirects, cancellation versus timeout, and
 * the settings every request carries.
 */
#include "TestCertificates.h"
#include "WebsiteRig.h"
#include "website/WebsiteAddress.h"
#include "website/XeloWebsiteError.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>

using namespace std::chrono_literals;

namespace {
// Snapshot endpoint under the fake site's REST prefix, used both to shape its answers and to
// filter the recorded requests.
const auto kSnapshot = FakeWebsite::kRest + QStringLiteral("snapshot");

// Rethrows the captured exception and returns its website error case, or nullopt for any other
// exception type, so a test can compare the kind directly.
std::optional<XeloWebsiteError::Case> websiteErrorOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const XeloWebsiteError& websiteError) {
        return websiteError.kind();
    } catch (...) {
        return std::nullopt;
    }
}

// The lambda holds the service by reference, so the service must outlive the probe's work; the
// token is copied in, and the default token is an empty one.
TaskProbe<CorvexaSnapshot> fetch(XeloWordPressService& service, CancelToken token = {}) {
    return TaskProbe<CorvexaSnapshot>([&service, token] { return service.fetchSnapshot(token); });
}
} // namespace

// The REST client under every website operation: tokens, refresh, statuses and redirects.
class WebsiteCoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Trusts the test certificate authority before any test connects, so HTTPS to the fake site
    // can succeed.
    void initTestCase() { trustTestCertificateAuthority(); }
    void checkResponseMapsStatusAndMessage_data();
    void checkResponseMapsStatusAndMessage();
    void restAddressEncodesEachSegment_data();
    void restAddressEncodesEachSegment();
    void authorizedRequestCarriesTokenAndJsonHeadersUnderTheSitePath();
    void concurrentCallsShareOneRefresh();
    void concurrentCallersShareOneKeychainRead();
    void oneRetryAfter401_data();
    void oneRetryAfter401();
    void retryAfter401UsesNewerTokenWithoutRefresh();
    void expiryAtNowCountsAsExpired();
    void refreshWindowAtNowRequiresSignInWithoutRequest();
    void refusedRefreshForgetsSession_data();
    void refusedRefreshForgetsSession();
    void failedKeyringWriteKeepsPreviousSession();
    void undecodableStoredSessionIsDeleted();
    void keychainReadFailureLeavesCredentialsUnloaded();
    void redirectsFollowedOnlyWithinOrigin_data();
    void redirectsFollowedOnlyWithinOrigin();
    void websiteFailuresReachCaller_data();
    void websiteFailuresReachCaller();
    void cancelledRequestIsCancellationButTimeoutIsNot();
    void injectedNetworkCarriesEveryRequestWithTheSameSettings();
};

void WebsiteCoreTest::checkResponseMapsStatusAndMessage_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("text");
    // Generic text expected whenever a failing response carries no usable message.
    const auto statusText = [](int code) {
        return QStringLiteral("The website returned an error (%1). Please try again.").arg(code);
    };
    // 349 letters, then one character of four code units: 350 characters in all.
    const auto kept = QStringLiteral("é").repeated(349) + QStringLiteral("👍🏽");
    // The 50 extra letters push the message past the limit, and the expected text is `kept`: the
    // cut counts whole characters, so the four-unit character at position 350 stays intact.
    const auto longMessage = kept + QStringLiteral("x").repeated(50);
    // Any 2xx status passes, even with an empty body (the 299 row).
    QTest::newRow("200") << 200 << QByteArray("{}") << false << QString();
    QTest::newRow("299") << 299 << QByteArray() << false << QString();
    // A 401 always gets the fixed sign-in text, whatever message the server sent.
    QTest::newRow("401 with message")
        << 401 << QByteArray(R"({"message":"no"})") << true
        << QStringLiteral("Your connection expired. Please sign in again.");
    QTest::newRow("500 with message") << 500 << QByteArray(R"({"message":"Down for upkeep."})")
                                      << true << QStringLiteral("Down for upkeep.");
    QTest::newRow("first 350 characters")
        << 500 << QJsonDocument(QJsonObject{{QStringLiteral("message"), longMessage}}).toJson()
        << true << kept;
    // An empty string message gives an empty description, not the generic status text.
    QTest::newRow("empty message") << 403 << QByteArray(R"({"message":""})") << true << QString();
    // A message that isn't a string, a body that isn't an object and a body that isn't JSON all
    // fall back to the status text.
    QTest::newRow("number message")
        << 500 << QByteArray(R"({"message":5})") << true << statusText(500);
    QTest::newRow("array body") << 502 << QByteArray(R"(["message"])") << true << statusText(502);
    QTest::newRow("plain text") << 404 << QByteArray("Not Found") << true << statusText(404);
    // A 302 that reaches checkResponse counts as a failure, which is how a redirect that wasn't
    // followed surfaces.
    QTest::newRow("refused redirect") << 302 << QByteArray() << true << statusText(302);
}

// Passes only if checkResponse throws exactly when `fails` is set; an exception of another type
// escapes and fails the row.
void WebsiteCoreTest::checkResponseMapsStatusAndMessage() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, fails);
    QFETCH(QString, text);
    try {
        XeloWordPressService::checkResponse(status, body);
        QVERIFY(!fails);
    } catch (const XeloWebsiteError& error) {
        QVERIFY(fails);
        QCOMPARE(error.description(), text);
    }
}

void WebsiteCoreTest::restAddressEncodesEachSegment_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("address"); // empty: refused
    const auto base = QStringLiteral("https://example.com");
    QTest::newRow("plain")
        << base << QStringLiteral("magnatrel")
        << QStringLiteral(
               "https://example.com/wp-json/quandrel-corvexa/v1/products/magnatrel/manifest");
    // The site's port and base path are kept, and its trailing slash doesn't double up before
    // wp-json.
    QTest::newRow("site path kept")
        << QStringLiteral("https://example.com:8443/base/") << QStringLiteral("a")
        << QStringLiteral(
               "https://example.com:8443/base/wp-json/quandrel-corvexa/v1/products/a/manifest");
    // Slashes and dots are percent-encoded inside the id's own segment, so the id can't step out
    // of the products path.
    QTest::newRow("slash stays in its segment")
        << base << QStringLiteral("../../wp-admin")
        << QStringLiteral("https://example.com/wp-json/quandrel-corvexa/v1/products/"
                          "..%2F..%2Fwp-admin/manifest");
    QTest::newRow("query and percent")
        << base << QStringLiteral("a?b#c%")
        << QStringLiteral(
               "https://example.com/wp-json/quandrel-corvexa/v1/products/a%3Fb%23c%25/manifest");
    // ".", ".." and an empty id are refused: WebsiteAddress::rest throws instead of building a
    // URL.
    QTest::newRow("dot") << base << QStringLiteral(".") << QString();
    QTest::newRow("dot dot") << base << QStringLiteral("..") << QString();
    QTest::newRow("empty") << base << QString() << QString();
}

// A thrown error must match a row that expects refusal, and its description is printed on
// mismatch; otherwise the fully encoded form must match exactly.
void WebsiteCoreTest::restAddressEncodesEachSegment() {
    QFETCH(QString, site);
    QFETCH(QString, id);
    QFETCH(QString, address);
    const XeloWebsiteConfiguration configuration(site);
    try {
        const auto url = WebsiteAddress::rest(
            configuration, {QStringLiteral("products"), id, QStringLiteral("manifest")});
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
    } catch (const XeloWebsiteError& error) {
        QVERIFY2(address.isEmpty(), qPrintable(error.description()));
    }
}

void WebsiteCoreTest::authorizedRequestCarriesTokenAndJsonHeadersUnderTheSitePath() {
    // Putting the site under "site/" checks that every request keeps that path prefix.
    WebsiteRig rig(QStringLiteral("site/"));
    const auto session = rig.website.issueSession(rig.now);
    rig.saveSession(session);
    auto probe = fetch(rig.service);
    AWAIT_PROBE(probe);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(probe.value().account.email, QStringLiteral("ada@example.com"));
    const auto sent = rig.website.requests(QStringLiteral("GET"), kSnapshot);
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].target.startsWith(QStringLiteral("/site/wp-json/")));
    QCOMPARE(sent[0].header(QStringLiteral("Authorization")),
             QStringLiteral("Bearer ") + session.accessToken);
    QCOMPARE(sent[0].header(QStringLiteral("Accept")), QStringLiteral("application/json"));
    // A bodiless GET carries no content type, and no cookies go out.
    QVERIFY(!sent[0].headers.contains(QStringLiteral("content-type")));
    QVERIFY(!sent[0].headers.contains(QStringLiteral("cookie")));
}

// Access has expired, and the token endpoint is delayed 200 ms, so the second fetch arrives while
// the first refresh is still running and must wait for it.
void WebsiteCoreTest::concurrentCallsShareOneRefresh() {
    WebsiteRig rig;
    rig.saveExpiredAccess();
    rig.website.setDelay(FakeWebsite::kRest + QStringLiteral("token"), 200ms);
    auto first = fetch(rig.service);
    auto second = fetch(rig.service);
    AWAIT_PROBE(first);
    AWAIT_PROBE(second);
    QVERIFY2(!first.failed() && !second.failed(),
             qPrintable(first.errorText() + second.errorText()));
    // One POST to the token endpoint serves both fetches.
    QCOMPARE(rig.restCount(QStringLiteral("POST"), QStringLiteral("token")), 1);
    const auto refreshed = rig.storedSession();
    QVERIFY(refreshed.has_value());
    // Every snapshot GET, from either fetch, carries the token that the single refresh stored.
    for (const auto& request : rig.website.requests(QStringLiteral("GET"), kSnapshot))
        QCOMPARE(request.header(QStringLiteral("Authorization")),
                 QStringLiteral("Bearer ") + refreshed->accessToken);
}

// Reads are held so that two restores and a fetch all queue before the first read finishes; after
// release, one store read serves all three.
void WebsiteCoreTest::concurrentCallersShareOneKeychainRead() {
    WebsiteRig rig;
    rig.saveSession(rig.website.issueSession(rig.now));
    rig.store->holdReads();
    TaskProbe<bool> first([&] { return rig.service.restoreSession({}); });
    TaskProbe<bool> second([&] { return rig.service.restoreSession({}); });
    auto third = fetch(rig.service);
    rig.store->releaseReads();
    AWAIT_PROBE(first);
    AWAIT_PROBE(second);
    AWAIT_PROBE(third);
    QVERIFY(first.value() && second.value());
    QVERIFY(!third.failed());
    QCOMPARE(rig.store->reads, 1);
}

void WebsiteCoreTest::oneRetryAfter401_data() {
    QTest::addColumn<bool>("always");
    QTest::newRow("401 once") << false;
    QTest::newRow("401 always") << true;
}

// With one rejection the retry succeeds; with every request rejected, the second 401 ends the call
// with signInRequired.
void WebsiteCoreTest::oneRetryAfter401() {
    QFETCH(bool, always);
    WebsiteRig rig;
    const auto session = rig.website.issueSession(rig.now);
    rig.saveSession(session);
    if (always)
        rig.website.setRejectAllRESTRequests(true);
    else
        rig.website.rejectNextRESTRequests(1);
    auto probe = fetch(rig.service);
    AWAIT_PROBE(probe);
    // Two GETs in both rows: a call retries at most once after a 401.
    QCOMPARE(rig.restCount(QStringLiteral("GET"), QStringLiteral("snapshot")), 2);
    // The rejected token equals the saved one, so the retry forces a refresh.
    QCOMPARE(rig.restCount(QStringLiteral("POST"), QStringLiteral("token")), 1);
    const auto sent = rig.website.requests(QStringLiteral("GET"), kSnapshot);
    // The retry never reuses the token that was just rejected.
    QVERIFY(sent[1].header(QStringLiteral("Authorization")) !=
            QStringLiteral("Bearer ") + session.accessToken);
    if (always)
        QCOMPARE(websiteErrorOf(probe.error()), XeloWebsiteError::Case::signInRequired);
    else
        QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
}

// A call that fails with 401 after another call stored a fresh token retries with that token.
void WebsiteCoreTest::retryAfter401UsesNewerTokenWithoutRefresh() {
    WebsiteRig rig;
    const auto original = rig.website.issueSession(rig.now);
    rig.saveSession(original);
    rig.website.rejectNextRESTRequests(1);
    // The 400 ms delay holds the first call's rejected answer while the second call refreshes and
    // stores a fresh token.
    rig.website.setDelay(kSnapshot, 400ms);
    auto first = fetch(rig.service);
    // Waits until the first GET has been sent before moving the clock.
    QTRY_COMPARE(rig.restCount(QStringLiteral("GET"), QStringLiteral("snapshot")), 1);
    rig.now = original.accessExpires + 1; // the second call finds the access token expired
    auto second = fetch(rig.service);
    AWAIT_PROBE(first);
    AWAIT_PROBE(second);
    QVERIFY2(!first.failed() && !second.failed(),
             qPrintable(first.errorText() + second.errorText()));
    // Only the second call refreshes; the first call's retry finds a stored token that differs
    // from the rejected one and uses it.
    QCOMPARE(rig.restCount(QStringLiteral("POST"), QStringLiteral("token")), 1);
    const auto fresh = rig.storedSession()->accessToken;
    const auto sent = rig.website.requests(QStringLiteral("GET"), kSnapshot);
    // Three GETs: the first call's rejected try, the second call's try after refreshing, and the
    // first call's retry.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.last().header(QStringLiteral("Authorization")),
             QStringLiteral("Bearer ") + fresh);
}

void WebsiteCoreTest::expiryAtNowCountsAsExpired() {
    WebsiteRig rig;
    auto session = rig.website.issueSession(rig.now);
    // Access expiring exactly now must already count as expired.
    session.accessExpires = rig.now;
    rig.saveSession(session);
    auto probe = fetch(rig.service);
    AWAIT_PROBE(probe);
    QVERIFY(!probe.failed());
    // Worked number: the fake grants 3600 seconds, and 3600 − 30 gives the 3570 checked below.
    QCOMPARE(rig.restCount(QStringLiteral("POST"), QStringLiteral("token")), 1);
    // The new access token lives expires_in minus 30 seconds.
    QCOMPARE(rig.storedSession()->accessExpires, rig.now + 3570);
}

void WebsiteCoreTest::refreshWindowAtNowRequiresSignInWithoutRequest() {
    WebsiteRig rig;
    auto session = rig.website.issueSession(rig.now);
    // Access is already past, and the refresh token expires exactly now, so there is nothing left
    // to refresh with.
    session.accessExpires = rig.now - 10;
    session.refreshExpires = rig.now;
    rig.saveSession(session);
    auto probe = fetch(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(websiteErrorOf(probe.error()), XeloWebsiteError::Case::signInRequired);
    // The service fails before sending anything at all.
    QVERIFY(rig.website.requests().isEmpty());
    QCOMPARE(rig.storedSession(), session); // kept until a sign-in replaces it
}

void WebsiteCoreTest::refusedRefreshForgetsSession_data() {
    QTest::addColumn<bool>("rotatedElsewhere");
    QTest::newRow("refresh token expired") << false;
    QTest::newRow("refresh token already rotated") << true;
}

// A refresh is refused in one of two ways: the fake expires all refresh tokens, or a second
// service with its own store refreshes the same session first, so the rig's refresh token is
// already spent.
void WebsiteCoreTest::refusedRefreshForgetsSession() {
    QFETCH(bool, rotatedElsewhere);
    WebsiteRig rig;
    const auto session = rig.saveExpiredAccess();
    if (rotatedElsewhere) {
        auto otherStore = std::make_shared<MemoryCredentialStore>();
        otherStore->items[QStringLiteral("session")] = session.encoded();
        XeloWordPressService other(rig.website.configuration(), rig.browser, otherStore);
        // Shares the rig's clock, so both services judge expiry at the same moment.
        other.setClock([&rig] { return rig.now; });
        auto used = fetch(other);
        AWAIT_PROBE(used);
        QVERIFY(!used.failed());
    } else {
        rig.website.expireRefreshTokens();
    }
    auto probe = fetch(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(websiteErrorOf(probe.error()), XeloWebsiteError::Case::signInRequired);
    // A refused refresh deletes the stored session.
    QCOMPARE(rig.storedSession(), std::nullopt);
    TaskProbe<bool> restored([&] { return rig.service.restoreSession({}); });
    AWAIT_PROBE(restored);
    QCOMPARE(restored.value(), false);
    // The later restore returns false without reading the store again: the service already knows
    // the session is gone.
    QCOMPARE(rig.store->reads, 1);
}

void WebsiteCoreTest::failedKeyringWriteKeepsPreviousSession() {
    WebsiteRig rig;
    const auto session = rig.saveExpiredAccess();
    // Makes every store write fail with this code, so the session the refresh obtains can't be
    // saved.
    rig.store->writeFailure = 5;
    auto probe = fetch(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(websiteErrorOf(probe.error()), XeloWebsiteError::Case::keychain);
    QCOMPARE(probe.errorText(),
             QStringLiteral("Corvexa could not save the connection in Keychain."));
    QCOMPARE(rig.storedSession(), session);
    // The fetch stops after the failed save and never asks for the snapshot.
    QCOMPARE(rig.restCount(QStringLiteral("GET"), QStringLiteral("snapshot")), 0);
    // The service still holds the old session: the next call tries to refresh it again.
    rig.store->writeFailure.reset();
    auto again = fetch(rig.service);
    AWAIT_PROBE(again);
    // The second POST is a fresh refresh attempt that again sends the old refresh token, since the
    // new one was never kept.
    QCOMPARE(rig.restCount(QStringLiteral("POST"), QStringLiteral("token")), 2);
    const auto sent =
        rig.website.requests(QStringLiteral("POST"), FakeWebsite::kRest + QStringLiteral("token"));
    QCOMPARE(sent[1].json().value(QStringLiteral("refresh_token")).toString(),
             session.refreshToken);
}

void WebsiteCoreTest::undecodableStoredSessionIsDeleted() {
    WebsiteRig rig;
    auto json = QJsonDocument::fromJson(rig.website.issueSession(rig.now).encoded()).object();
    // Without refreshExpires, the stored session no longer decodes.
    json.remove(QStringLiteral("refreshExpires"));
    rig.store->items[QStringLiteral("session")] = QJsonDocument(json).toJson();
    TaskProbe<bool> probe([&] { return rig.service.restoreSession({}); });
    AWAIT_PROBE(probe);
    QCOMPARE(probe.value(), false);
    // restoreSession deletes the undecodable entry once and reports that no session exists.
    QCOMPARE(rig.store->deletes, 1);
    QVERIFY(rig.store->items.empty());
}

void WebsiteCoreTest::keychainReadFailureLeavesCredentialsUnloaded() {
    WebsiteRig rig;
    rig.saveSession(rig.website.issueSession(rig.now));
    // The store fails reads with this code, so restoreSession throws a keyring error.
    rig.store->readFailure = -25291;
    TaskProbe<bool> failed([&] { return rig.service.restoreSession({}); });
    AWAIT_PROBE(failed);
    QCOMPARE(websiteErrorOf(failed.error()), XeloWebsiteError::Case::keychain);
    rig.store->readFailure.reset();
    TaskProbe<bool> retried([&] { return rig.service.restoreSession({}); });
    AWAIT_PROBE(retried);
    QVERIFY(retried.value());
    // The failed read left nothing loaded, so the second restore reads the store again and
    // succeeds.
    QCOMPARE(rig.store->reads, 2);
}

void WebsiteCoreTest::redirectsFollowedOnlyWithinOrigin_data() {
    QTest::addColumn<QString>("location"); // %1: the port
    QTest::addColumn<bool>("followed");
    const auto moved = FakeWebsite::kRest + QStringLiteral("moved");
    // A relative location resolves against the request's own origin.
    QTest::newRow("same origin, relative") << QStringLiteral("/") + moved << true;
    // Host comparison ignores case, and an explicit port that matches the site's counts as the
    // same origin.
    QTest::newRow("same origin, host in capitals, explicit port")
        << QStringLiteral("https://LOCALHOST:%1/") + moved << true;
    // A different host (even for the same machine), scheme, user info or port makes the redirect
    // cross-origin, so it is refused.
    QTest::newRow("other host") << QStringLiteral("https://127.0.0.1:%1/") + moved << false;
    QTest::newRow("plain http") << QStringLiteral("http://localhost:%1/") + moved << false;
    QTest::newRow("user name") << QStringLiteral("https://ada@localhost:%1/") + moved << false;
    QTest::newRow("other port") << QStringLiteral("https://localhost:1/") + moved << false;
}

void WebsiteCoreTest::redirectsFollowedOnlyWithinOrigin() {
    QFETCH(QString, location);
    QFETCH(bool, followed);
    WebsiteRig rig;
    rig.saveSession(rig.website.issueSession(rig.now));
    const auto moved = FakeWebsite::kRest + QStringLiteral("moved");
    // The target route checks the token like the real endpoint and answers with the sample
    // snapshot.
    rig.website.addRoute(QStringLiteral("GET"), moved,
                         [&website = rig.website](const auto& request, auto& response) {
                             if (website.authorize(request, response))
                                 FakeWebsite::answer(response, 200, FakeWebsite::sampleSnapshot());
                         });
    // Only rows whose location holds a placeholder get the fake site's port substituted.
    rig.website.setRedirect(QStringLiteral("GET"), kSnapshot, 302,
                            location.contains(u'%') ? location.arg(rig.website.port()) : location);
    auto probe = fetch(rig.service);
    AWAIT_PROBE(probe);
    // The target is requested exactly when the redirect is followed; a refused redirect surfaces
    // as the generic 302 error.
    QCOMPARE(rig.website.count(QStringLiteral("GET"), moved), followed ? 1 : 0);
    if (followed)
        QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    else
        QCOMPARE(probe.errorText(),
                 QStringLiteral("The website returned an error (302). Please try again."));
}

void WebsiteCoreTest::websiteFailuresReachCaller_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    const auto missing = QStringLiteral("The data couldn’t be read because it is missing.");
    const auto malformed =
        QStringLiteral("The data couldn’t be read because it isn’t in the correct format.");
    // A 400-letter message, of which the first 350 reach the caller.
    const QByteArray longMessage = "{\"message\":\"" + QByteArray(400, 'm') + "\"}";
    QTest::newRow("500 with message") << 500 << QByteArray(R"({"code":"x","message":"Try later."})")
                                      << QStringLiteral("Try later.");
    QTest::newRow("500 with long message") << 500 << longMessage << QString(350, u'm');
    QTest::newRow("500 without message")
        << 500 << QByteArray("<html>oops</html>")
        << QStringLiteral("The website returned an error (500). Please try again.");
    // A truncated body that includes a token-like value yields only the generic format message;
    // none of the body's content appears in it.
    QTest::newRow("bad JSON holding a token")
        << 200 << QByteArray(R"({"account": {"name": "secret-token-123")") << malformed;
    auto noNews = FakeWebsite::sampleSnapshot();
    noNews.remove(QStringLiteral("news"));
    QTest::newRow("news missing") << 200 << QJsonDocument(noNews).toJson() << missing;
}

void WebsiteCoreTest::websiteFailuresReachCaller() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    WebsiteRig rig;
    rig.saveSession(rig.website.issueSession(rig.now));
    rig.website.setCannedAnswer(QStringLiteral("GET"), kSnapshot, status, body);
    auto probe = fetch(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(probe.errorText(), text);
    // Failures in the website's answer leave the stored session in place.
    QVERIFY(rig.storedSession().has_value());
}

void WebsiteCoreTest::cancelledRequestIsCancellationButTimeoutIsNot() {
    WebsiteRig rig;
    rig.saveSession(rig.website.issueSession(rig.now));
    // The 3 s delay keeps the snapshot request in flight long enough to cancel it.
    rig.website.setDelay(kSnapshot, 3s);
    CancelSource source;
    auto probe = fetch(rig.service, source.token());
    QTRY_COMPARE(rig.restCount(QStringLiteral("GET"), QStringLiteral("snapshot")), 1);
    source.cancel();
    // Finishing within 1 s, well before the 3 s delay ends, shows cancellation ends the wait at
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(probe.finished(), 1000);
    QVERIFY(probe.cancelled());

    // A bare transport with a 100 ms request limit against the same delayed endpoint.
    WebsiteTransport transport(rig.website.configuration(), nullptr);
    TaskProbe<WebsiteResponse> timedOut([&] {
        return transport.send(
            WebsiteTransport::request(QUrl(rig.website.address(kSnapshot)), 100ms), "GET",
            std::nullopt, {});
    });
    AWAIT_PROBE(timedOut);
    // A timeout is reported as an ordinary error with its own text, never as cancellation.
    QVERIFY(!timedOut.cancelled());
    QCOMPARE(timedOut.errorText(), QStringLiteral("The request timed out."));
}

namespace {
// Notes every request it is handed, with the settings it came with.
class RecordingNetwork final : public QNetworkAccessManager {
public:
    // Copies of each request, in the order they were created.
    QList<QNetworkRequest> seen;

protected:
    // Records the request, then hands it on unchanged, so the request still goes out.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        seen << request;
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
};
} // namespace

void WebsiteCoreTest::injectedNetworkCarriesEveryRequestWithTheSameSettings() {
    FakeWebsite website;
    RecordingNetwork network;
    auto store = std::make_shared<MemoryCredentialStore>();
    auto session = website.issueSession();
    // Access expired a second ago by the current time, forcing a refresh before the snapshot.
    session.accessExpires = currentWebsiteTime() - 1;
    store->items[QStringLiteral("session")] = session.encoded();
    XeloWordPressService service(website.configuration(), std::make_shared<FetchingBrowser>(),
                                 store, &network);
    auto probe = fetch(service);
    AWAIT_PROBE(probe);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(network.seen.size(), 2); // the refresh, then the snapshot
    // Both requests, refresh and snapshot, carry the same settings, so injecting a network manager
    // doesn't change how requests are made.
    for (const auto& request : network.seen) {
        QCOMPARE(request.attribute(QNetworkRequest::Http2AllowedAttribute).toBool(), false);
        // Manual redirects mean the network layer never follows a redirect on its own.
        QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::ManualRedirectPolicy));
        QCOMPARE(request.attribute(QNetworkRequest::CookieLoadControlAttribute).toInt(),
                 int(QNetworkRequest::Manual));
        QCOMPARE(request.attribute(QNetworkRequest::CacheLoadControlAttribute).toInt(),
                 int(QNetworkRequest::AlwaysNetwork));
    }
}

// Runs the tests with an event loop but no GUI, which the asynchronous probes rely on.
QTEST_GUILESS_MAIN(WebsiteCoreTest)
#include "tst_website_core.moc"
