#pragma once

#include "core/AliveGuard.h"
#include "core/SharedTask.h"
#include "store/Services.h"
#include "website/InstallerPipeline.h"
#include "website/WebsiteInstallerManifest.h"
#include "website/WebsiteSession.h"
#include "website/WebsiteTransport.h"
#include "website/XeloBrowserAuthenticating.h"
#include "website/XeloCredentialStoring.h"
#include "website/XeloWebsiteConfiguration.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QNetworkAccessManager;

// The backend over the maker's website: browser sign-in, the session in the keyring, the REST
// namespace with token refresh, and the snapshot.
class XeloWordPressService final : public CorvexaServicing {
public:
    // The helper programs the service runs, by path, and the PEM bundle the assessment tool is
    // to trust (empty: what the program's environment names, else the system's CA store).
    struct Tools {
        QString pkgutil;
        QString spctl;
        QString installerAnchors;
    };
    // The installed helpers: libexec/corvexa beside the executable's bin folder; built for
    // macOS, the platform's own tools in /usr/sbin.
    [[nodiscard]] static Tools installedTools();

    // `network` is used as it is when given (it must outlive the service); otherwise the
    // service makes its own. Every request carries the same settings either way.
    XeloWordPressService(XeloWebsiteConfiguration configuration,
                         std::shared_ptr<XeloBrowserAuthenticating> browser,
                         std::shared_ptr<XeloCredentialStoring> credentials,
                         QNetworkAccessManager* network = nullptr, Tools tools = installedTools());
    ~XeloWordPressService() override;

    [[nodiscard]] CorvexaIntegrationMode integrationMode() const override;
    [[nodiscard]] const XeloWebsiteConfiguration& configuration() const { return m_configuration; }
    [[nodiscard]] std::optional<QUrl> websiteURL() const override {
        return m_configuration.websiteURL();
    }

    QCoro::Task<bool> restoreSession(CancelToken token) override;
    QCoro::Task<CorvexaAccount> signIn(CancelToken token) override;
    QCoro::Task<CorvexaSnapshot> fetchSnapshot(CancelToken token) override;
    QCoro::Task<XeloInstallerDestination>
    prepareInstaller(CorvexaProduct product, XeloPluginFormats formats, CancelToken token) override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<XeloInstallerDestination> downloadInstaller(CorvexaProduct product,
                                                            XeloPluginFormats formats,
                                                            ProgressCallback progress,
                                                            CancelToken token) override;
    QCoro::Task<void> pauseDownload(bool paused) override;

    // Throws signInRequired for 401, nothing for 2xx, server(first 350 characters of a JSON
    // "message" string) or status(code) for anything else.
    static void checkResponse(int status, const QByteArray& body);

    // Replaces the clock that expiry checks read (tests).
    void setClock(std::function<WebsiteTime()> now) { m_now = std::move(now); }

private:
    // --- shared REST machinery (also used by the installer operations) ---
    // An authenticated REST call: Bearer token, "Accept: application/json", a JSON body when
    // given, and one retry after a 401 with a newer or refreshed token. Yields the 2xx body.
    QCoro::Task<QByteArray> authorized(QStringList path, QByteArray method,
                                       std::optional<QByteArray> body, CancelToken token);
    // A REST call with `session`'s access token as it stands: no refresh, no retry.
    QCoro::Task<QByteArray> authorizedBy(WebsiteSession session, QStringList path,
                                         QByteArray method, std::optional<QByteArray> body);
    // Sends and checks the status; yields the 2xx body.
    QCoro::Task<QByteArray> send(QNetworkRequest request, QByteArray method,
                                 std::optional<QByteArray> body, CancelToken token);
    QCoro::Task<void> loadCredentials();
    QCoro::Task<QString> accessToken(bool forceRefresh, CancelToken token);
    // Where the saved session's changes stood at one moment.
    struct SessionMark {
        quint64 signOuts = 0;
        quint64 claims = 0;
    };
    [[nodiscard]] SessionMark sessionMark() const { return {m_signOuts, m_sessionClaims}; }
    // Whether `session` is still the saved one and no sign-in has set out to replace it since
    // `mark`; with `orEnd`, no sign-out has set out to end it either.
    [[nodiscard]] bool stillSaved(const WebsiteSession& session, SessionMark mark,
                                  bool orEnd) const;
    // Refreshes `session`; the result is kept only while `session` is still the saved one.
    QCoro::Task<WebsiteSession> refreshed(WebsiteSession session, SessionMark mark,
                                          CancelToken token);
    // POSTs a grant to "token" and yields the session it answers; stores nothing.
    QCoro::Task<WebsiteSession> requestSession(QJsonObject grant, CancelToken token);
    // The session the website answers to `session`'s refresh token; stores nothing.
    QCoro::Task<WebsiteSession> renewal(WebsiteSession session, CancelToken token);
    QCoro::Task<void> forgetStoredSession();
    [[nodiscard]] WebsiteTime now() const { return m_now(); }

    // --- account ---
    QCoro::Task<bool> reuseSavedSignIn(CorvexaAccount& account, CancelToken token);
    QCoro::Task<CorvexaAccount> browserSignIn(CancelToken token);
    // Ends a session that a sign-out overtook: out of the keyring and off the website.
    QCoro::Task<void> withdraw(WebsiteSession session);
    // Ends `session` on the website; its answer changes nothing.
    QCoro::Task<void> logOutOf(WebsiteSession session);
    // Ends on the website a session that this computer has already forgotten: with its access
    // token while that lasts, otherwise (or when the website refuses it) with a renewed one.
    // The website's answers change nothing.
    QCoro::Task<void> endOnWebsite(WebsiteSession session);
    // Sends the logout with `session`'s access token; false when the website refuses that
    // token, other failures thrown.
    QCoro::Task<bool> acceptedLogout(WebsiteSession session);

    // --- installer downloads (defined with the installer operations) ---
    // Stops and forgets the running installer download if a sign-out has ended the sign-in it
    // was begun under.
    void cancelSignedOutDownload();
    // The product's installer manifest from the website, validated against `product`.
    QCoro::Task<WebsiteInstallerManifest> fetchManifest(CorvexaProduct product, CancelToken token);
    [[nodiscard]] InstallerPipeline installerPipeline();
    // Forgets `transfer` unless a newer download has taken its place meanwhile.
    void releaseDownload(const std::shared_ptr<WebsiteDownload>& transfer);

    XeloWebsiteConfiguration m_configuration;
    std::shared_ptr<XeloBrowserAuthenticating> m_browser;
    std::shared_ptr<XeloCredentialStoring> m_credentials;
    WebsiteTransport m_transport;
    Tools m_tools;
    std::function<WebsiteTime()> m_now = currentWebsiteTime;

    std::optional<WebsiteSession> m_savedSession;
    bool m_loadedCredentials = false;
    // Counts the sign-outs begun, so that a sign-in can tell whether one came meanwhile.
    quint64 m_signOuts = 0;
    // Counts the browser sign-ins that took over the session, so that a sign-out can tell
    // whether the session is still the one it set out to end.
    quint64 m_signIns = 0;
    // Counts the browser sign-ins that began writing a session of their own, so that a refresh
    // can tell whether a newer session may be in the keyring by the time it would store its own.
    quint64 m_sessionClaims = 0;
    // Sign-ins numbered below this one (by m_signIns) were signed out: their downloads and
    // files belong to no one now.
    quint64 m_firstLiveSignIn = 0;
    SharedTask<std::optional<WebsiteSession>> m_credentialLoad;
    SharedTask<WebsiteSession> m_refresh;
    // An installer downloaded and verified in this run, with the sign-in it was downloaded
    // under (the value of m_signIns then).
    struct PreparedFile {
        QUrl url;
        quint64 signIn = 0;
    };
    // By product id; sign-out removes the files of the sign-ins it ends.
    std::map<QString, PreparedFile> m_preparedFiles;
    // The running installer transfer, reachable for pause and sign-out, and its sign-in.
    std::shared_ptr<WebsiteDownload> m_download;
    quint64 m_downloadSignIn = 0;
    // The last pause asked for since the current download began; a transfer made after it
    // starts paused.
    bool m_pauseRequested = false;
    // Every coroutine of the service checks it after each wait before touching the service
    // again. Declared last, so it ends before anything those waits depend on is released.
    AliveGuard m_alive;
};
