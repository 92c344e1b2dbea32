/*
 * Tests the browser sign-in through XeloSystemBrowserAuthenticator and SignInCallbackChannel.
 * Before each test, init gives a fresh socket path in a temporary folder. makeAuthenticator builds
 * an authenticator whose browser opener only records URLs into m_opened and whose window check
 * returns a fixed answer. Each test starts authenticate inside a TaskProbe. The wait then ends
 * either through cancel(), through a cancel token, or through runHelper, which starts the
 * forward_callback_helper child on the same socket while this process keeps its event loop
 * running. The checks cover refusal before any wait, the waitingForBrowserChanged signal, matching
 * of the state parameter, and ownership of the socket.
 */
#include "TaskProbe.h"
#include "website/XeloSystemBrowserAuthenticator.h"
#include "website/XeloWebsiteError.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {
// The state value here, AbC-_9, is also the one in kCallback. That match lets kCallback end a wait
// on this page, and onlyTheWaitingSignInsCallbackEndsIt uses the same value as a stale state.
const QUrl
    kPage(QStringLiteral("https://www.quandrel.example/wp-admin/admin-post.php?state=AbC-_9"));
// Letter case kept on purpose: the callback must arrive exactly as the browser sent it.
const QString kCallback =
    QStringLiteral("com.quandrel.corvexa://auth/complete?state=AbC-_9&code=Zz%2Bq");
} // namespace

// The browser sign-in on the desktop: the page opens in the user's browser, and the callback
// comes back through a second process over the user's local socket.
class BrowserSignInTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before every test function, so no socket path, folder or recorded URL
    // carries over between tests.
    void init();
    void refusedBeforeTheSignInWaits_data();
    void refusedBeforeTheSignInWaits();
    void defaultWindowCheckSeesOnlyVisibleWindows();
    void callbackForwardedBySecondProcessEndsTheWait();
    void cancellingTheWaitEndsItAsCancelled_data();
    void cancellingTheWaitEndsItAsCancelled();
    void forwardingFindsOnlyALiveInstance();
    void onlyTheWaitingSignInsCallbackEndsIt();

private:
    // An authenticator on a private socket whose browser only notes what it was asked to open.
    std::unique_ptr<XeloSystemBrowserAuthenticator> makeAuthenticator(bool windowShown = true,
                                                                      bool browserOpens = true);
    // Returns the helper's exit code: 0 when a listening instance took the callback, 3 when none
    // did, and -1 when the helper did not exit normally.
    int runHelper(const QString& callback);

    // Owns the folder that holds the socket; replacing it in init removes the previous test's
    // folder.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_socket;
    // Every URL that the fake browser was asked to open, in order.
    QList<QUrl> m_opened;
};

void BrowserSignInTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_socket = m_folder->filePath(QStringLiteral("signin"));
    m_opened.clear();
}

std::unique_ptr<XeloSystemBrowserAuthenticator>
BrowserSignInTest::makeAuthenticator(bool windowShown, bool browserOpens) {
    return std::make_unique<XeloSystemBrowserAuthenticator>(
        std::make_shared<SignInCallbackChannel>(m_socket),
        [this, browserOpens](const QUrl& url) {
            // The URL is recorded even when browserOpens is false, so the third row of
            // refusedBeforeTheSignInWaits still counts one opened page.
            m_opened << url;
            return browserOpens;
        },
        [windowShown] { return windowShown; });
}

int BrowserSignInTest::runHelper(const QString& callback) {
    QProcess helper;
    // The arguments follow the helper's order: SERVER-NAME first, then CALLBACK.
    helper.start(QStringLiteral(FORWARD_CALLBACK_HELPER), {m_socket, callback});
    // The helper blocks on the socket while this process answers it from the event loop.
    QDeadlineTimer deadline(10000);
    // Blocking in waitForFinished would starve this process's event loop, so the helper could
    // never be answered. The loop gives up after 10 s.
    while (helper.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

void BrowserSignInTest::refusedBeforeTheSignInWaits_data() {
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("alreadyCancelled");
    QTest::addColumn<bool>("browserOpens");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("opened");
    // Only the row with no browser gets as far as opening the page (opened = 1). The other two
    // rows are refused before the browser is asked.
    QTest::newRow("no visible window")
        << false << false << true << "Open the Corvexa window before signing in." << 0;
    QTest::newRow("task already cancelled")
        << true << true << true << "The operation was cancelled." << 0;
    QTest::newRow("no browser to open the page")
        << true << false << false
        << "No web browser opened the page. Install xdg-utils and choose a default web browser, "
           "then try again."
        << 1;
}

void BrowserSignInTest::refusedBeforeTheSignInWaits() {
    QFETCH(bool, windowShown);
    QFETCH(bool, alreadyCancelled);
    QFETCH(bool, browserOpens);
    QFETCH(QString, text);
    QFETCH(int, opened);
    auto authenticator = makeAuthenticator(windowShown, browserOpens);
    QSignalSpy waiting(authenticator.get(),
                       &XeloSystemBrowserAuthenticator::waitingForBrowserChanged);
    CancelSource source;
    if (alreadyCancelled)
        source.cancel();
    TaskProbe<QString> probe([&] { return authenticator->authenticate(kPage, source.token()); });
    // The probe is checked straight after it is built, with no event loop pass, so each refusal
    // must happen synchronously.
    QVERIFY(probe.finished());
    QCOMPARE(probe.errorText(), text);
    QCOMPARE(m_opened.size(), opened);
    // No signal at all: the authenticator never entered the waiting state, not even briefly.
    QCOMPARE(waiting.count(), 0);
    QVERIFY(!authenticator->isWaitingForBrowser());
}

void BrowserSignInTest::defaultWindowCheckSeesOnlyVisibleWindows() {
    // No window-check argument is passed, so the authenticator's default check is used. The
    // QWindow below first exists unshown and is then shown.
    XeloSystemBrowserAuthenticator authenticator(std::make_shared<SignInCallbackChannel>(m_socket),
                                                 [this](const QUrl& url) {
                                                     m_opened << url;
                                                     return true;
                                                 });
    QWindow window;
    TaskProbe<QString> hidden([&] { return authenticator.authenticate(kPage, {}); });
    QCOMPARE(hidden.errorText(), QStringLiteral("Open the Corvexa window before signing in."));
    window.show();
    TaskProbe<QString> shown([&] { return authenticator.authenticate(kPage, {}); });
    QVERIFY(!shown.finished());
    QCOMPARE(m_opened, QList<QUrl>{kPage});
    // Cancelling ends the pending task before `window` and `authenticator` leave scope.
    authenticator.cancel();
    QVERIFY(shown.finished());
}

void BrowserSignInTest::callbackForwardedBySecondProcessEndsTheWait() {
    auto authenticator = makeAuthenticator();
    QSignalSpy waiting(authenticator.get(),
                       &XeloSystemBrowserAuthenticator::waitingForBrowserChanged);
    TaskProbe<QString> probe([&] { return authenticator->authenticate(kPage, {}); });
    QCOMPARE(m_opened, QList<QUrl>{kPage});
    QVERIFY(authenticator->isWaitingForBrowser());
    QCOMPARE(runHelper(kCallback), 0);
    // QTRY is used because the forwarded callback reaches the waiting task through the event loop
    // after the helper has exited.
    QTRY_VERIFY(probe.finished());
    QCOMPARE(probe.value(), kCallback);
    // The two emissions are the wait starting (true) and the wait ending (false).
    QCOMPARE(waiting.count(), 2);
    QCOMPARE(waiting.at(0).at(0).toBool(), true);
    QCOMPARE(waiting.at(1).at(0).toBool(), false);
}

void BrowserSignInTest::cancellingTheWaitEndsItAsCancelled_data() {
    QTest::addColumn<bool>("byTask");
    QTest::newRow("Cancel on the waiting sheet") << false;
    QTest::newRow("waiting task cancelled") << true;
}

void BrowserSignInTest::cancellingTheWaitEndsItAsCancelled() {
    QFETCH(bool, byTask);
    auto authenticator = makeAuthenticator();
    CancelSource source;
    TaskProbe<QString> probe([&] { return authenticator->authenticate(kPage, source.token()); });
    QVERIFY(!probe.finished());
    if (byTask)
        source.cancel();
    else
        authenticator->cancel();
    QVERIFY(probe.finished());
    // Both ways of cancelling during the wait give this text. A token cancelled before
    // authenticate gives "The operation was cancelled." instead.
    QCOMPARE(probe.errorText(), QStringLiteral("Sign-in cancelled."));
    QVERIFY(!authenticator->isWaitingForBrowser());
    // A callback that arrives after the wait ended reaches no one and changes nothing.
    QCOMPARE(runHelper(kCallback), 0);
    QVERIFY(!authenticator->isWaitingForBrowser());
}

void BrowserSignInTest::forwardingFindsOnlyALiveInstance() {
    // Nobody listens yet, so the helper reports 3.
    QCOMPARE(runHelper(kCallback), 3);
    auto first = std::make_unique<SignInCallbackChannel>(m_socket);
    QVERIFY(first->listen());
    SignInCallbackChannel second(m_socket);
    QVERIFY(!second.listen()); // never steals the socket of a running instance
    // Destroying the first channel frees the path, which the second can then take.
    first.reset();
    QVERIFY(second.listen());
    QSignalSpy received(&second, &SignInCallbackChannel::callbackReceived);
    QCOMPARE(runHelper(kCallback), 0);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), kCallback);
}

// Any callback used to end the waiting sign-in: one from an earlier tab failed the fresh one.
void BrowserSignInTest::onlyTheWaitingSignInsCallbackEndsIt() {
    auto authenticator = makeAuthenticator();
    const QString callback = QStringLiteral("com.quandrel.corvexa://auth/complete?state=%1&code=c");
    TaskProbe<QString> earlier([&] { return authenticator->authenticate(kPage, {}); });
    authenticator->cancel();
    QVERIFY(earlier.finished());

    const QUrl page(QStringLiteral("https://www.quandrel.example/sign-in?state=Fresh-1"));
    TaskProbe<QString> fresh([&] { return authenticator->authenticate(page, {}); });
    // Stale callbacks, in order: the earlier sign-in's state, no state at all, the right state
    // followed by a duplicate, and the right state in the wrong letter case. Each is taken by the
    // channel (exit 0) yet leaves the fresh wait running.
    for (const auto& stale : {callback.arg(QStringLiteral("AbC-_9")),
                              QStringLiteral("com.quandrel.corvexa://auth/complete?code=c"),
                              callback.arg(QStringLiteral("Fresh-1&state=Fresh-1")),
                              callback.arg(QStringLiteral("fresh-1"))}) {
        QCOMPARE(runHelper(stale), 0);
        QVERIFY2(!fresh.finished(), qPrintable(stale));
        QVERIFY(authenticator->isWaitingForBrowser());
    }
    // Its own callback ends it, whatever it carries; the sign-in judges the rest.
    const auto own = callback.arg(QStringLiteral("Fresh-1&error=access_denied"));
    // This state matches, followed by an error parameter. The wait ends anyway, and the raw
    // callback text is handed back unchanged.
    QCOMPARE(runHelper(own), 0);
    QTRY_VERIFY(fresh.finished());
    QCOMPARE(fresh.value(), own);
}

// QTEST_MAIN is used rather than QTEST_GUILESS_MAIN so that a GUI application exists for the
// QWindow in defaultWindowCheckSeesOnlyVisibleWindows.
QTEST_MAIN(BrowserSignInTest)
#include "tst_browser_sign_in.moc"
