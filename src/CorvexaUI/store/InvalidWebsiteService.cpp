/*
 * Implements a backend whose account, snapshot and installer operations all fail with one stored
 * message as a website server error, while signOut succeeds. It reports website mode, so the store
 * treats it as the website backend.
 */
#include "store/InvalidWebsiteService.h"

#include "website/XeloWebsiteError.h"

InvalidWebsiteService::InvalidWebsiteService(QString message)
    : m_message(std::move(message)) {}

CorvexaIntegrationMode InvalidWebsiteService::integrationMode() const {
    return CorvexaIntegrationMode::website;
}

QCoro::Task<CorvexaAccount> InvalidWebsiteService::signIn(CancelToken) {
    // The unreachable co_return makes each body a coroutine, so the throw is delivered through the
    // returned task when it is awaited.
    throw XeloWebsiteError::server(m_message);
    co_return {};
}

QCoro::Task<CorvexaSnapshot> InvalidWebsiteService::fetchSnapshot(CancelToken) {
    throw XeloWebsiteError::server(m_message);
    co_return {};
}

QCoro::Task<XeloInstallerDestination>
InvalidWebsiteService::prepareInstaller(CorvexaProduct, XeloPluginFormats, CancelToken) {
    throw XeloWebsiteError::server(m_message);
    co_return XeloInstallerDestination::demo();
}

// Sign-out always succeeds.
QCoro::Task<void> InvalidWebsiteService::signOut() {
    co_return;
}

QCoro::Task<XeloInstallerDestination> InvalidWebsiteService::downloadInstaller(CorvexaProduct,
                                                                               XeloPluginFormats,
                                                                               ProgressCallback,
                                                                               CancelToken) {
    throw XeloWebsiteError::server(m_message);
    co_return XeloInstallerDestination::demo();
}
