#pragma once

#include "store/Services.h"

// Stands in for the website backend when the website cannot be configured: every account and
// installer operation fails with the configuration problem's text.
class InvalidWebsiteService final : public CorvexaServicing {
public:
    explicit InvalidWebsiteService(QString message);

    [[nodiscard]] const QString& message() const { return m_message; }

    [[nodiscard]] CorvexaIntegrationMode integrationMode() const override;
    QCoro::Task<CorvexaAccount> signIn(CancelToken token) override;
    QCoro::Task<CorvexaSnapshot> fetchSnapshot(CancelToken token) override;
    QCoro::Task<XeloInstallerDestination>
    prepareInstaller(CorvexaProduct product, XeloPluginFormats formats, CancelToken token) override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<XeloInstallerDestination> downloadInstaller(CorvexaProduct product,
                                                            XeloPluginFormats formats,
                                                            ProgressCallback progress,
                                                            CancelToken token) override;

private:
    QString m_message;
};
