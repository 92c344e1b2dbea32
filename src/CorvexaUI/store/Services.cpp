/*
 * Default bodies for the overridable operations of the service interface, giving a backend with no
 * session, no website and no download of its own. The error constructor is also here.
 */
#include "store/Services.h"

// The message is fixed because noFormats is the only case.
CorvexaServiceError::CorvexaServiceError(Case kind)
    : DescribedError(QStringLiteral("Choose at least one plugin format."))
    , m_kind(kind) {}

CorvexaIntegrationMode CorvexaServicing::integrationMode() const {
    return CorvexaIntegrationMode::demo;
}

// False: no session is restored, so the caller must sign in.
QCoro::Task<bool> CorvexaServicing::restoreSession(CancelToken) {
    co_return false;
}

QCoro::Task<XeloInstallerDestination> CorvexaServicing::downloadInstaller(CorvexaProduct product,
                                                                          XeloPluginFormats formats,
                                                                          ProgressCallback,
                                                                          CancelToken token) {
    // The progress callback is ignored and preparation is delegated, so no reports are sent.
    co_return co_await prepareInstaller(std::move(product), std::move(formats), token);
}

// Pausing and resuming do nothing here.
QCoro::Task<void> CorvexaServicing::pauseDownload(bool) {
    co_return;
}

std::optional<QUrl> CorvexaServicing::websiteURL() const {
    return std::nullopt;
}
