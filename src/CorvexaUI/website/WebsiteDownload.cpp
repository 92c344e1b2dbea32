#include "website/WebsiteDownload.h"

#include "core/DescribedError.h"
#include "website/XeloWebsiteError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
std::exception_ptr timedOut() {
    return std::make_exception_ptr(TransportError(QStringLiteral("The request timed out.")));
}

std::exception_ptr integrity() {
    return std::make_exception_ptr(XeloWebsiteError(XeloWebsiteError::Case::integrity));
}

// The request as sent: one HTTP/1.1 exchange, no cookies, no cache, redirects left to us, and
// no transfer timeout of Qt's (it would also end a paused transfer).
QNetworkRequest prepared(QNetworkRequest request) {
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(0);
    // The size guard counts the bytes of the file itself, not of a decompressed stream.
    if (!request.hasRawHeader("Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

WebsiteDownload::Response responseOf(const QNetworkReply& reply) {
    return {reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply.url(),
            reply.rawHeaderPairs()};
}

std::exception_ptr notSaved(const QString& destination) {
    return std::make_exception_ptr(
        FileSystemError(QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved.")
                            .arg(QFileInfo(destination).fileName())));
}

std::exception_ptr nameTaken(const QString& destination) {
    return std::make_exception_ptr(FileSystemError(
        QStringLiteral("\u201c%1\u201d couldn\u2019t be moved because an item with the same "
                       "name already exists.")
            .arg(QFileInfo(destination).fileName())));
}

// Gives `from` the name `to` only while nothing at all has that name, a dangling link included:
// no link is followed and nothing is copied. Yields 0 or the error number.
int moveToFreeName(const QString& from, const QString& to) {
    const auto source = QFile::encodeName(from);
    const auto target = QFile::encodeName(to);
    const int renamed =
        ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (renamed == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that kind of rename: a hard link, too, is made only under a free name.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

// Gives `from` the name `to` as well, only while nothing at all has that name: no link is
// followed and nothing is copied. Yields 0 or the error number.
int linkToFreeName(const QString& from, const QString& to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

// Past the file-size limit the default action of SIGXFSZ ends the whole program. Ignored, the
// write fails with "File too large" and the transfer ends with that error, as on a full disk.
// A handler someone else installed is left alone: with it, too, the write just fails.
void letFileSizeLimitFailWrites() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

QString partialPathFor(const QString& destination) {
    const QFileInfo info(destination);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}
} // namespace

bool WebsiteDownload::isPartialFileName(const QString& name) {
    return name.size() > 6 && name.startsWith(u'.') && name.endsWith(QStringLiteral(".part"));
}

QString WebsiteDownload::placedFileName(const QString& partialName) {
    return partialName.mid(1, partialName.size() - 6);
}

std::shared_ptr<WebsiteDownload> WebsiteDownload::create(XeloWebsiteConfiguration configuration,
                                                         qint64 expectedBytes, QString destination,
                                                         Progress progress,
                                                         QNetworkAccessManager* network,
                                                         Timeouts timeouts) {
    return std::shared_ptr<WebsiteDownload>(
        new WebsiteDownload(std::move(configuration), expectedBytes, std::move(destination),
                            std::move(progress), network, timeouts));
}

WebsiteDownload::WebsiteDownload(XeloWebsiteConfiguration configuration, qint64 expectedBytes,
                                 QString destination, Progress progress,
                                 QNetworkAccessManager* network, Timeouts timeouts)
    : m_configuration(std::move(configuration))
    , m_expectedBytes(expectedBytes)
    , m_destination(std::move(destination))
    , m_progress(std::move(progress))
    , m_timeouts(timeouts)
    , m_network(network) {
    // A manager-wide transfer timeout would end a paused transfer: use a manager of our own.
    if (!m_network || m_network->transferTimeout() != 0) {
        m_ownNetwork = std::make_unique<QNetworkAccessManager>();
        m_network = m_ownNetwork.get();
    }
    m_idleTimer.setSingleShot(true);
    m_resourceTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { abortWith(timedOut()); });
    connect(&m_resourceTimer, &QTimer::timeout, this, [this] {
        if (m_stage == Stage::waitingToSend)
            fail(timedOut());
        else
            abortWith(timedOut());
    });
}

WebsiteDownload::~WebsiteDownload() {
    m_stage = Stage::ended;
    m_digest.reset();
    detachReply();
    if (awaitsAcceptance())
        discardFile();
    removePartialFile();
}

QCoro::Task<WebsiteDownload::Response> WebsiteDownload::start(QNetworkRequest request,
                                                              CancelToken token) {
    if (m_stage != Stage::created)
        throw TransportError(QStringLiteral("This download has already been started."));
    // Whoever holds this transfer may let go of it while we wait; the wait keeps it alive.
    const auto keepAlive = shared_from_this();
    const auto registration = token.onCancel([this] { cancel(); });
    if (m_cancelled)
        throw CancellationError();
    m_request = prepared(std::move(request));
    m_resourceTimer.start(m_timeouts.resource);
    sendUnlessPaused();
    co_return co_await m_done;
}

void WebsiteDownload::setPaused(bool paused) {
    if (m_cancelled || paused == m_paused || m_stage == Stage::ended)
        return;
    m_paused = paused;
    if (paused) {
        m_idleTimer.stop();
        return;
    }
    if (m_stage == Stage::waitingToSend) {
        send();
    } else if (m_stage == Stage::running) {
        armIdleTimer();
        // What arrived meanwhile is read on the next turn, not inside the caller's call.
        QTimer::singleShot(0, this, &WebsiteDownload::resumeReading);
    }
}

void WebsiteDownload::cancel() {
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_stage == Stage::waitingToSend)
        fail(std::make_exception_ptr(CancellationError()));
    else if (m_stage == Stage::running || m_stage == Stage::finishing)
        abortWith(std::make_exception_ptr(CancellationError()));
}

void WebsiteDownload::acceptFile() {
    if (!awaitsAcceptance())
        return;
    // Gone while the lock is still held: a start-up clean-up that takes the lock afterwards
    // finds no partial name and leaves the accepted file alone.
    if (::unlink(QFile::encodeName(m_partial.fileName()).constData()) != 0)
        std::rethrow_exception(notSaved(m_destination));
    m_partial.close();
    m_partial.setFileName(QString());
}

void WebsiteDownload::discardFile() {
    if (!m_placedFile)
        return;
    QFile::remove(m_destination);
    m_placedFile = false;
    // Last: while the partial name is left, the next start removes the placed file with it.
    removePartialFile();
}

bool WebsiteDownload::awaitsAcceptance() const {
    return m_placedFile && !m_partial.fileName().isEmpty();
}

void WebsiteDownload::sendUnlessPaused() {
    if (m_paused) {
        m_stage = Stage::waitingToSend;
        m_idleTimer.stop();
    } else {
        send();
    }
}

void WebsiteDownload::send() {
    m_stage = Stage::running;
    m_headersTaken = false;
    m_finishPending = false;
    auto* reply = m_network->get(m_request);
    // A small buffer that we stop reading is what makes the server stop sending while paused.
    reply->setReadBufferSize(kReadBufferSize);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &WebsiteDownload::takeHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &WebsiteDownload::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &WebsiteDownload::onFinished);
    m_idleTimer.start(m_timeouts.idle);
}

void WebsiteDownload::takeHeaders() {
    if (m_headersTaken || !m_reply)
        return;
    const auto status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_headersTaken = true;
    if (!m_paused)
        m_idleTimer.start(m_timeouts.idle);
    const int code = status.toInt();
    if (code >= 200 && code <= 299) {
        if (!openPartialFile())
            abortWith(std::make_exception_ptr(FileSystemError(m_fileError)));
        return;
    }
    const auto location = m_reply->rawHeader("Location");
    if (code >= 300 && code <= 399 && !location.isEmpty() &&
        followRedirect(m_reply->url().resolved(QUrl::fromEncoded(location))))
        return;
    answerWithoutBody();
}

bool WebsiteDownload::followRedirect(const QUrl& target) {
    if (!target.isValid() || !m_configuration.sameOrigin(target) ||
        m_redirects >= kMaximumRedirects)
        return false;
    ++m_redirects;
    detachReply();
    m_request.setUrl(target);
    sendUnlessPaused();
    return true;
}

void WebsiteDownload::onReadyRead() {
    takeHeaders();
    if (m_headersTaken && !m_paused)
        drain();
}

void WebsiteDownload::onFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != m_reply)
        return;
    takeHeaders();
    if (m_stage != Stage::running || m_reply != reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        abortWith(std::make_exception_ptr(TransportError(reply->errorString())));
    } else if (!m_headersTaken) {
        abortWith(integrity());
    } else if (m_paused) {
        // The whole rest fit in the buffer; it is taken when the transfer resumes.
        m_finishPending = true;
        m_idleTimer.stop();
    } else {
        completeFile();
    }
}

void WebsiteDownload::resumeReading() {
    if (m_stage != Stage::running || m_paused || !m_headersTaken)
        return;
    drain();
    if (m_stage == Stage::running && m_finishPending)
        completeFile();
}

void WebsiteDownload::drain() {
    while (m_stage == Stage::running && m_reply && !m_paused && !m_waitingForDigest &&
           m_partial.isOpen()) {
        const auto available = m_reply->bytesAvailable();
        if (available <= 0)
            return;
        // Read straight into the hash's block; the file gets the same bytes from there.
        const auto space = m_digest->space();
        if (space.empty()) {
            // Too far ahead of the hash: stop reading (the server then stops) until it catches up.
            m_waitingForDigest = true;
            armIdleTimer();
            return;
        }
        const auto count = m_reply->read(
            space.data(), std::min({available, kReadBufferSize, qint64(space.size())}));
        if (count <= 0)
            return;
        if (count > m_expectedBytes - m_received) {
            abortWith(integrity());
            return;
        }
        if (m_partial.write(space.data(), count) != count) {
            abortWith(std::make_exception_ptr(FileSystemError(m_partial.errorString())));
            return;
        }
        m_digest->commit(count);
        m_received += count;
        m_idleTimer.start(m_timeouts.idle);
        if (m_progress)
            m_progress(
                std::min(double(m_received) / double(std::max<qint64>(m_expectedBytes, 1)), 1.0));
    }
}

bool WebsiteDownload::openPartialFile() {
    letFileSizeLimitFailWrites();
    m_partial.setFileName(partialPathFor(m_destination));
    if (m_partial.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Held while it is written: another instance starting meanwhile leaves the file alone.
        ::flock(m_partial.handle(), LOCK_EX | LOCK_NB);
        m_digest = std::make_unique<StreamingDigest>(this, [this] {
            m_waitingForDigest = false;
            if (m_stage == Stage::running)
                armIdleTimer();
            resumeReading();
        });
        return true;
    }
    m_fileError = QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved.")
                      .arg(QFileInfo(m_destination).fileName());
    // Whatever is there was not made by us and stays.
    m_partial.setFileName(QString());
    return false;
}

void WebsiteDownload::completeFile() {
    m_finishPending = false;
    drain();
    if (m_stage != Stage::running || !m_reply)
        return;
    // Reading stopped early (paused from a progress report, or waiting for the hash): the rest
    // is taken when reading resumes.
    if (m_reply->bytesAvailable() > 0) {
        m_finishPending = true;
        return;
    }
    auto response = responseOf(*m_reply);
    detachReply();
    m_idleTimer.stop();
    // Flushed, not closed: the file keeps its lock until it has its final name, or until it is
    // accepted when it keeps its partial name.
    m_partial.flush();
    // The digest saw the bytes on their way to the file: the file itself must hold all of them.
    if (m_partial.error() != QFileDevice::NoError ||
        QFileInfo(m_partial.fileName()).size() != m_received) {
        fail(notSaved(m_destination));
        return;
    }
    m_stage = Stage::finishing;
    m_digest->finish([this, response = std::move(response)](const QString& sha256) {
        placeFile(response, sha256);
    });
}

void WebsiteDownload::placeFile(const Response& response, const QString& sha256) {
    if (m_stage != Stage::finishing)
        return;
    if (const int error = placeUnderDestination()) {
        fail(error == EEXIST ? nameTaken(m_destination) : notSaved(m_destination));
        return;
    }
    m_placedFile = true;
    m_sha256 = sha256;
    succeed(response);
}

int WebsiteDownload::placeUnderDestination() {
    if (m_keepsPartialName) {
        const int error = linkToFreeName(m_partial.fileName(), m_destination);
        // Only a file system without hard links falls back to a plain move.
        if (error != EPERM && error != EOPNOTSUPP)
            return error;
    }
    const int error = moveToFreeName(m_partial.fileName(), m_destination);
    if (error == 0) {
        m_partial.close();
        m_partial.setFileName(QString());
    }
    return error;
}

void WebsiteDownload::armIdleTimer() {
    // It measures the server's silence: a pause or a wait for the hash is ours, not the server's.
    if (m_paused || m_waitingForDigest)
        m_idleTimer.stop();
    else
        m_idleTimer.start(m_timeouts.idle);
}

void WebsiteDownload::abortWith(std::exception_ptr error) {
    // Decided before abort(): the reply's own end reports every reason as a cancelled operation.
    detachReply();
    fail(std::move(error));
}

void WebsiteDownload::answerWithoutBody() {
    auto response = responseOf(*m_reply);
    detachReply();
    succeed(std::move(response));
}

void WebsiteDownload::detachReply() {
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    // A reply that already reports an HTTP error must not be told a second error; deleting it
    // ends its request just the same.
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
    reply->deleteLater();
}

void WebsiteDownload::fail(std::exception_ptr error) {
    if (m_stage == Stage::ended)
        return;
    end();
    removePartialFile();
    // Resumed on a later turn, so the caller never runs inside one of our own callbacks.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = m_done, error]() mutable { done.reject(error); },
        Qt::QueuedConnection);
}

void WebsiteDownload::succeed(Response response) {
    if (m_stage == Stage::ended)
        return;
    end();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [done = m_done, response = std::move(response)]() mutable { done.resolve(response); },
        Qt::QueuedConnection);
}

void WebsiteDownload::end() {
    m_stage = Stage::ended;
    m_digest.reset();
    m_idleTimer.stop();
    m_resourceTimer.stop();
    detachReply();
}

void WebsiteDownload::removePartialFile() {
    if (m_partial.fileName().isEmpty())
        return;
    m_partial.close();
    QFile::remove(m_partial.fileName());
    m_partial.setFileName(QString());
}
