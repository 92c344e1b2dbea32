#pragma once

#include "core/Cancellation.h"
#include "website/InstallerAssessment.h"
#include "website/WebsiteDownload.h"
#include "website/WebsiteInstallerManifest.h"
#include "website/XeloWebsiteConfiguration.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>
#include <memory>

// The installer steps after a manifest has been validated: fetch the file into the installers
// folder and prove it complete, unaltered and trusted; and the same proof again before hand-off.
//
//   auto transfer = pipeline.makeTransfer(manifest, progress);  // keep it to pause or cancel
//   auto path = co_await pipeline.run(transfer, manifest, accessToken, token);
//   // then drop the kept transfer only if it is still this one
class InstallerPipeline {
public:
    InstallerPipeline(XeloWebsiteConfiguration configuration, QNetworkAccessManager* network,
                      InstallerAssessment assessment,
                      WebsiteDownload::Timeouts timeouts = WebsiteDownload::Timeouts());

    // Creates the installers folder (throws FileSystemError) and a transfer of the manifest's
    // file to a fresh name in it, which keeps its partial name until run() accepts the file.
    // Nothing is sent yet.
    [[nodiscard]] std::shared_ptr<WebsiteDownload>
    makeTransfer(const WebsiteInstallerManifest& manifest,
                 WebsiteDownload::Progress progress) const;

    // Downloads with the bearer token, then checks status (401: signInRequired, other non-2xx:
    // status), cancellation, size, digest and assessment, accepts the file and returns its path.
    // Any failure removes the file this transfer placed and is passed on unchanged.
    QCoro::Task<QString> run(std::shared_ptr<WebsiteDownload> transfer,
                             WebsiteInstallerManifest manifest, QString accessToken,
                             CancelToken token) const;

    // The re-check before an installer is opened: digest and assessment of a kept file.
    QCoro::Task<void> recheck(QString filePath, WebsiteInstallerManifest manifest,
                              CancelToken token) const;

    // The file request: GET of the manifest's address with the bearer token alone.
    [[nodiscard]] static QNetworkRequest fileRequest(const QUrl& url, const QString& accessToken);
    // Status of the file answer: the body of a failed answer is never read as a message.
    static void checkStatus(int statusCode);

private:
    QCoro::Task<QString> verify(std::shared_ptr<WebsiteDownload> transfer,
                                WebsiteInstallerManifest manifest, QString accessToken,
                                CancelToken token) const;
    QCoro::Task<void> proveDigestAndTrust(QString filePath, QString sha256,
                                          CancelToken token) const;
    QCoro::Task<void> proveTrust(QString filePath, CancelToken token) const;

    XeloWebsiteConfiguration m_configuration;
    QPointer<QNetworkAccessManager> m_network;
    InstallerAssessment m_assessment;
    WebsiteDownload::Timeouts m_timeouts;
};
