#include "TestCertificates.h"
#include "WebsiteRig.h"
#include "website/XeloPKCE.h"
#include "website/XeloWebsiteError.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrlQuery>
#include <future>

using namespace std::chrono_literals;

namespace {
const auto kToken = FakeWebsite::kRest + QStringLiteral("token");
const auto kLogout = FakeWebsite::kRest + QStringLiteral("logout");

TaskProbe<CorvexaAccount> signIn(XeloWordPressService& service) {
    return TaskProbe<CorvexaAccount>([&service] { return service.signIn({}); });
}

TaskProbe<bool> restore(XeloWordPressService& service) {
    return TaskProbe<bool>([&service] { return service.restoreSession({}); });
}

TaskProbe<void> signOut(XeloWordPressService& service) {
    return TaskProbe<void>([&service] { return service.signOut(); });
}

// The same program started again: a new service over the rig's keyring, website and clock.
std::unique_ptr<XeloWordPressService> nextStart(WebsiteRig& rig) {
    auto service = std::make_unique<XeloWordPressService>(
        rig.website.configuration(), rig.browser, rig.store, nullptr,
        XeloWordPressService::Tools{QStringLiteral("/nonexistent/pkgutil"),
                                    QStringLiteral("/nonexistent/spctl")});
    service->setClock([&rig] { return rig.now; });
    return service;
}

// The keychain status of a failure, or nothing when it is no keyring failure.
std::optional<int> keychainStatusOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const XeloWebsiteError& websiteError) {
        if (websiteError.kind() == XeloWebsiteError::Case::keychain)
            return websiteError.code();
    } catch (...) {
    }
    return std::nullopt;
}

// The tokens of `session`, as FakeWebsite::acceptedTokens() lists them.
QStringList tokensOf(const std::optional<WebsiteSession>& session) {
    QStringList tokens;
    if (session)
        tokens << session->accessToken << session->refreshToken;
    tokens.sort();
    return tokens;
}

// The value of `name` in the callback, or the callback with that value replaced.
QString withItem(const QString& callback, const QString& name, const QString& value) {
    QUrl url(callback);
    QUrlQuery query(url);
    query.removeAllQueryItems(name);
    query.addQueryItem(name, value);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}
} // namespace

// Signing in through the browser, reusing a saved sign-in, and signing out.
class WebsiteAccountTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { trustTestCertificateAuthority(); }
    void browserSignInExchangesCodeWithItsVerifier();
    void savedSignInSparesTheBrowser_data();
    void savedSignInSparesTheBrowser();
    void passedRefreshWindowRestoresNothingAndSignsInAnew();
    void rejectedSavedSignInIsForgottenBeforeTheBrowser();
    void refreshFailureOtherThan401DoesNotOpenTheBrowser();
    void browserSignInFailuresChangeNothing_data();
    void browserSignInFailuresChangeNothing();
    void refusedKeyringWriteEndsTheNewSessionOnTheWebsite_data();
    void refusedKeyringWriteEndsTheNewSessionOnTheWebsite();
    void failingSnapshotAfterExchangeKeepsTheNewSession();
    void signOutPostsLogoutAndForgetsEverything();
    void signOutWithoutSessionSendsNothing();
    void signOutIgnoresAFailingLogout();
    void signOutLeavesARunningRefreshNothingToStore();
    void failedKeyringDeleteAtSignOutStillSignsOut();
    void signOutWhileTheSignInWritesItsSessionEndsIt();
    void signOutLeavesASignInThatFinishedDuringItsLogout();
    void signOutHoldsBeforeTheWebsiteAnswers_data();
    void signOutHoldsBeforeTheWebsiteAnswers();
    void refreshOvertakenBySignOutStoresNothing_data();
    void refreshOvertakenBySignOutStoresNothing();
};

void WebsiteAccountTest::browserSignInExchangesCodeWithItsVerifier() {
    WebsiteRig rig(QStringLiteral("site/"));
    auto probe = signIn(rig.service);
    AWAIT_PROBE(probe);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(probe.value().name, QStringLiteral("Ada Quill"));

    QCOMPARE(rig.browser->pages.size(), 1);
    const auto page = rig.browser->pages.first();
    QVERIFY(page.toString().startsWith(rig.website.address(FakeWebsite::kSignInPage) + u'?'));
    const QUrlQuery query(page);
    QStringList names;
    for (const auto& item : query.queryItems())
        names << item.first;
    QCOMPARE(names, QStringList({"action", "client_id", "redirect_uri", "response_type",
                                 "code_challenge_method", "code_challenge", "state"}));
    QCOMPARE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded),
             QStringLiteral("com.quandrel.corvexa://auth/complete"));

    const auto exchange = rig.website.requests(QStringLiteral("POST"), kToken);
    QCOMPARE(exchange.size(), 1);
    const auto grant = exchange[0].json();
    QCOMPARE(grant.value("grant_type").toString(), QStringLiteral("authorization_code"));
    QCOMPARE(grant.value("client_id").toString(), QStringLiteral("corvexa-macos"));
    QCOMPARE(XeloPKCE::challenge(grant.value("code_verifier").toString()),
             query.queryItemValue("code_challenge"));
    QCOMPARE(exchange[0].header("content-type"), QStringLiteral("application/json"));
    QVERIFY(!exchange[0].headers.contains("authorization"));
    QVERIFY(!exchange[0].headers.contains("accept"));

    const auto stored = rig.storedSession();
    QVERIFY(stored.has_value());
    QCOMPARE(stored->accessExpires, rig.now + 3570);
    QCOMPARE(stored->refreshExpires, rig.now + 30 * 24 * 3600);
    QCOMPARE(rig.restCount("GET", "snapshot"), 1);
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    QVERIFY(restored.value());
}

void WebsiteAccountTest::savedSignInSparesTheBrowser_data() {
    QTest::addColumn<bool>("accessExpired");
    QTest::newRow("access token valid") << false;
    QTest::newRow("access token expired") << true;
}

void WebsiteAccountTest::savedSignInSparesTheBrowser() {
    QFETCH(bool, accessExpired);
    WebsiteRig rig;
    if (accessExpired)
        rig.saveExpiredAccess();
    else
        rig.saveSession(rig.website.issueSession(rig.now));
    auto probe = signIn(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(probe.value().email, QStringLiteral("ada@example.com"));
    QVERIFY(rig.browser->pages.isEmpty());
    QCOMPARE(rig.restCount("POST", "token"), accessExpired ? 1 : 0);
    QCOMPARE(rig.restCount("GET", "snapshot"), 1);
}

void WebsiteAccountTest::passedRefreshWindowRestoresNothingAndSignsInAnew() {
    WebsiteRig rig;
    auto old = rig.website.issueSession(rig.now - 40 * 24 * 3600);
    rig.saveSession(old);
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    QCOMPARE(restored.value(), false);
    QVERIFY(rig.website.requests().isEmpty());
    auto probe = signIn(rig.service);
    AWAIT_PROBE(probe);
    QVERIFY(!probe.failed());
    QCOMPARE(rig.browser->pages.size(), 1);
    QVERIFY(rig.storedSession()->accessToken != old.accessToken);
}

void WebsiteAccountTest::rejectedSavedSignInIsForgottenBeforeTheBrowser() {
    WebsiteRig rig;
    rig.saveExpiredAccess();
    rig.website.expireRefreshTokens();
    auto probe = signIn(rig.service);
    AWAIT_PROBE(probe);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(rig.browser->pages.size(), 1);
    QVERIFY(rig.store->deletes >= 1);
    QCOMPARE(rig.restCount("POST", "token"), 2); // the refused refresh, then the code
}

void WebsiteAccountTest::refreshFailureOtherThan401DoesNotOpenTheBrowser() {
    WebsiteRig rig;
    const auto session = rig.saveExpiredAccess();
    rig.website.setCannedAnswer("POST", kToken, 503, "Service Unavailable", "text/plain");
    auto probe = signIn(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(probe.errorText(),
             QStringLiteral("The website returned an error (503). Please try again."));
    QVERIFY(rig.browser->pages.isEmpty());
    QCOMPARE(rig.storedSession(), session);
}

void WebsiteAccountTest::browserSignInFailuresChangeNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exchanges");
    QTest::newRow("user refuses") << "refused"
                                  << "Sign-in cancelled." << 0;
    QTest::newRow("callback with another state")
        << "state"
        << "The website sign-in could not be verified. Please try again." << 0;
    QTest::newRow("code the website never issued") << "code"
                                                   << "The sign-in code is not valid." << 1;
    QTest::newRow("keyring refuses the new session")
        << "keyring"
        << "Corvexa could not save the connection in Keychain." << 1;
}

void WebsiteAccountTest::browserSignInFailuresChangeNothing() {
    QFETCH(QString, fault);
    QFETCH(QString, text);
    QFETCH(int, exchanges);
    WebsiteRig rig;
    if (fault == u"refused")
        rig.website.setSignInRefused(true);
    if (fault == u"state")
        rig.browser->tamper = [](const QString& callback) {
            return withItem(callback, QStringLiteral("state"), XeloPKCE::random());
        };
    if (fault == u"code")
        rig.browser->tamper = [](const QString& callback) {
            return withItem(callback, QStringLiteral("code"), XeloPKCE::random());
        };
    if (fault == u"keyring")
        rig.store->writeFailure = -34018;
    auto probe = signIn(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(probe.errorText(), text);
    QCOMPARE(rig.restCount("POST", "token"), exchanges);
    QCOMPARE(rig.restCount("GET", "snapshot"), 0);
    QVERIFY(rig.store->items.empty());
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    QCOMPARE(restored.value(), false);
}

void WebsiteAccountTest::refusedKeyringWriteEndsTheNewSessionOnTheWebsite_data() {
    QTest::addColumn<QString>("accessToken"); // the new access token once the keyring refuses
    QTest::addColumn<int>("logouts");
    QTest::addColumn<int>("exchanges");
    QTest::newRow("access token valid") << "valid" << 1 << 1;
    // Renewed before the logout, which then carries the renewed token alone.
    QTest::newRow("access token expired") << "expired" << 1 << 2;
    QTest::newRow("access token refused once") << "refused" << 2 << 2;
}

// A sign-in whose session the keyring refused failed, but left that session live on the
// website: the program held its tokens and sent no logout.
void WebsiteAccountTest::refusedKeyringWriteEndsTheNewSessionOnTheWebsite() {
    QFETCH(QString, accessToken);
    QFETCH(int, logouts);
    QFETCH(int, exchanges);
    WebsiteRig rig;
    rig.store->writeFailure = -128;
    rig.store->holdWrites();
    auto probe = signIn(rig.service);
    QTRY_COMPARE(rig.store->writes, 1);
    if (accessToken == u"expired")
        rig.now += 3600;
    // The website, too, no longer takes the access token the exchange issued.
    if (accessToken != u"valid")
        rig.website.expireAccessTokens();
    rig.store->releaseWrites();
    AWAIT_PROBE(probe);

    QCOMPARE(keychainStatusOf(probe.error()), std::optional<int>(-128));
    QCOMPARE(probe.errorText(),
             QStringLiteral("Corvexa could not save the connection in Keychain."));
    QCOMPARE(rig.website.count("POST", kLogout), logouts);
    QCOMPARE(rig.restCount("POST", "token"), exchanges);
    QCOMPARE(rig.website.acceptedTokens(), QStringList());
    QCOMPARE(rig.restCount("GET", "snapshot"), 0);
    QVERIFY(rig.store->items.empty());
}

void WebsiteAccountTest::failingSnapshotAfterExchangeKeepsTheNewSession() {
    WebsiteRig rig;
    rig.website.setCannedAnswer("GET", FakeWebsite::kRest + QStringLiteral("snapshot"), 500,
                                R"({"message":"Catalogue offline."})");
    auto probe = signIn(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(probe.errorText(), QStringLiteral("Catalogue offline."));
    QVERIFY(rig.storedSession().has_value());
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    QVERIFY(restored.value());
}

void WebsiteAccountTest::signOutPostsLogoutAndForgetsEverything() {
    WebsiteRig rig;
    const auto session = rig.website.issueSession(rig.now);
    rig.saveSession(session);
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    auto probe = signOut(rig.service);
    AWAIT_PROBE(probe);
    QVERIFY(!probe.failed());
    const auto logout = rig.website.requests("POST", kLogout);
    QCOMPARE(logout.size(), 1);
    QCOMPARE(logout[0].body, QByteArray("{}"));
    QCOMPARE(logout[0].header("content-type"), QStringLiteral("application/json"));
    QCOMPARE(logout[0].header("authorization"), QStringLiteral("Bearer ") + session.accessToken);
    QVERIFY(rig.store->items.empty());
    // Signed out for good: the keyring is not read again.
    rig.saveSession(session);
    auto again = restore(rig.service);
    AWAIT_PROBE(again);
    QCOMPARE(again.value(), false);
    QCOMPARE(rig.store->reads, 1);
}

void WebsiteAccountTest::signOutWithoutSessionSendsNothing() {
    WebsiteRig rig;
    auto probe = signOut(rig.service);
    AWAIT_PROBE(probe);
    QVERIFY(!probe.failed());
    QVERIFY(rig.website.requests().isEmpty());
    QCOMPARE(rig.store->deletes, 1);
}

void WebsiteAccountTest::signOutIgnoresAFailingLogout() {
    WebsiteRig rig;
    rig.saveSession(rig.website.issueSession(rig.now));
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    rig.website.setCannedAnswer("POST", kLogout, 500, R"({"message":"Nope."})");
    auto probe = signOut(rig.service);
    AWAIT_PROBE(probe);
    QVERIFY2(!probe.failed(), qPrintable(probe.errorText()));
    QCOMPARE(rig.website.count("POST", kLogout), 1);
    QVERIFY(rig.store->items.empty());
}

// A refresh in flight when the sign-out begins finds its session gone and stores nothing.
void WebsiteAccountTest::signOutLeavesARunningRefreshNothingToStore() {
    WebsiteRig rig;
    rig.saveExpiredAccess();
    rig.website.setDelay(kToken, 2s);
    auto fetching = TaskProbe<CorvexaSnapshot>([&] { return rig.service.fetchSnapshot({}); });
    QTRY_COMPARE(rig.restCount("POST", "token"), 1);
    auto probe = signOut(rig.service);
    AWAIT_PROBE(probe);
    AWAIT_PROBE(fetching);
    QVERIFY(!probe.failed());
    QVERIFY(fetching.failed());
    QVERIFY(rig.store->items.empty());
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    QCOMPARE(restored.value(), false);
}

void WebsiteAccountTest::failedKeyringDeleteAtSignOutStillSignsOut() {
    WebsiteRig rig;
    rig.saveSession(rig.website.issueSession(rig.now));
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    rig.store->deleteFailure = -25293;
    auto probe = signOut(rig.service);
    AWAIT_PROBE(probe);
    QCOMPARE(probe.errorText(),
             QStringLiteral("Corvexa could not save the connection in Keychain."));
    QCOMPARE(rig.website.count("POST", kLogout), 1);
    auto again = restore(rig.service);
    AWAIT_PROBE(again);
    QCOMPARE(again.value(), false);
}

// A sign-out that landed while the sign-in wrote its session sent no logout, and the written
// session outlived it: the signed-out service restored it on the next start.
void WebsiteAccountTest::signOutWhileTheSignInWritesItsSessionEndsIt() {
    WebsiteRig rig;
    rig.store->holdWrites();
    auto signingIn = signIn(rig.service);
    QTRY_COMPARE(rig.store->writes, 1);
    auto signingOut = signOut(rig.service);
    // The keyring deletes the item only after the write ahead of it.
    QVERIFY(!signingOut.finished());

    rig.store->releaseWrites();
    AWAIT_PROBE(signingOut);
    QVERIFY(!signingOut.failed());
    AWAIT_PROBE(signingIn);
    QCOMPARE(signingIn.errorText(), QStringLiteral("Sign-in cancelled."));
    QVERIFY(rig.store->items.empty());
    const auto logout = rig.website.requests("POST", kLogout);
    QCOMPARE(logout.size(), 1);
    // The token the exchange issued, the website's first.
    QVERIFY(logout[0].header("authorization").startsWith(QStringLiteral("Bearer access-1-")));
    QCOMPARE(rig.restCount("GET", "snapshot"), 0);

    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    QCOMPARE(restored.value(), false);
}

// A sign-out whose logout was still under way when the next sign-in finished dropped the new
// session and deleted its keyring item without logging it out.
void WebsiteAccountTest::signOutLeavesASignInThatFinishedDuringItsLogout() {
    WebsiteRig rig;
    const auto old = rig.website.issueSession(rig.now);
    rig.saveSession(old);
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    std::promise<void> release;
    const auto released = release.get_future().share();
    rig.website.addRoute(
        QStringLiteral("POST"), QRegularExpression::escape(kLogout),
        [released](const httplib::Request&, httplib::Response& response) {
            released.wait();
            FakeWebsite::answer(response, 200, {{QStringLiteral("disconnected"), true}});
        });
    // Never leaves the server's thread waiting, whatever happens below.
    auto releaseLogout = qScopeGuard([&release] { release.set_value(); });

    auto signingOut = signOut(rig.service);
    QTRY_COMPARE(rig.website.count("POST", kLogout), 1);
    // The website no longer takes the old sign-in, so the next one goes through the browser.
    rig.website.expireAccessTokens();
    rig.website.expireRefreshTokens();
    auto signingIn = signIn(rig.service);
    AWAIT_PROBE(signingIn);
    QVERIFY2(!signingIn.failed(), qPrintable(signingIn.errorText()));
    QCOMPARE(rig.browser->pages.size(), 1);
    const auto fresh = rig.storedSession();
    QVERIFY(fresh && fresh->accessToken != old.accessToken);

    releaseLogout.dismiss();
    release.set_value();
    AWAIT_PROBE(signingOut);
    QVERIFY2(!signingOut.failed(), qPrintable(signingOut.errorText()));
    QCOMPARE(rig.storedSession(), fresh);
    const auto logout = rig.website.requests("POST", kLogout);
    QCOMPARE(logout.size(), 1);
    QCOMPARE(logout[0].header("authorization"), QStringLiteral("Bearer ") + old.accessToken);
    auto again = restore(rig.service);
    AWAIT_PROBE(again);
    QVERIFY(again.value());
}

void WebsiteAccountTest::refreshOvertakenBySignOutStoresNothing_data() {
    QTest::addColumn<bool>("signInAfter");
    QTest::newRow("sign-out completes") << false;
    QTest::newRow("sign-out and a newer sign-in complete") << true;
}

// A refresh answered after the sign-out stored the signed-out session again, in memory and in
// the keyring, over nothing or over the newer sign-in's session; and a sign-out that aborted
// the refresh left the tokens the website had already issued live.
void WebsiteAccountTest::refreshOvertakenBySignOutStoresNothing() {
    QFETCH(bool, signInAfter);
    WebsiteRig rig;
    const auto old = rig.website.issueSession(rig.now);
    rig.saveSession(old);
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    auto releaseAll = qScopeGuard([&rig] {
        rig.website.release(kLogout);
        rig.website.release(kToken);
    });

    // A call is refused and refreshes; the website has issued the new tokens when the sign-out
    // begins, but its answer is held.
    rig.website.rejectNextRESTRequests(1);
    rig.website.holdNextAnswer(kToken);
    auto fetching = TaskProbe<CorvexaSnapshot>([&] { return rig.service.fetchSnapshot({}); });
    QTRY_VERIFY(rig.website.isHolding(kToken));
    rig.website.holdNext(kLogout);
    auto signingOut = signOut(rig.service);
    QTRY_COMPARE(rig.website.count("POST", kLogout), 1);
    rig.website.release(kLogout);
    AWAIT_PROBE(signingOut);
    QVERIFY2(!signingOut.failed(), qPrintable(signingOut.errorText()));

    std::optional<WebsiteSession> newer;
    if (signInAfter) {
        auto signingIn = signIn(rig.service);
        AWAIT_PROBE(signingIn);
        QVERIFY2(!signingIn.failed(), qPrintable(signingIn.errorText()));
        newer = rig.storedSession();
        QVERIFY(newer && newer->accessToken != old.accessToken);
    }
    rig.website.release(kToken);
    AWAIT_PROBE(fetching);
    QCOMPARE(rig.storedSession(), newer);
    QVERIFY(fetching.cancelled());
    // The website ends the session the refresh made.
    const auto logout = rig.website.requests("POST", kLogout);
    QCOMPARE(logout.size(), 2);
    QVERIFY(logout[1].header("authorization").startsWith(QStringLiteral("Bearer access-")));
    QVERIFY(logout[1].header("authorization") != logout[0].header("authorization"));
    if (newer)
        QVERIFY(logout[1].header("authorization") !=
                QStringLiteral("Bearer ") + newer->accessToken);
    QCOMPARE(rig.website.acceptedTokens(), tokensOf(newer));

    // In memory: signed out, or the newer session is the one sent.
    auto again = restore(rig.service);
    AWAIT_PROBE(again);
    QCOMPARE(again.value(), signInAfter);
    if (signInAfter) {
        auto snapshot = TaskProbe<CorvexaSnapshot>([&] { return rig.service.fetchSnapshot({}); });
        AWAIT_PROBE(snapshot);
        QVERIFY2(!snapshot.failed(), qPrintable(snapshot.errorText()));
        QCOMPARE(rig.website.requests("GET", FakeWebsite::kRest + QStringLiteral("snapshot"))
                     .last()
                     .header("authorization"),
                 QStringLiteral("Bearer ") + newer->accessToken);
    }
    // The next start restores exactly what is left.
    const auto next = nextStart(rig);
    auto restoredNext = restore(*next);
    AWAIT_PROBE(restoredNext);
    QCOMPARE(restoredNext.value(), signInAfter);
    QCOMPARE(rig.storedSession(), newer);
}

void WebsiteAccountTest::signOutHoldsBeforeTheWebsiteAnswers_data() {
    QTest::addColumn<bool>("signInDuringLogout");
    QTest::newRow("program closed and started again during the logout") << false;
    QTest::newRow("sign-in completes during the logout") << true;
}

// A sign-out let go of the session only once the website had answered: the program closed
// meanwhile came back signed in, and a sign-in made meanwhile reused the session being ended
// or lost its keyring item to the late deletion queued behind its write.
void WebsiteAccountTest::signOutHoldsBeforeTheWebsiteAnswers() {
    QFETCH(bool, signInDuringLogout);
    WebsiteRig rig;
    rig.saveSession(rig.website.issueSession(rig.now));
    auto restored = restore(rig.service);
    AWAIT_PROBE(restored);
    auto releaseLogout = qScopeGuard([&rig] { rig.website.release(kLogout); });

    rig.website.holdNext(kLogout);
    auto signingOut = signOut(rig.service);
    QTRY_COMPARE(rig.website.count("POST", kLogout), 1);
    std::optional<TaskProbe<CorvexaAccount>> signingIn;
    if (signInDuringLogout) {
        // Through the browser: the sign-in being ended is not to be reused.
        rig.store->holdWrites();
        signingIn.emplace(signIn(rig.service));
        QTRY_COMPARE(rig.store->writes, 1);
    } else {
        const auto next = nextStart(rig);
        auto restoredNext = restore(*next);
        AWAIT_PROBE(restoredNext);
        QCOMPARE(restoredNext.value(), false);
    }
    rig.website.release(kLogout);
    // Nothing of the sign-out waits behind the newer sign-in's write.
    AWAIT_PROBE(signingOut);
    QVERIFY2(!signingOut.failed(), qPrintable(signingOut.errorText()));
    if (signingIn) {
        rig.store->releaseWrites();
        AWAIT_PROBE(*signingIn);
        QVERIFY2(!signingIn->failed(), qPrintable(signingIn->errorText()));
    }

    const auto survivor = rig.storedSession();
    QCOMPARE(survivor.has_value(), signInDuringLogout);
    QCOMPARE(rig.website.acceptedTokens(), tokensOf(survivor));
    const auto next = nextStart(rig);
    auto restoredNext = restore(*next);
    AWAIT_PROBE(restoredNext);
    QCOMPARE(restoredNext.value(), signInDuringLogout);
}

QTEST_GUILESS_MAIN(WebsiteAccountTest)
#include "tst_website_account.moc"
