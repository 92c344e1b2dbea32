/*
 * Serves installer bytes from the loopback HTTPS server through httplib handlers that share one
 * State by shared_ptr. The handlers run on server threads, so the file table and the last
 * Authorization header sit behind a mutex, and the counters and throttle settings are atomics. The
 * file route takes its delivery mode from the path, announces a length, and then streams chunks
 * through a content provider that cuts, pads, throttles or stalls the body. Generated files are
 * built from one seeded block, so large bodies need no stored copy. Further routes answer
 * redirects and 404 and 401 errors.
 */
#include "FakeInstallerFiles.h"

#include <QRandomGenerator>
#include <optional>
#include <thread>

namespace {
// Size of the seeded block that generated files repeat, 1 MiB.
constexpr qint64 kBlock = 1024 * 1024;
// Bytes per provider call when the delivery is not throttled.
constexpr qint64 kChunk = 256 * 1024;

// Built once on first use. The fixed seed gives the same bytes on every run, so tests can work out
// digests of generated files ahead of time. kBlock / 4 words of four bytes fill exactly kBlock
// bytes.
const QByteArray& generatedBlock() {
    static const QByteArray block = [] {
        QByteArray bytes(kBlock, '\0');
        QRandomGenerator generator(20260101);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), kBlock / 4);
        return bytes;
    }();
    return block;
}

// Maps each mode to the path segment that the file route's regex matches. The return after the
// switch covers values outside the enum.
const char* deliveryName(FakeInstallerFiles::Delivery delivery) {
    using Delivery = FakeInstallerFiles::Delivery;
    switch (delivery) {
    case Delivery::exact:
        return "exact";
    case Delivery::oneByteShort:
        return "short";
    case Delivery::oneByteLong:
        return "long";
    case Delivery::throttled:
        return "throttled";
    case Delivery::stalled:
        return "stalled";
    case Delivery::droppedMidBody:
        return "dropped";
    }
    return "exact";
}
} // namespace

struct FakeInstallerFiles::State {
    // A stored body, or a generated file when generatedSize is 0 or more; -1 marks a stored body.
    struct File {
        QByteArray body;
        qint64 generatedSize = -1;
        [[nodiscard]] qint64 size() const {
            return generatedSize >= 0 ? generatedSize : body.size();
        }
        // For a stored body, mid past the end returns fewer bytes than asked for; the provider
        // pads the gap.
        [[nodiscard]] QByteArray slice(qint64 offset, qint64 length) const {
            return generatedSize >= 0 ? FakeInstallerFiles::generated(offset, length)
                                      : body.mid(offset, length);
        }
    };

    // Guards files and lastAuthorization; the counters and throttle values are atomics and are
    // read without it.
    mutable std::mutex mutex;
    std::map<QString, File> files;
    QByteArray lastAuthorization;
    std::atomic<qint64> sent{0};
    std::atomic<int> requests{0};
    std::atomic<bool> released{false};
    std::atomic<qint64> throttleChunk{64 * 1024};
    std::atomic<int> throttlePauseMs{5};

    // Returns a copy, so a request keeps serving the file it found even if the test replaces or
    // adds files meanwhile.
    std::optional<File> file(const std::string& name) {
        std::lock_guard lock(mutex);
        const auto found = files.find(QString::fromStdString(name));
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }

    // A request without the header records an empty value.
    void note(const httplib::Request& request) {
        ++requests;
        std::lock_guard lock(mutex);
        lastAuthorization = QByteArray::fromStdString(request.get_header_value("Authorization"));
    }

    // Bytes are counted only after the sink accepts them. False means the connection is gone, and
    // the provider passes that on to end the response.
    bool sendCounted(httplib::DataSink& sink, const QByteArray& bytes) {
        if (!sink.write(bytes.constData(), size_t(bytes.size())))
            return false;
        sent += bytes.size();
        return true;
    }

    // Polls every 10 ms and gives up after 60,000 ms of waiting, or earlier once released is set.
    void waitWhileStalled() {
        for (int waited = 0; waited < 60'000 && !released; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
};

FakeInstallerFiles::FakeInstallerFiles(HttpsTestServer& server)
    : m_state(std::make_shared<State>()) {
    auto state = m_state;
    auto& http = server.http();
    // matches[1] is the delivery mode and matches[2] the file name; the name may contain slashes.
    http.Get(
        R"(/installers/(exact|short|long|throttled|stalled|dropped)/(.+))",
        [state](const httplib::Request& request, httplib::Response& response) {
            state->note(request);
            const auto mode = request.matches[1].str();
            const auto file = state->file(request.matches[2].str());
            if (!file) {
                response.status = 404;
                return;
            }
            // For a 1000-byte file the short mode announces 999 and the long mode announces 1001.
            qint64 announced = file->size();
            if (mode == "short")
                announced -= 1;
            else if (mode == "long")
                announced += 1;
            // The byte where sending stops: for a 1000-byte file, 500 when dropped, 250 when
            // stalled, otherwise the announced length.
            const qint64 cutAt = mode == "dropped"   ? file->size() / 2
                                 : mode == "stalled" ? file->size() / 4
                                                     : announced;
            // The provider is called again with the offset reached so far; returning false ends
            // the response. A dropped or stalled body ends before the announced length, so the
            // client receives a short body.
            response.set_content_provider(
                size_t(announced), "application/octet-stream",
                [state, file = *file, mode, cutAt](size_t offset, size_t, httplib::DataSink& sink) {
                    const auto at = qint64(offset);
                    // A stalled body holds the connection open here, then ends it once released or
                    // after the time limit.
                    if (at >= cutAt) {
                        if (mode == "stalled")
                            state->waitWhileStalled();
                        return false;
                    }
                    const bool throttled = mode == "throttled";
                    // Capped at cutAt - at, so no chunk crosses the cut; only throttled delivery
                    // uses the configurable chunk size.
                    const qint64 chunk =
                        std::min(throttled ? state->throttleChunk.load() : kChunk, cutAt - at);
                    auto bytes = file.slice(at, chunk);
                    if (bytes.size() < chunk) // the extra byte of the one-too-long delivery
                        bytes += QByteArray(chunk - bytes.size(), 'X');
                    if (!state->sendCounted(sink, bytes))
                        return false;
                    // The pause follows every throttled chunk, including the last one.
                    if (throttled)
                        std::this_thread::sleep_for(
                            std::chrono::milliseconds(state->throttlePauseMs.load()));
                    return true;
                });
        });
    http.Get(R"(/installers/redirect/(same|other|http)/(.+))",
             [state, &server](const httplib::Request& request, httplib::Response& response) {
                 state->note(request);
                 const auto kind = request.matches[1].str();
                 const auto target = "/installers/exact/" + request.matches[2].str();
                 const auto port = std::to_string(server.port());
                 if (kind == "same")
                     response.set_redirect(target, 302);
                 else if (kind == "other")
                     response.set_redirect("https://127.0.0.1:" + port + target, 302);
                 else
                     response.set_redirect("http://localhost:" + port + target, 302);
                 response.set_content("moved", "text/plain");
             });
    http.Get("/installers/missing",
             [state](const httplib::Request& request, httplib::Response& response) {
                 state->note(request);
                 response.status = 404;
                 response.set_content(R"({"message":"No such installer."})", "application/json");
             });
    // An 8 MiB error body of '<' characters, sent in pieces of at most kChunk; bytesSent counts
    // what the client actually took.
    http.Get("/installers/missing-large",
             [state](const httplib::Request& request, httplib::Response& response) {
                 state->note(request);
                 response.status = 404;
                 response.set_content_provider(
                     size_t(8 * kBlock), "text/html",
                     [state](size_t offset, size_t length, httplib::DataSink& sink) {
                         return state->sendCounted(
                             sink, QByteArray(qint64(std::min<size_t>(length, kChunk)), '<'));
                     });
             });
    http.Get("/installers/unauthorized",
             [state](const httplib::Request& request, httplib::Response& response) {
                 state->note(request);
                 response.status = 401;
                 response.set_content(R"({"message":"Sign in again."})", "application/json");
             });
}

// Releasing stalls lets any provider blocked in waitWhileStalled return.
FakeInstallerFiles::~FakeInstallerFiles() {
    releaseStalls();
}

void FakeInstallerFiles::add(const QString& name, QByteArray body) {
    std::lock_guard lock(m_state->mutex);
    // Replaces any earlier file with the same name; -1 marks it as a stored body.
    m_state->files[name] = State::File{std::move(body), -1};
}

// Only the size is stored; requests build the bytes with generated().
void FakeInstallerFiles::addGenerated(const QString& name, qint64 size) {
    std::lock_guard lock(m_state->mutex);
    m_state->files[name] = State::File{{}, size};
}

// Each byte depends only on its absolute offset, so slices taken in any split match one big slice.
// For example, offset 1048570 with length 10 takes the last 6 bytes of the block, then 4 bytes
// from the start of the next block, whose first byte is XORed with 1.
QByteArray FakeInstallerFiles::generated(qint64 offset, qint64 length) {
    const auto& block = generatedBlock();
    QByteArray bytes;
    bytes.reserve(length);
    while (length > 0) {
        const auto within = offset % kBlock;
        const auto take = std::min(length, kBlock - within);
        auto piece = block.mid(within, take);
        // Each block differs from the last, so a repeated or skipped block changes the digest.
        if (within == 0)
            piece[0] = char(piece[0] ^ char(offset / kBlock));
        bytes += piece;
        offset += take;
        length -= take;
    }
    return bytes;
}

// For example, "a.pkg" with oneByteShort gives "installers/short/a.pkg".
QString FakeInstallerFiles::path(const QString& name, Delivery delivery) {
    return QStringLiteral("installers/%1/%2")
        .arg(QString::fromLatin1(deliveryName(delivery)), name);
}

QString FakeInstallerFiles::redirectPath(const QString& name, const QString& kind) {
    return QStringLiteral("installers/redirect/%1/%2").arg(kind, name);
}

// Takes effect from the next chunk, because each provider call reads both atomics.
void FakeInstallerFiles::setThrottle(qint64 chunk, std::chrono::milliseconds pause) {
    m_state->throttleChunk = chunk;
    m_state->throttlePauseMs = int(pause.count());
}

// Once set, released stays set, so later stalled deliveries end at their cut without waiting.
void FakeInstallerFiles::releaseStalls() {
    m_state->released = true;
}

qint64 FakeInstallerFiles::bytesSent() const {
    return m_state->sent;
}

int FakeInstallerFiles::requestCount() const {
    return m_state->requests;
}

QByteArray FakeInstallerFiles::lastAuthorization() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lastAuthorization;
}
