// Sign-in, restoring a saved sign-in, and sign-out.
#include "website/XeloWordPressService.h"

#include "website/WebsiteAddress.h"
#include "website/XeloPKCE.h"
#include "website/XeloWebsiteError.h"

#include <QJsonObject>
#include <QUrlQuery>
#include <algorithm>

namespace {
const auto kSessionKey = QStringLiteral("session");

QUrl signInPage(const XeloWebsiteConfiguration& configuration, const QString& challenge,
                const QString& state) {
    auto url = WebsiteAddress::page(configuration,
                                    {QStringLiteral("wp-admin"), QStringLiteral("admin-post.php")});
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("action"), QStringLiteral("quandrel_xelo_authorize"));
    query.addQueryItem(QStringLiteral("client_id"), XeloWebsiteConfiguration::clientID());
    query.addQueryItem(QStringLiteral("redirect_uri"), XeloWebsiteConfiguration::callback());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("code_challenge"), challenge);
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    if (!url.isValid())
        throw XeloWebsiteError(XeloWebsiteError::Case::configuration);
    return url;
}
} // namespace

QCoro::Task<bool> XeloWordPressService::restoreSession(CancelToken token) {
    const auto alive = m_alive.watch();
    co_await loadCredentials();
    alive.check();
    if (!m_savedSession || !(m_savedSession->refreshExpires > now()))
        co_return false;
    co_await accessToken(false, token);
    co_return true;
}

QCoro::Task<CorvexaAccount> XeloWordPressService::signIn(CancelToken token) {
    const auto alive = m_alive.watch();
    CorvexaAccount account;
    if (co_await reuseSavedSignIn(account, token))
        co_return account;
    alive.check();
    co_return co_await browserSignIn(token);
}

// The saved sign-in, when it still works, spares the browser. A rejected one is forgotten.
QCoro::Task<bool> XeloWordPressService::reuseSavedSignIn(CorvexaAccount& account,
                                                         CancelToken token) {
    const auto alive = m_alive.watch();
    bool rejected = false;
    try {
        if (!co_await restoreSession(token))
            co_return false;
        alive.check();
        account = (co_await fetchSnapshot(token)).account;
        co_return true;
    } catch (const XeloWebsiteError& error) {
        if (error.kind() != XeloWebsiteError::Case::signInRequired)
            throw;
        rejected = true;
    }
    alive.check();
    if (rejected)
        co_await forgetStoredSession();
    co_return false;
}

QCoro::Task<CorvexaAccount> XeloWordPressService::browserSignIn(CancelToken token) {
    const auto alive = m_alive.watch();
    const auto signOuts = m_signOuts;
    const auto verifier = XeloPKCE::random();
    const auto state = XeloPKCE::random();
    const auto page = signInPage(m_configuration, XeloPKCE::challenge(verifier), state);
    const auto callback = co_await m_browser->authenticate(page, token);
    alive.check();
    const auto code = XeloPKCE::code(callback, state);
    const QJsonObject grant{{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                            {QStringLiteral("client_id"), XeloWebsiteConfiguration::clientID()},
                            {QStringLiteral("redirect_uri"), XeloWebsiteConfiguration::callback()},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("code_verifier"), verifier}};
    const auto session = co_await requestSession(grant, token);
    alive.check();
    // A refresh of the session this one replaces must not store its result over it.
    ++m_sessionClaims;
    // The keyring comes first: when it refuses, the session in memory stays as it was.
    std::exception_ptr keyringFailure;
    try {
        co_await m_credentials->write(session.encoded(), kSessionKey);
    } catch (...) {
        keyringFailure = std::current_exception();
    }
    alive.check();
    // Kept nowhere, the session must not stay live on the website either.
    if (keyringFailure) {
        co_await endOnWebsite(session);
        std::rethrow_exception(keyringFailure);
    }
    // A sign-out while the session was made or written found nothing to end: this sign-in
    // ends it now instead of outliving the sign-out.
    if (m_signOuts != signOuts) {
        co_await withdraw(session);
        throw XeloWebsiteError(XeloWebsiteError::Case::cancelled);
    }
    m_savedSession = session;
    m_loadedCredentials = true;
    ++m_signIns;
    // A failing snapshot fails the sign-in, but the new session stays saved.
    co_return (co_await fetchSnapshot(token)).account;
}

QCoro::Task<void> XeloWordPressService::withdraw(WebsiteSession session) {
    const auto alive = m_alive.watch();
    try {
        co_await m_credentials->write(std::nullopt, kSessionKey);
    } catch (...) {
        // The logout below still ends the session: an item left behind is refused later.
    }
    alive.check();
    co_await logOutOf(session);
}

QCoro::Task<void> XeloWordPressService::logOutOf(WebsiteSession session) {
    try {
        co_await acceptedLogout(session);
    } catch (...) {
    }
}

QCoro::Task<bool> XeloWordPressService::acceptedLogout(WebsiteSession session) {
    const QStringList path{QStringLiteral("logout")};
    const QByteArray method("POST");
    const QByteArray body("{}");
    bool refused = false;
    try {
        co_await authorizedBy(session, path, method, body);
    } catch (const XeloWebsiteError& error) {
        if (error.kind() != XeloWebsiteError::Case::signInRequired)
            throw;
        refused = true;
    }
    co_return !refused;
}

QCoro::Task<void> XeloWordPressService::endOnWebsite(WebsiteSession session) {
    const auto alive = m_alive.watch();
    try {
        if (session.accessExpires > now()) {
            if (co_await acceptedLogout(session))
                co_return;
            alive.check();
        }
        const auto renewed = co_await renewal(session, {});
        alive.check();
        co_await acceptedLogout(renewed);
    } catch (...) {
        // The website's answer changes nothing: this computer has signed out already.
    }
}

// This computer lets go of the sign-in before anything waits: a sign-out cut short by the
// program's end still holds at the next start, and the keyring deletes the item ahead of any
// newer sign-in's item. The website is told afterwards.
QCoro::Task<void> XeloWordPressService::signOut() {
    const auto alive = m_alive.watch();
    ++m_signOuts;
    m_firstLiveSignIn = std::max(m_firstLiveSignIn, m_signIns + 1);
    // A refresh in flight finds its session gone: it stores nothing and ends what it receives.
    const auto session = std::exchange(m_savedSession, std::nullopt);
    m_loadedCredentials = true;
    cancelSignedOutDownload();
    std::erase_if(m_preparedFiles,
                  [this](const auto& entry) { return entry.second.signIn < m_firstLiveSignIn; });
    std::exception_ptr keyringFailure;
    try {
        co_await m_credentials->write(std::nullopt, kSessionKey);
    } catch (...) {
        // Reported once the website has been told.
        keyringFailure = std::current_exception();
    }
    alive.check();
    if (session)
        co_await endOnWebsite(*session);
    if (keyringFailure)
        std::rethrow_exception(keyringFailure);
}
