#pragma once

#include "core/Cancellation.h"
#include "core/UserDefaults.h"
#include "store/CorvexaPlatform.h"
#include "store/Models.h"
#include "store/Services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// The one application state: every page reads it and every button drives one of its
// operations. Lives on the GUI thread; each published property notifies on every assignment.
class CorvexaStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(CorvexaPage page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY isSignedInChanged)
    Q_PROPERTY(CorvexaAccount account READ account NOTIFY accountChanged)
    Q_PROPERTY(QList<CorvexaProduct> products READ products NOTIFY productsChanged)
    Q_PROPERTY(QList<XeloNewsArticle> news READ news NOTIFY newsChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(XeloProductFilter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(CorvexaPreferences preferences READ preferences WRITE setPreferences NOTIFY
                   preferencesChanged)
    Q_PROPERTY(XeloInstallPhase installPhase READ installPhase NOTIFY installPhaseChanged)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(QString selectedProductID READ selectedProductID NOTIFY selectedProductIDChanged)
    Q_PROPERTY(std::optional<CorvexaSheet> sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(std::optional<QString> notification READ notification NOTIFY notificationChanged)

public:
    static constexpr auto kPreferencesKey = "Corvexa.preferences.v1";

    CorvexaStore(std::shared_ptr<CorvexaServicing> service, bool startSignedIn,
                 std::shared_ptr<UserDefaults> defaults,
                 CorvexaPlatform platform = CorvexaPlatform::system(), QObject* parent = nullptr);
    ~CorvexaStore() override;

    // Published state.
    [[nodiscard]] CorvexaPage page() const { return m_page; }
    [[nodiscard]] bool isSignedIn() const { return m_isSignedIn; }
    [[nodiscard]] const CorvexaAccount& account() const { return m_account; }
    [[nodiscard]] const QList<CorvexaProduct>& products() const { return m_products; }
    [[nodiscard]] const QList<XeloNewsArticle>& news() const { return m_news; }
    [[nodiscard]] const QString& search() const { return m_search; }
    [[nodiscard]] XeloProductFilter filter() const { return m_filter; }
    [[nodiscard]] const CorvexaPreferences& preferences() const { return m_preferences; }
    [[nodiscard]] const XeloInstallPhase& installPhase() const { return m_installPhase; }
    [[nodiscard]] double downloadProgress() const { return m_downloadProgress; }
    [[nodiscard]] bool isPaused() const { return m_isPaused; }
    [[nodiscard]] bool isConnecting() const { return m_isConnecting; }
    [[nodiscard]] const QString& selectedProductID() const { return m_selectedProductID; }
    [[nodiscard]] const std::optional<CorvexaSheet>& sheet() const { return m_sheet; }
    [[nodiscard]] const std::optional<QString>& notification() const { return m_notification; }

    // What views may set directly. Every change of the preferences is saved at once.
    void setPage(CorvexaPage page);
    void setSearch(const QString& search);
    void setFilter(XeloProductFilter filter);
    void setPreferences(const CorvexaPreferences& preferences);
    // Changes some fields of the preferences and saves the whole value.
    void editPreferences(const std::function<void(CorvexaPreferences&)>& edit);
    void setSheet(const std::optional<CorvexaSheet>& sheet);
    // Closes the notice line; its timer runs on.
    void dismissNotification();
    // While held (the user is on the notice line), the notice stays; let go, it stays 4 seconds
    // more.
    void setNoticeHeld(bool held);

    // Fixed at construction.
    [[nodiscard]] CorvexaIntegrationMode integrationMode() const { return m_integrationMode; }

    // Derived, computed on every read.
    [[nodiscard]] std::optional<CorvexaProduct> selectedProduct() const;
    [[nodiscard]] QList<CorvexaProduct> queuedProducts() const;
    [[nodiscard]] QList<CorvexaProduct> filteredProducts() const;
    [[nodiscard]] int updateCount() const;
    [[nodiscard]] std::optional<CorvexaProduct> product(const QString& id) const;

    void navigate(CorvexaPage page);
    // Shows `text` on the notice line for 4 seconds; a newer notice replaces it.
    void showNotice(const QString& text);

    // Account.
    QCoro::Task<void> load();
    void connect();
    void signOut();

    // Update monitoring: checks every 300 seconds until `token` is cancelled.
    QCoro::Task<void> monitorUpdates(CancelToken token);
    void requestSystemNotifications();

    // Installation.
    // Takes its own copy: the view whose button asks may be deleted by the page switch.
    void prepareUpdate(CorvexaProduct product);
    void updateAll();
    void startDownload();
    void togglePause();
    void cancelDownload();
    void launchInstaller();
    void checkInstallation();

    // Website pages in the user's browser.
    void openWebsiteAccount();
    void openWebsiteStore();

Q_SIGNALS:
    void pageChanged();
    void isSignedInChanged();
    void accountChanged();
    void productsChanged();
    void newsChanged();
    void searchChanged();
    void filterChanged();
    void preferencesChanged();
    void installPhaseChanged();
    void downloadProgressChanged();
    void isPausedChanged();
    void isConnectingChanged();
    void selectedProductIDChanged();
    void sheetChanged();
    void notificationChanged();

private:
    using Generation = std::uint64_t;

    template <typename T>
    void assign(T& field, T value, void (CorvexaStore::*changed)()) {
        field = std::move(value);
        Q_EMIT(this->*changed)();
    }
    void setIsSignedIn(bool value) {
        assign(m_isSignedIn, value, &CorvexaStore::isSignedInChanged);
    }
    void setAccount(CorvexaAccount value) {
        assign(m_account, std::move(value), &CorvexaStore::accountChanged);
    }
    void setProducts(QList<CorvexaProduct> value) {
        assign(m_products, std::move(value), &CorvexaStore::productsChanged);
    }
    void setNews(QList<XeloNewsArticle> value) {
        assign(m_news, std::move(value), &CorvexaStore::newsChanged);
    }
    void setInstallPhase(XeloInstallPhase value) {
        assign(m_installPhase, std::move(value), &CorvexaStore::installPhaseChanged);
    }
    void setDownloadProgress(double value) {
        assign(m_downloadProgress, value, &CorvexaStore::downloadProgressChanged);
    }
    void setIsPaused(bool value) { assign(m_isPaused, value, &CorvexaStore::isPausedChanged); }
    void setIsConnecting(bool value) {
        assign(m_isConnecting, value, &CorvexaStore::isConnectingChanged);
    }
    void setSelectedProductID(QString value) {
        assign(m_selectedProductID, std::move(value), &CorvexaStore::selectedProductIDChanged);
    }
    void setNotification(std::optional<QString> value) {
        assign(m_notification, std::move(value), &CorvexaStore::notificationChanged);
    }

    // Clears the notice 4 seconds from now unless a newer notice or a hold comes first.
    void startNoticeTimer();
    [[nodiscard]] static CorvexaPreferences readPreferences(const UserDefaults& defaults);
    void savePreferences();
    void report(const std::exception_ptr& error);
    void forceSignOut();
    Generation renewAccountGeneration() { return m_accountGeneration = ++m_generationSeed; }
    Generation renewOperationGeneration() { return m_operationGeneration = ++m_generationSeed; }
    // Cancels the held sign-in, download or install and forgets it.
    void cancelOperation();
    // Holds a new operation task and returns its token.
    [[nodiscard]] CancelToken holdOperation();
    void openWebsitePage(const QString& name);

    // Account.
    void apply(const CorvexaSnapshot& snapshot);
    QCoro::Task<void> runSignIn(Generation generation, CancelToken token);
    void finishSignOut(Generation generation, const std::exception_ptr& failure);
    // A sign-out of the account in the store waits for the backend.
    [[nodiscard]] bool isSigningOut() const { return m_signingOutAccount == m_accountGeneration; }
    // The installation card as a sign-out leaves it.
    void resetInstallation();

    // Monitoring.
    QCoro::Task<void> checkForUpdates(CancelToken token);
    void startBackgroundDownload(const QList<CorvexaProduct>& published);
    QCoro::Task<void> announce(CorvexaProduct product, Generation generation);

    // Installation.
    QCoro::Task<void> runDownload(CorvexaProduct product, XeloPluginFormats formats,
                                  Generation generation, CancelToken token);
    QCoro::Task<bool> simulateDownload(Generation generation, CancelToken token);
    QCoro::Task<bool> downloadThroughService(CorvexaProduct product, XeloPluginFormats formats,
                                             Generation generation, CancelToken token);
    void applyProgress(double value, Generation generation);
    void finishDownload(const CorvexaProduct& product);
    QCoro::Task<void> runInstall(CorvexaProduct product, XeloPluginFormats formats,
                                 Generation generation, CancelToken token);
    QCoro::Task<void> runInstallationCheck(Generation generation, QString productID);
    QCoro::Task<void> sendPauseCalls();
    // Fails a download or install: silent on cancellation or when the generation moved on.
    void failOperation(const std::exception_ptr& error, Generation generation);

    // Published.
    CorvexaPage m_page = CorvexaPage::overview;
    bool m_isSignedIn = false;
    CorvexaAccount m_account;
    QList<CorvexaProduct> m_products;
    QList<XeloNewsArticle> m_news;
    QString m_search;
    XeloProductFilter m_filter = XeloProductFilter::all;
    CorvexaPreferences m_preferences;
    XeloInstallPhase m_installPhase = XeloInstallPhase::ready();
    double m_downloadProgress = 1.0;
    bool m_isPaused = false;
    bool m_isConnecting = false;
    QString m_selectedProductID;
    std::optional<CorvexaSheet> m_sheet;
    std::optional<QString> m_notification;

    // Fixed.
    CorvexaIntegrationMode m_integrationMode;
    std::shared_ptr<CorvexaServicing> m_service;
    std::shared_ptr<UserDefaults> m_defaults;
    CorvexaPlatform m_platform;

    // Private.
    std::optional<CancelSource> m_operationTask;
    std::optional<CancelSource> m_noticeTask;
    bool m_noticeHeld = false;
    Generation m_generationSeed = 0;
    Generation m_operationGeneration = ++m_generationSeed;
    std::optional<QString> m_downloadedVersion;
    Generation m_accountGeneration = ++m_generationSeed;
    // The account generation of the latest sign-out still waiting for the backend.
    std::optional<Generation> m_signingOutAccount;
    // The operation generation the last sign-out set: a newer one started meanwhile.
    Generation m_signOutOperation = 0;
    // Pause and resume calls not yet sent to the backend, oldest first.
    std::deque<bool> m_pauseCalls;
    bool m_sendingPauseCalls = false;
};
