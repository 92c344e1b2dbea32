/*
 * Runs the website's REST calls with the saved session. Each authorized call loads the session
 * from the credential store once and sends its access token; after a 401 it retries once with a
 * newer or refreshed token. Keyring loads and refreshes go through SharedTask, so callers that
 * overlap share one run. A refreshed session is stored only while stillSaved finds that no sign-in
 * or sign-out has moved on, judged by the counters in SessionMark. fetchSnapshot joins the
 * website's snapshot with installed versions read through pkgutil.
 */
#include "website/XeloWordPressService.h"

#include "core/DescribedError.h"
#include "website/PackageReceipts.h"
#include "website/WebsiteAddress.h"
#include "website/WebsiteSnapshot.h"
#include "website/XeloWebsiteError.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBoundaryFinder>

using namespace std::chrono_literals;

namespace {
const auto kSessionKey = QStringLiteral("session");
constexpr int kMessageLength = 350;
constexpr auto kRequestTimeout = 60s;

// The first `count` user-perceived characters.
QString firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int taken = 0; taken < count; ++taken) {
        const auto next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

void setBearer(QNetworkRequest& request, const QString& token) {
    // Calling this again replaces the header, which the retry in authorized relies on.
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
}
} // namespace

XeloWordPressService::Tools XeloWordPressService::installedTools() {
#ifdef Q_OS_MACOS
    // The platform's own tools, whose command lines the bundled stand-ins copy.
    return {QStringLiteral("/usr/sbin/pkgutil"), QStringLiteral("/usr/sbin/spctl")};
#else
    // Off macOS, the helpers sit in the folder CORVEXA_LIBEXEC_FROM_BIN names, relative to the
    // executable's folder. installerAnchors is left empty in both branches.
    const QDir folder(QCoreApplication::applicationDirPath() + u'/' +
                      QLatin1StringView(CORVEXA_LIBEXEC_FROM_BIN));
    return {folder.filePath(QStringLiteral("pkgutil")), folder.filePath(QStringLiteral("spctl"))};
#endif
}

XeloWordPressService::XeloWordPressService(XeloWebsiteConfiguration configuration,
                                           std::shared_ptr<XeloBrowserAuthenticating> browser,
                                           std::shared_ptr<XeloCredentialStoring> credentials,
                                           QNetworkAccessManager* network, Tools tools)
    : m_configuration(std::move(configuration))
    , m_browser(std::move(browser))
    , m_credentials(std::move(credentials))
    , m_transport(m_configuration, network)
    , m_tools(std::move(tools)) {}

XeloWordPressService::~XeloWordPressService() = default;

CorvexaIntegrationMode XeloWordPressService::integrationMode() const {
    return CorvexaIntegrationMode::website;
}

void XeloWordPressService::checkResponse(int status, const QByteArray& body) {
    // 401 is tested before the 2xx range. authorized catches it to retry, and refreshed treats it
    // as a rejected session.
    if (status == 401)
        throw XeloWebsiteError(XeloWebsiteError::Case::signInRequired);
    if (status >= 200 && status <= 299)
        return;
    // A body that is not JSON, or that has no string "message", falls through to status(code). For
    // 500 with {"message":"Down"} the error is server("Down"); for 500 with an HTML body it is
    // status(500).
    const auto message = QJsonDocument::fromJson(body).object().value(QStringLiteral("message"));
    if (message.isString())
        throw XeloWebsiteError::server(firstCharacters(message.toString(), kMessageLength));
    throw XeloWebsiteError::status(status);
}

QCoro::Task<QByteArray> XeloWordPressService::send(QNetworkRequest request, QByteArray method,
                                                   std::optional<QByteArray> body,
                                                   CancelToken token) {
    const auto response =
        co_await m_transport.send(std::move(request), std::move(method), std::move(body), token);
    checkResponse(response.status, response.body);
    co_return response.body;
}

QCoro::Task<QByteArray> XeloWordPressService::authorized(QStringList path, QByteArray method,
                                                         std::optional<QByteArray> body,
                                                         CancelToken token) {
    const auto alive = m_alive.watch();
    auto request =
        WebsiteTransport::request(WebsiteAddress::rest(m_configuration, path), kRequestTimeout);
    request.setRawHeader("Accept", "application/json");
    if (body)
        request.setRawHeader("Content-Type", "application/json");
    // The token that was sent is kept, so that after a 401 the code can tell whether another call
    // has stored a different one.
    const auto sent = co_await accessToken(false, token);
    alive.check();
    setBearer(request, sent);
    try {
        // Only a 401 leads to a retry, and only once; a second 401 is thrown to the caller. The
        // retry runs after the try block because co_await is not allowed inside a catch handler.
        co_return co_await send(request, method, body, token);
    } catch (const XeloWebsiteError& error) {
        if (error.kind() != XeloWebsiteError::Case::signInRequired)
            throw;
    }
    alive.check();
    // Another call may have stored a newer token meanwhile; otherwise force a refresh.
    if (m_savedSession && m_savedSession->accessToken != sent &&
        m_savedSession->accessExpires > now())
        setBearer(request, m_savedSession->accessToken);
    else
        setBearer(request, co_await accessToken(true, token));
    alive.check();
    co_return co_await send(request, method, body, token);
}

QCoro::Task<QByteArray> XeloWordPressService::authorizedBy(WebsiteSession session, QStringList path,
                                                           QByteArray method,
                                                           std::optional<QByteArray> body) {
    auto request =
        WebsiteTransport::request(WebsiteAddress::rest(m_configuration, path), kRequestTimeout);
    request.setRawHeader("Accept", "application/json");
    if (body)
        request.setRawHeader("Content-Type", "application/json");
    setBearer(request, session.accessToken);
    // No cancel token and no retry, so a session that is no longer the saved one, as a logout
    // needs, is used as it stands.
    co_return co_await send(request, method, body, {});
}

QCoro::Task<void> XeloWordPressService::loadCredentials() {
    const auto alive = m_alive.watch();
    // The flag is set after the first load and by sign-in and sign-out, so later calls do not read
    // the keyring.
    if (m_loadedCredentials)
        co_return;
    // The starter captures the store's shared pointer, not the service.
    auto credentials = m_credentials;
    // A named starter: GCC 12 destroys a temporary inside a co_await expression twice.
    const SharedTask<std::optional<WebsiteSession>>::Starter load =
        [credentials](CancelToken) -> QCoro::Task<std::optional<WebsiteSession>> {
        // A missing item means signed out.
        const auto data = co_await credentials->read(kSessionKey);
        if (!data)
            co_return std::nullopt;
        try {
            co_return WebsiteSession::decoded(*data);
        } catch (const DecodingError&) {
        }
        // An unreadable item would fail every start: drop it and start signed out.
        co_await credentials->write(std::nullopt, kSessionKey);
        co_return std::nullopt;
    };
    // A load that is already running is joined, so callers that arrive together share one keyring
    // read.
    const auto loaded = co_await m_credentialLoad.run(load);
    alive.check();
    // A sign-in or sign-out that finished while the read waited has already set the session; the
    // older keyring value must not replace it.
    if (!m_loadedCredentials) {
        m_savedSession = loaded;
        m_loadedCredentials = true;
    }
}

QCoro::Task<QString> XeloWordPressService::accessToken(bool forceRefresh, CancelToken token) {
    const auto alive = m_alive.watch();
    co_await loadCredentials();
    alive.check();
    if (!m_savedSession)
        throw XeloWebsiteError(XeloWebsiteError::Case::signInRequired);
    const auto session = *m_savedSession;
    const auto moment = now();
    // Written as a negation so that an expiry equal to now counts as expired.
    if (!(session.refreshExpires > moment))
        throw XeloWebsiteError(XeloWebsiteError::Case::signInRequired);
    if (!forceRefresh && session.accessExpires > moment)
        co_return session.accessToken;
    // Every caller that needs a refresh while one runs waits for that one.
    const SharedTask<WebsiteSession>::Starter refresh = [this, session,
                                                         mark = sessionMark()](CancelToken flight) {
        return refreshed(session, mark, flight);
    };
    const auto fresh = co_await m_refresh.run(refresh);
    co_return fresh.accessToken;
}

bool XeloWordPressService::stillSaved(const WebsiteSession& session, SessionMark mark,
                                      bool orEnd) const {
    // Equal sessions alone are not enough. m_sessionClaims also catches a sign-in that is still
    // writing its session to the keyring and has not yet set m_savedSession.
    return m_savedSession == session && m_sessionClaims == mark.claims &&
           (!orEnd || m_signOuts == mark.signOuts);
}

QCoro::Task<WebsiteSession> XeloWordPressService::refreshed(WebsiteSession session,
                                                            SessionMark mark, CancelToken token) {
    const auto alive = m_alive.watch();
    std::optional<WebsiteSession> fresh;
    try {
        // Only signInRequired is absorbed, leaving fresh empty. Network and server failures
        // propagate and leave the saved session as it was.
        fresh = co_await renewal(session, token);
    } catch (const XeloWebsiteError& error) {
        if (error.kind() != XeloWebsiteError::Case::signInRequired)
            throw;
    }
    alive.check();
    if (fresh) {
        // Stored only while the session is still the saved one. The keyring runs its jobs in
        // order, so a newer session or a sign-out's deletion begun after this check wins there.
        if (stillSaved(session, mark, true)) {
            // The keyring comes first: when it refuses, the session in memory stays as it was.
            co_await m_credentials->write(fresh->encoded(), kSessionKey);
            alive.check();
            // Checked again because a sign-in or sign-out may have begun while the keyring write
            // waited.
            if (stillSaved(session, mark, true)) {
                m_savedSession = fresh;
                co_return *fresh;
            }
        }
        // Overtaken by a sign-out or a sign-in: the website ends what it has just issued.
        co_await logOutOf(*fresh);
        // The refresh yields nothing usable, so the callers sharing it receive a cancellation.
        throw CancellationError();
    }
    // The website no longer accepts this sign-in: forget it here and in the keyring, unless
    // a newer sign-in has taken its place.
    if (stillSaved(session, mark, false)) {
        m_savedSession.reset();
        try {
            // A keyring failure is ignored here: memory is already cleared, and signInRequired is
            // thrown either way.
            co_await m_credentials->write(std::nullopt, kSessionKey);
        } catch (...) {
        }
    }
    throw XeloWebsiteError(XeloWebsiteError::Case::signInRequired);
}

QCoro::Task<WebsiteSession> XeloWordPressService::requestSession(QJsonObject grant,
                                                                 CancelToken token) {
    auto request = WebsiteTransport::request(
        WebsiteAddress::rest(m_configuration, {QStringLiteral("token")}), kRequestTimeout);
    request.setRawHeader("Content-Type", "application/json");
    const QByteArray method("POST");
    const auto json = QJsonDocument(grant).toJson(QJsonDocument::Compact);
    const auto alive = m_alive.watch();
    const auto body = co_await send(request, method, json, token);
    alive.check();
    // Expiry times are measured from now(), so the clock set by setClock decides them.
    co_return WebsiteSession::fromTokens(WebsiteTokens::decoded(body), now());
}

QCoro::Task<WebsiteSession> XeloWordPressService::renewal(WebsiteSession session,
                                                          CancelToken token) {
    const QJsonObject grant{{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                            {QStringLiteral("client_id"), XeloWebsiteConfiguration::clientID()},
                            {QStringLiteral("refresh_token"), session.refreshToken}};
    co_return co_await requestSession(grant, token);
}

QCoro::Task<void> XeloWordPressService::forgetStoredSession() {
    // Memory is cleared before the keyring write, so the session stays forgotten here even if the
    // write throws.
    m_savedSession.reset();
    co_await m_credentials->write(std::nullopt, kSessionKey);
}

QCoro::Task<CorvexaSnapshot> XeloWordPressService::fetchSnapshot(CancelToken token) {
    const auto alive = m_alive.watch();
    const QStringList path{QStringLiteral("snapshot")};
    const QByteArray method("GET");
    const auto body = co_await authorized(path, method, std::nullopt, token);
    alive.check();
    const auto answer = WebsiteSnapshot::decoded(body);
    CorvexaSnapshot snapshot{
        {answer.account.name, answer.account.email}, {}, QList<XeloNewsArticle>()};
    QStringList receiptIDs;
    for (const auto& product : answer.products)
        receiptIDs.append(product.receiptId);
    // Receipt IDs are passed in product order; the loop below pairs installed[index] with the
    // product at the same index.
    const auto installed =
        co_await PackageReceipts::installedVersions(receiptIDs, m_tools.pkgutil, token);
    alive.check();
    for (qsizetype index = 0; index < answer.products.size(); ++index)
        snapshot.products.append(answer.products[index].mapped(installed[index]));
    for (const auto& news : answer.news)
        snapshot.news->append(news.mapped(m_configuration));
    co_return snapshot;
}
