#pragma once

#include "FakeCall.h"
#include "store/Services.h"

#include <QList>
#include <optional>

// A backend whose every call waits until the test completes or fails it.
class FakeCorvexaService final : public CorvexaServicing {
public:
    struct InstallerCall : FakeCall<XeloInstallerDestination> {
        InstallerCall(CorvexaProduct product, XeloPluginFormats formats, ProgressCallback progress,
                      CancelToken token)
            : FakeCall(std::move(token))
            , product(std::move(product))
            , formats(std::move(formats))
            , progress(std::move(progress)) {}
        CorvexaProduct product;
        XeloPluginFormats formats;
        ProgressCallback progress;
    };
    struct PauseCall : FakeCall<void> {
        explicit PauseCall(bool paused)
            : FakeCall({})
            , paused(paused) {}
        bool paused;
    };

    explicit FakeCorvexaService(CorvexaIntegrationMode mode = CorvexaIntegrationMode::website)
        : m_mode(mode) {}

    [[nodiscard]] CorvexaIntegrationMode integrationMode() const override { return m_mode; }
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
    [[nodiscard]] std::optional<QUrl> websiteURL() const override { return configuredWebsite; }

    // Calls in the order they arrived, answered or not.
    QList<std::shared_ptr<FakeCall<bool>>> restoreCalls;
    QList<std::shared_ptr<FakeCall<CorvexaAccount>>> signInCalls;
    QList<std::shared_ptr<FakeCall<CorvexaSnapshot>>> snapshotCalls;
    QList<std::shared_ptr<InstallerCall>> prepareCalls;
    QList<std::shared_ptr<FakeCall<void>>> signOutCalls;
    QList<std::shared_ptr<InstallerCall>> downloadCalls;
    QList<std::shared_ptr<PauseCall>> pauseCalls;

    // When set, snapshot calls answer at once with it.
    std::optional<CorvexaSnapshot> immediateSnapshot;
    // When true, pause calls end at once; otherwise each waits for the test.
    bool pausesEndAtOnce = true;
    std::optional<QUrl> configuredWebsite;

private:
    CorvexaIntegrationMode m_mode;
};

// A product with an id, a name and versions; everything else plain.
[[nodiscard]] CorvexaProduct fakeProduct(const QString& id, std::optional<QString> installed,
                                         const QString& latest);
// A snapshot of `products` for the account "Mira Holt".
[[nodiscard]] CorvexaSnapshot fakeSnapshot(QList<CorvexaProduct> products,
                                           std::optional<QList<XeloNewsArticle>> news = {});
