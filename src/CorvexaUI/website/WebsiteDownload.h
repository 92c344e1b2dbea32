#pragma once

#include "core/Cancellation.h"
#include "core/Completion.h"
#include "website/StreamingDigest.h"
#include "website/XeloWebsiteConfiguration.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

// How long a transfer may wait.
struct WebsiteDownloadTimeouts {
    // Longest wait for the next byte while running; paused time does not count.
    std::chrono::milliseconds idle = std::chrono::seconds(120);
    // Longest whole transfer, paused time included.
    std::chrono::milliseconds resource = std::chrono::hours(6);
};

// Carries one installer file from the website into a local file. The body streams into a
// hidden partial file beside the destination and is moved there only once complete, never over
// an existing name (a link included) and never by copying; a file still to be checked can keep
// its partial name as well until it is accepted. The bytes are hashed (SHA-256) as they
// are written, so the file needs no second reading to be verified. It reports progress, stops as
// soon as more bytes arrive than announced, follows redirects only within the website's origin, can
// be paused (it stops reading, so the server stops sending), resumed and cancelled, and ends its
// one `start()` exactly once.
//
// Made with create() and shared: whoever keeps the running transfer (to pause or cancel it)
// can tell it apart from a newer one by pointer identity.
class WebsiteDownload : public QObject, public std::enable_shared_from_this<WebsiteDownload> {
    Q_OBJECT

public:
    // The final answer of the file request, after any followed redirect.
    struct Response {
        int statusCode = 0;
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    using Timeouts = WebsiteDownloadTimeouts;

    // Small enough that a paused transfer stops the server quickly, and the fastest size measured
    // for a whole download (256 KiB and more were markedly slower).
    static constexpr qint64 kReadBufferSize = 64 * 1024;
    static constexpr int kMaximumRedirects = 10;

    using Progress = std::function<void(double)>;

    // `network` may be null: the transfer then uses a network manager of its own.
    [[nodiscard]] static std::shared_ptr<WebsiteDownload>
    create(XeloWebsiteConfiguration configuration, qint64 expectedBytes, QString destination,
           Progress progress, QNetworkAccessManager* network = nullptr, Timeouts timeouts = {});
    ~WebsiteDownload() override;

    // Sends `request` (a GET, headers as the caller prepared them) and ends once.
    // For a 2xx answer: the file lies at the destination and the response comes back.
    // For any other final answer (including a redirect that was refused): the response comes
    // back, its body is not stored and nothing lies at the destination.
    // Throws XeloWebsiteError integrity for a body longer than `expectedBytes` or a transfer
    // that ends without a file, TransportError for network failures and time-outs,
    // FileSystemError when the file cannot be written or moved, CancellationError after
    // cancel() or when `token` is cancelled (also before anything is sent).
    QCoro::Task<Response> start(QNetworkRequest request, CancelToken token = {});

    // Stops or resumes reading. A transfer paused before its request goes out sends it on resume.
    void setPaused(bool paused);
    // Ends the transfer for good; a transfer that already placed its file keeps its success.
    void cancel();
    // Call before start(): the placed file also keeps its partial name, locked, until
    // acceptFile() or discardFile(). A run that ends before either leaves a partial file behind,
    // which the next start removes together with the file placed from it. Where the file system
    // has no hard links, the file is moved as usual.
    void keepPartialNameUntilAccepted() { m_keepsPartialName = true; }
    // Lets the placed file go by its destination's name alone. Throws FileSystemError when the
    // partial name cannot be removed.
    void acceptFile();
    // Removes the destination file if this transfer placed it there, and its partial name; a file
    // that was already there is never touched. A file neither accepted nor discarded goes with
    // the transfer.
    void discardFile();

    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }
    [[nodiscard]] bool hasPlacedFile() const { return m_placedFile; }
    // Bytes written into the file (and hashed) so far.
    [[nodiscard]] qint64 bytesReceived() const { return m_received; }
    // SHA-256 of the bytes written, as 64 lower-case hexadecimal digits, once the file is placed.
    [[nodiscard]] const QString& sha256() const { return m_sha256; }
    [[nodiscard]] qint64 expectedBytes() const { return m_expectedBytes; }
    [[nodiscard]] const QString& destination() const { return m_destination; }

    // Whether a file name is one of the hidden partial files that bodies stream into. A running
    // transfer holds an exclusive flock() on its partial file.
    [[nodiscard]] static bool isPartialFileName(const QString& name);
    // The name of the file placed from the partial file `partialName`.
    [[nodiscard]] static QString placedFileName(const QString& partialName);

private:
    // `finishing`: the body is in the file, its hash is being completed.
    enum class Stage { created, waitingToSend, running, finishing, ended };

    WebsiteDownload(XeloWebsiteConfiguration configuration, qint64 expectedBytes,
                    QString destination, Progress progress, QNetworkAccessManager* network,
                    Timeouts timeouts);

    void sendUnlessPaused();
    void send();
    void onReadyRead();
    void onFinished();
    void takeHeaders();
    [[nodiscard]] bool followRedirect(const QUrl& target);
    void resumeReading();
    void armIdleTimer();
    void drain();
    [[nodiscard]] bool openPartialFile();
    void completeFile();
    void placeFile(const Response& response, const QString& sha256);
    // Gives the partial file its destination's name; yields 0 or the error number.
    [[nodiscard]] int placeUnderDestination();
    [[nodiscard]] bool awaitsAcceptance() const;
    void abortWith(std::exception_ptr error);
    void answerWithoutBody();
    void detachReply();
    void fail(std::exception_ptr error);
    void succeed(Response response);
    void end();
    void removePartialFile();

    const XeloWebsiteConfiguration m_configuration;
    const qint64 m_expectedBytes;
    const QString m_destination;
    const Progress m_progress;
    const Timeouts m_timeouts;
    QPointer<QNetworkAccessManager> m_network;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;

    Stage m_stage = Stage::created;
    QNetworkRequest m_request;
    QPointer<QNetworkReply> m_reply;
    bool m_headersTaken = false;
    bool m_finishPending = false;
    QString m_fileError;
    int m_redirects = 0;
    bool m_cancelled = false;
    bool m_paused = false;
    bool m_placedFile = false;
    bool m_keepsPartialName = false;
    qint64 m_received = 0;
    QFile m_partial;
    std::unique_ptr<StreamingDigest> m_digest;
    bool m_waitingForDigest = false;
    QString m_sha256;
    QTimer m_idleTimer;
    QTimer m_resourceTimer;
    Completion<Response> m_done;
};
