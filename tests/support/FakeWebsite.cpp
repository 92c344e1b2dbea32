/*
 * Runs an HTTPS test server that imitates the website. It has a PKCE sign-in page, a token
 * endpoint with single-use codes and rotating refresh tokens, and REST routes for the snapshot,
 * logout and manifests that require a bearer token. All other requests pass through dispatch,
 * which logs them, applies one-shot holds, delays and canned answers, and then lets respond pick
 * the most recently added route that matches. State lives under m_mutex because httplib calls
 * handlers on its own threads, and m_stopping ends every wait when the server is destroyed.
 * Installer file requests are only logged by the pre-routing handler and are then answered by the
 * routes meant for them. The test changes faults and tokens through the setters.
 */
#include "FakeWebsite.h"

#include "website/XeloPKCE.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>
#include <thread>

namespace {
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// A missing parameter gives a null QString, which fails every comparison in the sign-in checks.
QString parameter(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? text(request.get_param_value(name)) : QString();
}

// Strips the seven characters of "Bearer "; any other scheme, or no header, gives an empty string.
QString bearerOf(const httplib::Request& request) {
    const auto header = text(request.get_header_value("Authorization"));
    return header.startsWith(u"Bearer ") ? header.mid(7) : QString();
}

// Every authorization failure is answered with 401 and the rest_forbidden code.
void refuse(httplib::Response& response, const QString& message) {
    FakeWebsite::answer(response, 401,
                        {{QStringLiteral("code"), QStringLiteral("rest_forbidden")},
                         {QStringLiteral("message"), message}});
}
} // namespace

// A body that is not a JSON object gives an empty object.
QJsonObject FakeWebsite::Request::json() const {
    return QJsonDocument::fromJson(body).object();
}

FakeWebsite::FakeWebsite(QString basePath)
    : m_basePath(std::move(basePath))
    , m_snapshot(QJsonDocument(sampleSnapshot()).toJson(QJsonDocument::Compact)) {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    // The installer files answer on routes of their own; they are logged as they arrive.
    m_server.http().set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response&) {
            if (request.path.starts_with("/installers/")) {
                const auto entry = logged(request);
                const std::lock_guard lock(m_mutex);
                m_log.append(entry);
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    // Catch-all routes for four methods; which handler answers is decided in dispatch against
    // m_routes, not by httplib patterns.
    m_server.http().Get(".*", handler);
    m_server.http().Post(".*", handler);
    m_server.http().Put(".*", handler);
    m_server.http().Delete(".*", handler);
    installRoutes();
    m_server.start();
}

// m_stopping is set first, so handlers sleeping in waitWhileHeld or waitFor leave their loops
// before the server stops.
FakeWebsite::~FakeWebsite() {
    m_stopping = true;
    m_files.releaseStalls();
    m_server.stop();
}

QString FakeWebsite::websiteURL() const {
    return m_server.baseURL() + m_basePath;
}

XeloWebsiteConfiguration FakeWebsite::configuration() const {
    return XeloWebsiteConfiguration(websiteURL());
}

// anchoredPattern makes the pattern match the whole path. routeFor scans from the end, so a route
// added later overrides a built-in one for the same method.
void FakeWebsite::addRoute(const QString& method, const QString& pattern, Handler handler) {
    const std::lock_guard lock(m_mutex);
    m_routes.append({method, QRegularExpression(QRegularExpression::anchoredPattern(pattern)),
                     std::move(handler)});
}

void FakeWebsite::answer(httplib::Response& response, int status, const QJsonObject& json) {
    response.status = status;
    response.set_content(QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json");
}

// A countdown of refusals, decremented but never below 0. For example, rejectNextRESTRequests(2)
// refuses the next two authorized calls, and the third call has its token checked. The countdown
// also runs down while every request is being rejected.
bool FakeWebsite::authorize(const httplib::Request& request, httplib::Response& response) {
    const std::lock_guard lock(m_mutex);
    if (m_rejectNext > 0 || m_rejectAll) {
        m_rejectNext = std::max(0, m_rejectNext - 1);
        refuse(response, QStringLiteral("Sorry, you are not allowed to do that."));
        return false;
    }
    if (!m_accessTokens.contains(bearerOf(request))) {
        refuse(response, QStringLiteral("The access token is not valid."));
        return false;
    }
    return true;
}

// The logged path has the leading '/' plus base path removed, so routes, delays, canned answers
// and holds are all keyed without it. Paths outside the base path are logged unchanged.
FakeWebsite::Request FakeWebsite::logged(const httplib::Request& request) const {
    const auto decodedPath = text(request.path);
    Request entry{text(request.method),
                  decodedPath,
                  text(request.target),
                  {},
                  QByteArray::fromStdString(request.body)};
    // Header names are lower-cased, so tests can look them up without caring about case.
    for (const auto& [name, value] : request.headers)
        entry.headers.insert(text(name).toLower(), text(value));
    const auto prefix = u'/' + m_basePath;
    entry.path = decodedPath.startsWith(prefix) ? decodedPath.mid(prefix.size()) : decodedPath;
    return entry;
}

// Logging, taking the one-shot hold, and looking up the delay and canned answer all happen under
// one lock. Waiting happens outside it, so other requests and the test's release can still take
// the mutex. The second hold stops the handler after the response is built but before the handler
// returns.
void FakeWebsite::dispatch(const httplib::Request& request, httplib::Response& response) {
    const auto logged = this->logged(request);
    std::chrono::milliseconds delay{0};
    std::optional<Canned> canned;
    bool held = false;
    {
        const std::lock_guard lock(m_mutex);
        m_log.append(logged);
        held = holdIfPending(m_holdNext, logged.path);
        if (const auto found = m_delays.find(logged.path); found != m_delays.end())
            delay = found->second;
        if (const auto found = m_canned.find({logged.method, logged.path}); found != m_canned.end())
            canned = found->second;
    }
    if (held)
        waitWhileHeld(logged.path);
    waitFor(delay);
    respond(request, response, logged, canned);
    {
        const std::lock_guard lock(m_mutex);
        held = holdIfPending(m_holdNextAnswer, logged.path);
    }
    if (held)
        waitWhileHeld(logged.path);
}

// A canned answer takes precedence even where no route would match. A route handler runs only when
// the raw path starts with the base path; anything else gets a 404 with rest_no_route.
void FakeWebsite::respond(const httplib::Request& request, httplib::Response& response,
                          const Request& logged, const std::optional<Canned>& canned) {
    if (canned) {
        response.status = canned->status;
        if (!canned->location.isEmpty())
            response.set_header("Location", canned->location.toStdString());
        response.set_content(canned->body.toStdString(), canned->contentType.toStdString());
        return;
    }
    if (const auto handler = routeFor(logged.method, logged.path);
        handler && text(request.path).startsWith(u'/' + m_basePath))
        return (*handler)(request, response);
    answer(response, 404, {{QStringLiteral("code"), QStringLiteral("rest_no_route")}});
}

// Caller holds m_mutex. A pending path is used up by one request and moves to m_holding until
// released.
bool FakeWebsite::holdIfPending(std::set<QString>& pending, const QString& path) {
    if (pending.erase(path) == 0)
        return false;
    m_holding.insert(path);
    return true;
}

// Polls every 5 ms until release removes the path or the server is stopping.
void FakeWebsite::waitWhileHeld(const QString& path) const {
    for (bool held = true; held && !m_stopping;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::lock_guard lock(m_mutex);
        held = m_holding.contains(path);
    }
}

// Scans newest first. The handler is returned as a copy and called after the lock is released,
// which lets handlers take m_mutex themselves.
std::optional<FakeWebsite::Handler> FakeWebsite::routeFor(const QString& method,
                                                          const QString& path) {
    const std::lock_guard lock(m_mutex);
    for (auto route = m_routes.crbegin(); route != m_routes.crend(); ++route)
        if (route->method == method && route->pattern.match(path).hasMatch())
            return route->handler;
    return std::nullopt;
}

// A zero delay returns at once; polling in 5 ms steps lets destruction cut the wait short.
void FakeWebsite::waitFor(std::chrono::milliseconds delay) const {
    const auto until = std::chrono::steady_clock::now() + delay;
    while (!m_stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Patterns are matched against the path with the base path removed.
void FakeWebsite::installRoutes() {
    using namespace std::placeholders;
    addRoute(QStringLiteral("GET"), kSignInPage, std::bind(&FakeWebsite::signInPage, this, _1, _2));
    addRoute(QStringLiteral("POST"), kRest + QStringLiteral("token"),
             std::bind(&FakeWebsite::token, this, _1, _2));
    addRoute(QStringLiteral("GET"), kRest + QStringLiteral("snapshot"),
             std::bind(&FakeWebsite::snapshot, this, _1, _2));
    addRoute(QStringLiteral("POST"), kRest + QStringLiteral("logout"),
             std::bind(&FakeWebsite::logout, this, _1, _2));
    addRoute(QStringLiteral("GET"), kRest + QStringLiteral("products/[^/]+/manifest"),
             std::bind(&FakeWebsite::manifest, this, _1, _2));
}

// The sign-in page signs the user in at once and sends the browser back with a code.
void FakeWebsite::signInPage(const httplib::Request& request, httplib::Response& response) {
    // The code_challenge must be 43 characters, the length of an unpadded base64url SHA-256 digest
    // in S256 PKCE. Any malformed request gets 400 and no redirect.
    const auto redirectURI = parameter(request, "redirect_uri");
    const auto challenge = parameter(request, "code_challenge");
    const bool wellFormed =
        parameter(request, "action") == u"quandrel_xelo_authorize" &&
        parameter(request, "client_id") == XeloWebsiteConfiguration::clientID() &&
        redirectURI == XeloWebsiteConfiguration::callback() &&
        parameter(request, "response_type") == u"code" &&
        parameter(request, "code_challenge_method") == u"S256" && challenge.size() == 43 &&
        request.has_param("state");
    if (!wellFormed) {
        response.status = 400;
        response.set_content("Invalid sign-in request.", "text/plain");
        return;
    }
    QUrlQuery query;
    const std::lock_guard lock(m_mutex);
    // A refused sign-in still redirects, with error=access_denied and the state echoed, as a
    // successful one does.
    if (m_signInRefused) {
        query.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
    } else {
        const auto code = XeloPKCE::random();
        // The code is stored with its challenge and redirect URI, so the token exchange can check
        // both.
        m_codes[code] = {challenge, redirectURI};
        query.addQueryItem(QStringLiteral("code"), code);
    }
    query.addQueryItem(QStringLiteral("state"), parameter(request, "state"));
    response.status = 302;
    response.set_header("Location",
                        (redirectURI + u'?' + query.toString(QUrl::FullyEncoded)).toStdString());
}

// Checks the client first. A refresh grant uses up its token and issues new ones. An
// authorization-code grant must name a stored code with the same redirect URI and a verifier whose
// challenge matches.
void FakeWebsite::token(const httplib::Request& request, httplib::Response& response) {
    const auto grant = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    const auto value = [&grant](const char* key) {
        return grant.value(QLatin1StringView(key)).toString();
    };
    const std::lock_guard lock(m_mutex);
    if (value("client_id") != XeloWebsiteConfiguration::clientID())
        return answer(response, 400,
                      {{QStringLiteral("message"), QStringLiteral("Unknown client.")}});
    if (value("grant_type") == u"refresh_token") {
        // Each refresh token works once: the answer carries its successor.
        if (m_refreshTokens.erase(value("refresh_token")) == 0)
            return refuse(response, QStringLiteral("The sign-in has expired."));
        return answer(response, 200, issueTokens());
    }
    if (value("grant_type") != u"authorization_code")
        return answer(response, 400,
                      {{QStringLiteral("message"), QStringLiteral("Unsupported grant.")}});
    const auto pending = m_codes.find(value("code"));
    const bool valid = pending != m_codes.end() &&
                       pending->second.redirectURI == value("redirect_uri") &&
                       XeloPKCE::challenge(value("code_verifier")) == pending->second.challenge;
    // The code is erased whether or not the exchange is valid, so a code can never be tried twice.
    if (pending != m_codes.end())
        m_codes.erase(pending);
    if (!valid)
        return answer(
            response, 400,
            {{QStringLiteral("code"), QStringLiteral("invalid_grant")},
             {QStringLiteral("message"), QStringLiteral("The sign-in code is not valid.")}});
    answer(response, 200, issueTokens());
}

// Caller holds m_mutex. Tokens carry the issue count and a random part, such as "access-1-…" for
// the first issue. Mapping access to refresh lets logout revoke both.
QJsonObject FakeWebsite::issueTokens() {
    ++m_issued;
    const auto access = QStringLiteral("access-%1-%2").arg(m_issued).arg(XeloPKCE::random());
    const auto refresh = QStringLiteral("refresh-%1-%2").arg(m_issued).arg(XeloPKCE::random());
    m_accessTokens.insert(access);
    m_refreshTokens.insert(refresh);
    m_refreshTokenOf[access] = refresh;
    return {{QStringLiteral("access_token"), access},
            {QStringLiteral("refresh_token"), refresh},
            {QStringLiteral("token_type"), QStringLiteral("Bearer")},
            {QStringLiteral("expires_in"), m_expiresIn},
            {QStringLiteral("refresh_expires_in"), m_refreshExpiresIn}};
}

void FakeWebsite::snapshot(const httplib::Request& request, httplib::Response& response) {
    // authorize runs first, so forced rejections and token checks apply to the snapshot too.
    if (!authorize(request, response))
        return;
    const std::lock_guard lock(m_mutex);
    response.status = 200;
    response.set_content(m_snapshot.toStdString(), "application/json");
}

void FakeWebsite::logout(const httplib::Request& request, httplib::Response& response) {
    if (!authorize(request, response))
        return;
    const std::lock_guard lock(m_mutex);
    // The sign-in ends: its refresh token goes with the access token.
    const auto access = bearerOf(request);
    m_accessTokens.erase(access);
    // Only the refresh token issued with this access token is removed; refresh tokens from other
    // sign-ins stay valid.
    if (const auto found = m_refreshTokenOf.find(access); found != m_refreshTokenOf.end())
        m_refreshTokens.erase(found->second);
    answer(response, 200, {{QStringLiteral("disconnected"), true}});
}

void FakeWebsite::manifest(const httplib::Request& request, httplib::Response& response) {
    if (!authorize(request, response))
        return;
    // The second-to-last path segment: ".../products/abc/manifest" gives "abc".
    const auto productId = text(request.path).section(u'/', -2, -2);
    const std::lock_guard lock(m_mutex);
    const auto found = m_manifests.find(productId);
    if (found == m_manifests.end())
        return answer(response, 404,
                      {{QStringLiteral("code"), QStringLiteral("rest_no_installer")},
                       {QStringLiteral("message"), QStringLiteral("No installer is published.")}});
    response.status = 200;
    response.set_content(found->second.toStdString(), "application/json");
}

void FakeWebsite::setManifest(const QString& productId, const QJsonObject& manifest) {
    const auto body = QJsonDocument(manifest).toJson(QJsonDocument::Compact);
    const std::lock_guard lock(m_mutex);
    m_manifests[productId] = body;
}

// Bytes and sha256 describe `content` exactly. Serving a different body, such as a one-byte-short
// delivery, makes the download disagree with the manifest.
QJsonObject FakeWebsite::manifestFor(const QString& productId, const QString& version,
                                     const QString& filename, const QByteArray& content,
                                     const QString& fileAddress) {
    const auto digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    return {{QStringLiteral("product_id"), productId},
            {QStringLiteral("version"), version},
            {QStringLiteral("filename"), filename},
            {QStringLiteral("bytes"), content.size()},
            {QStringLiteral("sha256"), QString::fromLatin1(digest)},
            {QStringLiteral("download_url"), fileAddress},
            {QStringLiteral("receipt_id"), QStringLiteral("com.quandrel.pkg.") + productId}};
}

void FakeWebsite::setSnapshot(const QJsonObject& snapshot) {
    const auto body = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    const std::lock_guard lock(m_mutex);
    m_snapshot = body;
}

// Builds one catalog entry whose latest version is 2.1.0, the version the hand-off test expects
// once the installation check reads the receipt.
QJsonObject FakeWebsite::sampleProduct(const QString& id) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QStringLiteral("Magnatrel")},
            {QStringLiteral("tagline"), QStringLiteral("Tape saturation")},
            {QStringLiteral("description"), QStringLiteral("Warm tape colour.")},
            {QStringLiteral("latest_version"), QStringLiteral("2.1.0")},
            {QStringLiteral("download_megabytes"), 148},
            {QStringLiteral("artwork"), QStringLiteral("magnatrel")},
            {QStringLiteral("artwork_url"), QStringLiteral("https://cdn.example/art.png")},
            {QStringLiteral("receipt_id"), QStringLiteral("com.quandrel.pkg.") + id},
            {QStringLiteral("download_available"), true},
            {QStringLiteral("formats"), QJsonArray{QStringLiteral("VST3"), QStringLiteral("AAX")}},
            {QStringLiteral("release_notes"),
             QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Faster")},
                                    {QStringLiteral("detail"), QStringLiteral("Less CPU.")}}}}};
}

QJsonObject FakeWebsite::sampleNews(const QString& id) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("category"), QStringLiteral("Release")},
            {QStringLiteral("title"), QStringLiteral("Glowmere 3")},
            {QStringLiteral("subtitle"), QStringLiteral("Out now")},
            {QStringLiteral("body"), QJsonArray{QStringLiteral("One."), QStringLiteral("Two.")}},
            {QStringLiteral("artwork"), QStringLiteral("glowmere")},
            {QStringLiteral("image_url"), QJsonValue::Null}};
}

// One product with the id "magnatrel" and one news story; it is the body the snapshot route serves
// until setSnapshot replaces it.
QJsonObject FakeWebsite::sampleSnapshot() {
    return {{QStringLiteral("account"),
             QJsonObject{{QStringLiteral("name"), QStringLiteral("Ada Quill")},
                         {QStringLiteral("email"), QStringLiteral("ada@example.com")}}},
            {QStringLiteral("products"), QJsonArray{sampleProduct(QStringLiteral("magnatrel"))}},
            {QStringLiteral("news"), QJsonArray{sampleNews(QStringLiteral("story-1"))}}};
}

// Applies only to tokens issued afterwards, whether by the token route or by issueSession.
void FakeWebsite::setTokenLifetimes(qint64 expiresIn, qint64 refreshExpiresIn) {
    const std::lock_guard lock(m_mutex);
    m_expiresIn = expiresIn;
    m_refreshExpiresIn = refreshExpiresIn;
}

// Issues tokens directly, without HTTP, for a session the test injects. The access expiry is 30
// before the website's lifetime: with m_expiresIn 3600 it is now + 3570.
WebsiteSession FakeWebsite::issueSession(WebsiteTime now) {
    const std::lock_guard lock(m_mutex);
    const auto tokens = issueTokens();
    return WebsiteSession{tokens.value(QStringLiteral("access_token")).toString(),
                          tokens.value(QStringLiteral("refresh_token")).toString(),
                          now + static_cast<double>(m_expiresIn - 30),
                          now + static_cast<double>(m_refreshExpiresIn)};
}

// Only access tokens stop working; refresh tokens still succeed, so a client can renew its
// session.
void FakeWebsite::expireAccessTokens() {
    const std::lock_guard lock(m_mutex);
    m_accessTokens.clear();
}

void FakeWebsite::expireRefreshTokens() {
    const std::lock_guard lock(m_mutex);
    m_refreshTokens.clear();
}

// Access and refresh tokens together, sorted so tests can compare lists whatever the set order.
QStringList FakeWebsite::acceptedTokens() const {
    const std::lock_guard lock(m_mutex);
    QStringList tokens(m_accessTokens.begin(), m_accessTokens.end());
    tokens.append(QStringList(m_refreshTokens.begin(), m_refreshTokens.end()));
    tokens.sort();
    return tokens;
}

// Replaces the countdown rather than adding to it.
void FakeWebsite::rejectNextRESTRequests(int count) {
    const std::lock_guard lock(m_mutex);
    m_rejectNext = count;
}

void FakeWebsite::setRejectAllRESTRequests(bool reject) {
    const std::lock_guard lock(m_mutex);
    m_rejectAll = reject;
}

void FakeWebsite::setSignInRefused(bool refused) {
    const std::lock_guard lock(m_mutex);
    m_signInRefused = refused;
}

void FakeWebsite::setDelay(const QString& path, std::chrono::milliseconds delay) {
    const std::lock_guard lock(m_mutex);
    m_delays[path] = delay;
}

// Keyed by method and base-stripped path; a later call for the same key replaces the earlier
// answer.
void FakeWebsite::setCannedAnswer(const QString& method, const QString& path, int status,
                                  const QByteArray& body, const QByteArray& contentType) {
    const std::lock_guard lock(m_mutex);
    m_canned[{method, path}] = {status, body, contentType, {}};
}

void FakeWebsite::setRedirect(const QString& method, const QString& path, int status,
                              const QString& location) {
    const std::lock_guard lock(m_mutex);
    m_canned[{method, path}] = {status, QByteArray(), "text/plain", location};
}

// Holds, the log, tokens, manifests and the snapshot are left as they are.
void FakeWebsite::clearFaults() {
    const std::lock_guard lock(m_mutex);
    m_delays.clear();
    m_canned.clear();
    m_rejectNext = 0;
    m_rejectAll = false;
    m_signInRefused = false;
}

// One-shot: only the next request to `path` is held.
void FakeWebsite::holdNext(const QString& path) {
    const std::lock_guard lock(m_mutex);
    m_holdNext.insert(path);
}

void FakeWebsite::holdNextAnswer(const QString& path) {
    const std::lock_guard lock(m_mutex);
    m_holdNextAnswer.insert(path);
}

// Clears both pending holds and an active one; a waiting handler notices within one 5 ms poll.
void FakeWebsite::release(const QString& path) {
    const std::lock_guard lock(m_mutex);
    m_holdNext.erase(path);
    m_holdNextAnswer.erase(path);
    m_holding.erase(path);
}

bool FakeWebsite::isHolding(const QString& path) const {
    const std::lock_guard lock(m_mutex);
    return m_holding.contains(path);
}

QList<FakeWebsite::Request> FakeWebsite::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_log;
}

// Compares the path exactly, not as a pattern, against logged paths that have the base path
// removed.
QList<FakeWebsite::Request> FakeWebsite::requests(const QString& method,
                                                  const QString& path) const {
    QList<Request> matching;
    for (const auto& request : requests())
        if (request.method == method && request.path == path)
            matching.append(request);
    return matching;
}

int FakeWebsite::count(const QString& method, const QString& path) const {
    return static_cast<int>(requests(method, path).size());
}

void FakeWebsite::clearLog() {
    const std::lock_guard lock(m_mutex);
    m_log.clear();
}
