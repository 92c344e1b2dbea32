// Installer downloads, verification and hand-off.
#include "website/XeloWordPressService.h"

#include "core/DescribedError.h"
#include "website/XeloWebsiteError.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// True when at least one wanted format is among the offered ones. std::any_of over an empty range
// is false, so a request that names no format is refused as well.
bool sharesFormat(const XeloPluginFormats& offered, const XeloPluginFormats& wanted) {
    return std::any_of(wanted.begin(), wanted.end(),
                       [&offered](auto format) { return offered.contains(format); });
}
} // namespace

// The product's installer is downloaded through a fresh pipeline, and the resulting local file is
// remembered per product id along with the sign-in counter taken at the start. While the transfer
// runs it sits in m_download, where pauseDownload and cancelSignedOutDownload can reach it. It is
// released on success and on failure alike.
QCoro::Task<XeloInstallerDestination>
XeloWordPressService::downloadInstaller(CorvexaProduct product, XeloPluginFormats formats,
                                        ProgressCallback progress, CancelToken token) {
    // Every resumption after a co_await checks this watch before touching members again.
    const auto alive = m_alive.watch();
    // A pause meant for an earlier download must not hold this one.
    m_pauseRequested = false;
    // The counter is captured before any suspension. A sign-out during the manifest fetch or the
    // transfer therefore leaves this download tagged with the older value, which is later compared
    // with m_firstLiveSignIn.
    const auto signIn = m_signIns;
    // The format check runs before any network request is made.
    if (!sharesFormat(product.supportedFormats, formats))
        throw CorvexaServiceError(CorvexaServiceError::Case::noFormats);
    const auto manifest = co_await fetchManifest(product, token);
    alive.check();
    const auto pipeline = installerPipeline();
    const auto transfer = pipeline.makeTransfer(manifest, std::move(progress));
    // The user may have paused while the manifest was on its way.
    if (m_pauseRequested)
        transfer->setPaused(true);
    // Any earlier transfer's pointer is replaced here. That earlier download's own releaseDownload
    // will then find a different pointer and leave this one in place.
    m_download = transfer;
    m_downloadSignIn = signIn;
    QString file;
    try {
        const auto bearer = co_await accessToken(false, token);
        // The pipeline reaches the service's network manager.
        alive.check();
        file = co_await pipeline.run(transfer, manifest, bearer, token);
        alive.check();
        // Sign-out reached a transfer that had already placed its file, or ended its sign-in
        // while it ran: the account that downloaded it is gone, so the file is not remembered
        // for whoever signs in next.
        if (transfer->isCancelled() || signIn < m_firstLiveSignIn)
            throw CancellationError();
    } catch (...) {
        // The liveness check comes before releaseDownload touches m_download. The caught exception
        // is then rethrown as it was.
        alive.check();
        releaseDownload(transfer);
        throw;
    }
    releaseDownload(transfer);
    const auto url = QUrl::fromLocalFile(file);
    // operator[] overwrites an earlier entry for the same product, so only the latest download of
    // each product is kept.
    m_preparedFiles[product.id] = {url, signIn};
    co_return XeloInstallerDestination::localFile(url);
}

// This only succeeds for a product whose file came from an earlier downloadInstaller and is still
// a regular file on disk. Otherwise a server error asks the user to download first. The manifest
// is fetched again and the pipeline rechecks the file against it before the same URL is handed
// back.
QCoro::Task<XeloInstallerDestination> XeloWordPressService::prepareInstaller(CorvexaProduct product,
                                                                             XeloPluginFormats,
                                                                             CancelToken token) {
    const auto alive = m_alive.watch();
    const auto found = m_preparedFiles.find(product.id);
    if (found == m_preparedFiles.end() || !QFileInfo(found->second.url.toLocalFile()).isFile())
        throw XeloWebsiteError::server(
            QStringLiteral("Download this installer before continuing."));
    const auto file = found->second.url;
    const auto manifest = co_await fetchManifest(product, token);
    alive.check();
    const auto pipeline = installerPipeline();
    // If recheck throws, the error reaches the caller and the remembered entry stays in
    // m_preparedFiles.
    co_await pipeline.recheck(file.toLocalFile(), manifest, token);
    co_return XeloInstallerDestination::localFile(file);
}

// The requested state is stored even when no transfer exists. A download whose manifest is still
// on its way applies it once it creates its transfer. downloadInstaller clears it at its start.
QCoro::Task<void> XeloWordPressService::pauseDownload(bool paused) {
    m_pauseRequested = paused;
    if (m_download)
        m_download->setPaused(paused);
    co_return;
}

// This cancels only a transfer started under a sign-in older than m_firstLiveSignIn. std::exchange
// empties m_download before cancel runs, so the later releaseDownload in downloadInstaller finds
// nothing to reset.
void XeloWordPressService::cancelSignedOutDownload() {
    if (m_download && m_downloadSignIn < m_firstLiveSignIn)
        std::exchange(m_download, nullptr)->cancel();
}

// The manifest is requested with a GET on products/<id>/manifest through the authorized request,
// then decoded and validated against the product and configuration before any caller sees it.
QCoro::Task<WebsiteInstallerManifest> XeloWordPressService::fetchManifest(CorvexaProduct product,
                                                                          CancelToken token) {
    const auto alive = m_alive.watch();
    const QStringList path{QStringLiteral("products"), product.id, QStringLiteral("manifest")};
    const QByteArray method("GET");
    const auto body = co_await authorized(path, method, std::nullopt, token);
    alive.check();
    auto manifest = WebsiteInstallerManifest::decode(body);
    manifest.validate(product, m_configuration);
    co_return manifest;
}

// A new pipeline is built on each call. It is given the address of the transport's network
// manager, not a copy of it.
InstallerPipeline XeloWordPressService::installerPipeline() {
    return InstallerPipeline(m_configuration, &m_transport.network(),
                             InstallerAssessment(m_tools.spctl, m_tools.installerAnchors));
}

// m_download is reset only when it still points at this transfer. A finishing download therefore
// never clears a newer one that took its place.
void XeloWordPressService::releaseDownload(const std::shared_ptr<WebsiteDownload>& transfer) {
    if (m_download == transfer)
        m_download.reset();
}
