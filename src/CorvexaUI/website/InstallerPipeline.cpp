/*
 * Downloads an installer and proves it before hand-off. makeTransfer prepares a transfer into the
 * installers folder. run wraps verify, which fetches with the bearer token and checks status,
 * cancellation, existence, size, digest and then assessment. run accepts the file only when every
 * step passed and discards it on any throw. recheck repeats the digest and assessment on a file
 * already kept.
 */
#include "website/InstallerPipeline.h"

#include "core/DescribedError.h"
#include "website/InstallerDigest.h"
#include "website/InstallersFolder.h"
#include "website/XeloWebsiteError.h"

#include <QFileInfo>

namespace {
// Every size or digest mismatch becomes the same integrity error.
void requireIntegrity(bool holds) {
    if (!holds)
        throw XeloWebsiteError(XeloWebsiteError::Case::integrity);
}
} // namespace

InstallerPipeline::InstallerPipeline(XeloWebsiteConfiguration configuration,
                                     QNetworkAccessManager* network, InstallerAssessment assessment,
                                     WebsiteDownload::Timeouts timeouts)
    : m_configuration(std::move(configuration))
    , m_network(network)
    , m_assessment(std::move(assessment))
    , m_timeouts(timeouts) {}

std::shared_ptr<WebsiteDownload>
InstallerPipeline::makeTransfer(const WebsiteInstallerManifest& manifest,
                                WebsiteDownload::Progress progress) const {
    // ensure() throws when the folder cannot be made, before any transfer exists.
    const auto folder = InstallersFolder::ensure();
    const auto destination = InstallersFolder::newFilePath(folder, manifest.fileExtension());
    auto transfer = WebsiteDownload::create(m_configuration, manifest.bytes, destination,
                                            std::move(progress), m_network.data(), m_timeouts);
    // Until it has passed its checks the file keeps its partial name too: should the program be
    // killed meanwhile, the next start removes it.
    transfer->keepPartialNameUntilAccepted();
    return transfer;
}

// Only the Authorization header is set on the request.
QNetworkRequest InstallerPipeline::fileRequest(const QUrl& url, const QString& accessToken) {
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    return request;
}

void InstallerPipeline::checkStatus(int statusCode) {
    // Checked before the range test because 401 falls in it too. A 404 reaches status(404), while
    // 204 passes.
    if (statusCode == 401)
        throw XeloWebsiteError(XeloWebsiteError::Case::signInRequired);
    if (statusCode < 200 || statusCode > 299)
        throw XeloWebsiteError::status(statusCode);
}

QCoro::Task<QString> InstallerPipeline::run(std::shared_ptr<WebsiteDownload> transfer,
                                            WebsiteInstallerManifest manifest, QString accessToken,
                                            CancelToken token) const {
    // Wrapping verify means every failure, cancellation included, reaches discardFile.
    try {
        auto file = co_await verify(transfer, std::move(manifest), std::move(accessToken), token);
        // Inside the try, so a throwing acceptFile also discards the file.
        transfer->acceptFile();
        co_return file;
    } catch (...) {
        transfer->discardFile();
        throw;
    }
}

QCoro::Task<QString> InstallerPipeline::verify(std::shared_ptr<WebsiteDownload> transfer,
                                               WebsiteInstallerManifest manifest,
                                               QString accessToken, CancelToken token) const {
    const auto response =
        co_await transfer->start(fileRequest(manifest.downloadUrl, accessToken), token);
    // A failed status throws before cancellation is checked.
    checkStatus(response.statusCode);
    token.throwIfCancelled();
    const QFileInfo file(transfer->destination());
    // Guards the integrity checks against a transfer that reported success but left no file.
    if (!file.exists())
        throw FileSystemError(QStringLiteral("The file \u201c%1\u201d couldn\u2019t be opened.")
                                  .arg(file.fileName()));
    // Size and digest of the bytes as they were written: the file is not read a second time.
    requireIntegrity(transfer->bytesReceived() == manifest.bytes);
    // The digest was computed by the transfer as it wrote the bytes.
    requireIntegrity(transfer->sha256() == manifest.sha256);
    // Trust comes last, so the tool runs only on a file of the expected size and digest.
    co_await proveTrust(transfer->destination(), token);
    co_return transfer->destination();
}

// Only the manifest's digest is used, and the file is hashed again from disk.
QCoro::Task<void> InstallerPipeline::recheck(QString filePath, WebsiteInstallerManifest manifest,
                                             CancelToken token) const {
    co_await proveDigestAndTrust(std::move(filePath), manifest.sha256, token);
}

QCoro::Task<void> InstallerPipeline::proveDigestAndTrust(QString filePath, QString sha256,
                                                         CancelToken token) const {
    const auto digest = co_await InstallerDigest::compute(filePath, token);
    requireIntegrity(digest == sha256);
    co_await proveTrust(std::move(filePath), token);
}

QCoro::Task<void> InstallerPipeline::proveTrust(QString filePath, CancelToken token) const {
    co_await m_assessment.check(filePath, token);
    // Checked again in case cancellation lands after the tool passed.
    token.throwIfCancelled();
}
