#pragma once

#include "FakeInstallerFiles.h"
#include "HttpsTestServer.h"
#include "website/WebsiteSession.h"
#include "website/XeloWebsiteConfiguration.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>

// The maker's website as the program sees it, over real HTTPS on loopback: the sign-in page,
// the token endpoint (authorization-code grant with a PKCE check, refresh grant with rotation),
// "snapshot", "logout" (which ends the access token and the refresh token issued with it) and
// "products/<id>/manifest", the installer files themselves (files(),
// at "installers/..." on the same origin), plus switches for the faults a real site shows.
// Thread-safe: the server answers on its own threads while the test drives the program on the main
// thread.
//
// Paths are relative to the website address, without a leading slash
// ("wp-json/quandrel-corvexa/v1/snapshot"). More routes can be added at any time.
class FakeWebsite {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    struct Request {
        QString method;
        QString path;                   // relative, percent-decoded
        QString target;                 // as sent, with the query
        QMap<QString, QString> headers; // names in lower case
        QByteArray body;

        [[nodiscard]] QString header(const QString& name) const {
            return headers.value(name.toLower());
        }
        [[nodiscard]] QJsonObject json() const;
    };

    static inline const QString kRest = QStringLiteral("wp-json/quandrel-corvexa/v1/");
    static inline const QString kSignInPage = QStringLiteral("wp-admin/admin-post.php");

    // Serves the website at https://localhost:<port>/<basePath> (basePath empty or ending in
    // "/"), and starts at once.
    explicit FakeWebsite(QString basePath = {});
    ~FakeWebsite();
    FakeWebsite(const FakeWebsite&) = delete;
    FakeWebsite& operator=(const FakeWebsite&) = delete;

    [[nodiscard]] int port() const { return m_server.port(); }
    [[nodiscard]] QString websiteURL() const;
    [[nodiscard]] XeloWebsiteConfiguration configuration() const;
    // An absolute address on the website for a relative path.
    [[nodiscard]] QString address(const QString& path) const { return websiteURL() + path; }

    // --- routes ---
    // `pattern` is matched against the whole relative path; the latest matching route wins.
    void addRoute(const QString& method, const QString& pattern, Handler handler);
    // Checks the Bearer token the way every REST route does; on refusal writes the 401 answer
    // and returns false. For routes added by tests.
    [[nodiscard]] bool authorize(const httplib::Request& request, httplib::Response& response);
    // Writes a JSON answer.
    static void answer(httplib::Response& response, int status, const QJsonObject& json);

    // --- content ---
    void setSnapshot(const QJsonObject& snapshot);
    [[nodiscard]] static QJsonObject sampleSnapshot();
    [[nodiscard]] static QJsonObject sampleProduct(const QString& id);
    [[nodiscard]] static QJsonObject sampleNews(const QString& id);

    // --- installers ---
    // What "products/<id>/manifest" answers for `productId`; unknown ids get a 404.
    void setManifest(const QString& productId, const QJsonObject& manifest);
    // A manifest describing `content` served at `fileAddress`.
    [[nodiscard]] static QJsonObject manifestFor(const QString& productId, const QString& version,
                                                 const QString& filename, const QByteArray& content,
                                                 const QString& fileAddress);
    // The installer files, served from the server's root ("installers/...").
    [[nodiscard]] FakeInstallerFiles& files() { return m_files; }
    // The absolute address of an installer file route (FakeInstallerFiles::path()).
    [[nodiscard]] QString fileAddress(const QString& filePath) const {
        return m_server.baseURL() + filePath;
    }

    // --- tokens ---
    void setTokenLifetimes(qint64 expiresIn, qint64 refreshExpiresIn);
    // A session whose tokens the website accepts, as a sign-in at `now` would have made it.
    [[nodiscard]] WebsiteSession issueSession(WebsiteTime now = currentWebsiteTime());
    // Access tokens issued so far are refused from now on (401).
    void expireAccessTokens();
    // Refresh tokens issued so far are refused from now on (401 from the token endpoint).
    void expireRefreshTokens();
    // The access and refresh tokens the website still accepts, sorted.
    [[nodiscard]] QStringList acceptedTokens() const;
    // The next `count` REST requests are answered 401, whatever their token.
    void rejectNextRESTRequests(int count);
    // Every REST request is answered 401 while set.
    void setRejectAllRESTRequests(bool reject);
    // The sign-in page sends the browser back with error=access_denied.
    void setSignInRefused(bool refused);

    // --- faults by path (exact relative path) ---
    void setDelay(const QString& path, std::chrono::milliseconds delay);
    void setCannedAnswer(const QString& method, const QString& path, int status,
                         const QByteArray& body,
                         const QByteArray& contentType = "application/json");
    void setRedirect(const QString& method, const QString& path, int status,
                     const QString& location);
    void clearFaults();
    // The next request to `path` is logged, then waits until release(path) or the website
    // stops; later ones pass.
    void holdNext(const QString& path);
    // The next request to `path` is logged and carried out (tokens issued, sessions ended),
    // then its answer waits until release(path) or the website stops; later ones pass.
    void holdNextAnswer(const QString& path);
    void release(const QString& path);
    // Whether a request or an answer to `path` is waiting for release(path) now.
    [[nodiscard]] bool isHolding(const QString& path) const;

    // --- request log ---
    [[nodiscard]] QList<Request> requests() const;
    [[nodiscard]] QList<Request> requests(const QString& method, const QString& path) const;
    [[nodiscard]] int count(const QString& method, const QString& path) const;
    void clearLog();

private:
    struct Route {
        QString method;
        QRegularExpression pattern;
        Handler handler;
    };
    struct Canned {
        int status;
        QByteArray body;
        QByteArray contentType;
        QString location;
    };
    struct PendingCode {
        QString challenge;
        QString redirectURI;
    };

    void dispatch(const httplib::Request& request, httplib::Response& response);
    // The canned answer, the route's or a 404.
    void respond(const httplib::Request& request, httplib::Response& response,
                 const Request& logged, const std::optional<Canned>& canned);
    [[nodiscard]] Request logged(const httplib::Request& request) const;
    [[nodiscard]] std::optional<Handler> routeFor(const QString& method, const QString& path);
    void waitFor(std::chrono::milliseconds delay) const;
    // Waits while `path` is held.
    void waitWhileHeld(const QString& path) const;
    // Takes `path` off `pending` and holds it when it was on.
    bool holdIfPending(std::set<QString>& pending, const QString& path);
    void installRoutes();
    void signInPage(const httplib::Request& request, httplib::Response& response);
    void token(const httplib::Request& request, httplib::Response& response);
    QJsonObject issueTokens(); // under m_mutex
    void snapshot(const httplib::Request& request, httplib::Response& response);
    void logout(const httplib::Request& request, httplib::Response& response);
    void manifest(const httplib::Request& request, httplib::Response& response);

    QString m_basePath;
    HttpsTestServer m_server;
    // Registers its routes ahead of the website's catch-all ones.
    FakeInstallerFiles m_files{m_server};
    std::atomic<bool> m_stopping = false;

    mutable std::mutex m_mutex;
    QList<Route> m_routes;
    QList<Request> m_log;
    // Kept as bytes: JSON values are not safe to share between the server's threads.
    QByteArray m_snapshot;
    std::map<QString, QByteArray> m_manifests;
    qint64 m_expiresIn = 3600;
    qint64 m_refreshExpiresIn = 30 * 24 * 3600;
    std::set<QString> m_accessTokens;
    std::set<QString> m_refreshTokens;
    // The refresh token issued with each access token.
    std::map<QString, QString> m_refreshTokenOf;
    std::map<QString, PendingCode> m_codes;
    int m_rejectNext = 0;
    bool m_rejectAll = false;
    bool m_signInRefused = false;
    int m_issued = 0;
    std::map<QString, std::chrono::milliseconds> m_delays;
    std::map<std::pair<QString, QString>, Canned> m_canned;
    std::set<QString> m_holdNext;
    std::set<QString> m_holdNextAnswer;
    std::set<QString> m_holding;
};
