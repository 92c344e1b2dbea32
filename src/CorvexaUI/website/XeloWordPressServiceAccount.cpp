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
    co_await loadCredentials();
    if (!m_savedSession || !(m_savedSession->refreshExpires > now()))
        co_return false;
    co_await accessToken(false, token);
    co_return true;
}

QCoro::Task<CorvexaAccount> XeloWordPressService::signIn(CancelToken token) {
    CorvexaAccount account;
    if (co_await reuseSavedSignIn(account, token))
        co_return account;
    co_return co_await browserSignIn(token);
}

// The saved sign-in, when it still works, spares the browser. A rejected one is forgotten.
QCoro::Task<bool> XeloWordPressService::reuseSavedSignIn(CorvexaAccount& account,
                                                         CancelToken token) {
    bool rejected = false;
    try {
        if (!co_await restoreSession(token))
            co_return false;
        account = (co_await fetchSnapshot(token)).account;
        co_return true;
    } catch (const XeloWebsiteError& error) {
        if (error.kind() != XeloWebsiteError::Case::signInRequired)
            throw;
        rejected = true;
    }
    if (rejected)
        co_await forgetStoredSession();
    co_return false;
}

QCoro::Task<CorvexaAccount> XeloWordPressService::browserSignIn(CancelToken token) {
    const auto signOuts = m_signOuts;
    const auto verifier = XeloPKCE::random();
    const auto state = XeloPKCE::random();
    const auto page = signInPage(m_configuration, XeloPKCE::challenge(verifier), state);
    const auto callback = co_await m_browser->authenticate(page, token);
    const auto code = XeloPKCE::code(callback, state);
    const QJsonObject grant{{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                            {QStringLiteral("client_id"), XeloWebsiteConfiguration::clientID()},
                            {QStringLiteral("redirect_uri"), XeloWebsiteConfiguration::callback()},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("code_verifier"), verifier}};
    const auto session = co_await requestSession(grant, token);
    // A refresh of the session this one replaces must not store its result over it.
    ++m_sessionClaims;
    // The keyring comes first: when it refuses, the session in memory stays as it was.
    co_await m_credentials->write(session.encoded(), kSessionKey);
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
    try {
        co_await m_credentials->write(std::nullopt, kSessionKey);
    } catch (...) {
        // The logout below still ends the session: an item left behind is refused later.
    }
    co_await logOutOf(session);
}

QCoro::Task<void> XeloWordPressService::logOutOf(WebsiteSession session) {
    const QStringList path{QStringLiteral("logout")};
    const QByteArray method("POST");
    const QByteArray body("{}");
    try {
        co_await authorizedBy(session, path, method, body);
    } catch (...) {
    }
}

QCoro::Task<void> XeloWordPressService::signOut() {
    ++m_signOuts;
    const auto signIn = m_signIns;
    m_firstLiveSignIn = std::max(m_firstLiveSignIn, signIn + 1);
    // A refresh in flight stores nothing now; one that rejects the session forgets it.
    co_await m_refresh.cancelAndWait();
    // A sign-in that finished meanwhile may have begun a download of its own: it stays.
    cancelSignedOutDownload();
    if (m_savedSession && m_signIns == signIn) {
        const QStringList path{QStringLiteral("logout")};
        const QByteArray method("POST");
        const QByteArray body("{}");
        const CancelToken uncancellable;
        try {
            co_await authorized(path, method, body, uncancellable);
        } catch (...) {
            // The website's answer changes nothing: this computer signs out regardless.
        }
    }
    // The files of the sign-ins ended here go; a newer sign-in's stay.
    std::erase_if(m_preparedFiles,
                  [this](const auto& entry) { return entry.second.signIn < m_firstLiveSignIn; });
    // A sign-in that finished meanwhile owns the session and the keyring item now: ending
    // them is for a sign-out of that sign-in.
    if (m_signIns != signIn)
        co_return;
    m_savedSession.reset();
    m_loadedCredentials = true;
    co_await m_credentials->write(std::nullopt, kSessionKey);
}
