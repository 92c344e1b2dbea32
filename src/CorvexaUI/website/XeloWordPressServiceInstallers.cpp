// Installer downloads, verification and hand-off. Placeholders until the installer pipeline
// lands: every operation says so instead of pretending to work.
#include "website/XeloWordPressService.h"

#include "website/XeloWebsiteError.h"

namespace {
XeloWebsiteError notYetAvailable() {
    return XeloWebsiteError::server(QStringLiteral("Installer downloads are not available yet."));
}
} // namespace

QCoro::Task<XeloInstallerDestination>
XeloWordPressService::prepareInstaller(CorvexaProduct, XeloPluginFormats, CancelToken) {
    throw notYetAvailable();
    co_return XeloInstallerDestination::demo();
}

QCoro::Task<XeloInstallerDestination> XeloWordPressService::downloadInstaller(CorvexaProduct,
                                                                              XeloPluginFormats,
                                                                              ProgressCallback,
                                                                              CancelToken) {
    throw notYetAvailable();
    co_return XeloInstallerDestination::demo();
}

QCoro::Task<void> XeloWordPressService::pauseDownload(bool) {
    co_return;
}

void XeloWordPressService::cancelActiveDownload() {}
