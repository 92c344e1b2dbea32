/*
 * Fetches one https picture through a shared network manager, decodes it on a worker thread and
 * emits loaded(). Each load() abandons earlier work: it aborts the pending reply and bumps a
 * generation counter. received() ignores replies other than the current one, and a decode result
 * is dropped if the generation changed meanwhile. Any failure leaves m_image empty.
 */
#include "design/RemoteImage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent>

namespace {

// Pictures are small; anything far larger is not a picture we want to hold in memory.
constexpr qint64 kMaxBodyBytes = 32LL * 1024 * 1024;
// QImageReader::setAllocationLimit counts megabytes, so a picture whose pixels would need more
// than this fails to decode.
constexpr int kMaxDecodedMegabytes = 128;
constexpr int kTransferTimeoutMs = 30'000;
constexpr int kMaxRedirects = 5;

// One manager, created on first use and parented to the application; the QPointer turns null if it
// is destroyed, and a new one is then made.
QNetworkAccessManager& network() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QImage decoded(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kMaxDecodedMegabytes);
    return reader.read();
}

} // namespace

RemoteImage::RemoteImage(QObject* parent)
    : QObject(parent) {}

RemoteImage::~RemoteImage() {
    abandon();
}

bool RemoteImage::isFetchable(const QUrl& url) {
    return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
}

void RemoteImage::abandon() {
    // Bumping the generation makes any decode still running discard its result.
    ++m_generation;
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        // Disconnecting first keeps abort() from reaching received() through the finished signal.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void RemoteImage::load(const QUrl& url) {
    abandon();
    m_image = {};
    if (!isFetchable(url))
        return;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = network().get(request);
    m_reply = reply;
    // The received count grows during the transfer, so an oversized body is stopped midway; the
    // abort ends the reply with an error and no image.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxBodyBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { received(reply); });
}

void RemoteImage::received(QNetworkReply* reply) {
    // A reply replaced by a later load is still deleted, but otherwise ignored.
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    if (reply->error() != QNetworkReply::NoError)
        return;
    decode(reply->readAll());
}

// Decoding a large picture takes a moment; do it off the GUI thread.
void RemoteImage::decode(const QByteArray& data) {
    const quint64 generation = m_generation;
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        const QImage image = watcher->result();
        if (generation != m_generation || image.isNull())
            return;
        m_image = image;
        Q_EMIT loaded();
    });
    watcher->setFuture(QtConcurrent::run(decoded, data));
}
