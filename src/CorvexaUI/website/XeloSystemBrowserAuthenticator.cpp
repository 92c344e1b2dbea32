/*
 * Opens the sign-in page in the system browser and resolves the waiting authenticate call when the
 * callback channel brings a matching callback. authenticate checks for a window and cancels any
 * earlier wait. It then listens, opens the page, and stores a Session with a new id, a Completion
 * and the page's state. receive, cancel and the token's cancel all end the wait through finish.
 * finish acts only while the id still matches, so a late cancel or callback does nothing.
 */
#include "website/XeloSystemBrowserAuthenticator.h"

#include "core/DescribedError.h"
#include "core/Workspace.h"
#include "website/XeloWebsiteError.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QUrlQuery>
#include <QWindow>

namespace {
bool anyVisibleWindow() {
    // A process without a QGuiApplication has no windows, so it reports none.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWindow* window) { return window->isVisible(); });
}

std::exception_ptr cancelledSignIn() {
    return std::make_exception_ptr(XeloWebsiteError(XeloWebsiteError::Case::cancelled));
}

// The single "state" item of an address; none when it is absent or repeated.
std::optional<QString> stateOf(const QUrl& url) {
    const auto values =
        QUrlQuery(url).allQueryItemValues(QStringLiteral("state"), QUrl::FullyDecoded);
    // Both sides can be nullopt, so in receive a callback without a single state matches a page
    // without one.
    return values.size() == 1 ? std::optional<QString>(values.first()) : std::nullopt;
}
} // namespace

namespace {
QPointer<XeloSystemBrowserAuthenticator>& currentAuthenticator() {
    // QPointer turns null when that authenticator is destroyed, so current() then returns null.
    static QPointer<XeloSystemBrowserAuthenticator> current;
    return current;
}
} // namespace

XeloSystemBrowserAuthenticator* XeloSystemBrowserAuthenticator::current() {
    return currentAuthenticator();
}

XeloSystemBrowserAuthenticator::XeloSystemBrowserAuthenticator(
    std::shared_ptr<SignInCallbackChannel> channel, Opener opener, WindowCheck hasWindow,
    QObject* parent)
    : QObject(parent)
    , m_channel(channel ? std::move(channel) : std::make_shared<SignInCallbackChannel>())
    , m_opener(opener ? std::move(opener) : Opener(&QDesktopServices::openUrl))
    , m_hasWindow(hasWindow ? std::move(hasWindow) : WindowCheck(anyVisibleWindow)) {
    // Each new authenticator replaces the previous one as current.
    currentAuthenticator() = this;
    connect(m_channel.get(), &SignInCallbackChannel::callbackReceived, this,
            &XeloSystemBrowserAuthenticator::receive);
}

QCoro::Task<QString> XeloSystemBrowserAuthenticator::authenticate(QUrl url, CancelToken token) {
    token.throwIfCancelled();
    if (!m_hasWindow())
        throw XeloWebsiteError(XeloWebsiteError::Case::noWindow);
    // One browser callback path: a sign-in still waiting is over when a new one starts.
    cancel();
    if (!m_channel->listen())
        throw XeloWebsiteError(XeloWebsiteError::Case::invalidCallback);
    if (!m_opener(url))
        throw ProcessError(Workspace::pageNotOpenedText());
    // Ids start at 1, so currentSession's 0 never matches a real session.
    const auto id = ++m_lastSession;
    Completion<QString> done;
    // The session is stored before the signal, so handlers already see isWaitingForBrowser as
    // true.
    m_session = Session{id, done, stateOf(url)};
    Q_EMIT waitingForBrowserChanged(true);
    // Cancelling the waiting task closes the sign-in the way the user's cancel does.
    const auto registration = token.onCancel(
        [this, id]() { finish(id, [](auto& session) { session.reject(cancelledSignIn()); }); });
    co_return co_await done;
}

void XeloSystemBrowserAuthenticator::receive(const QString& callback) {
    // Each sign-in answers only to its own callback, as the platform's sign-in sessions do.
    if (!m_session || stateOf(QUrl(callback)) != m_session->state)
        return;
    finish(m_session->id, [&callback](auto& session) { session.resolve(callback); });
}

void XeloSystemBrowserAuthenticator::cancel() {
    finish(currentSession(), [](auto& session) { session.reject(cancelledSignIn()); });
}

void XeloSystemBrowserAuthenticator::finish(
    quint64 id, const std::function<void(Completion<QString>&)>& outcome) {
    if (!m_session || m_session->id != id)
        return;
    // The Completion is copied, and the session cleared and the signal sent, before the outcome.
    // Code resumed by resolve or reject then sees no session, and a sign-in it starts is not
    // cleared.
    auto done = m_session->done;
    m_session.reset();
    Q_EMIT waitingForBrowserChanged(false);
    outcome(done);
}
