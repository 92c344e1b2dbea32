#pragma once

#include "HttpsTestServer.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

// Installer files on a loopback HTTPS server, with the faults a download must survive.
// Register on a server before it starts; keep this object until the server is stopped.
//
// Routes (all under "installers/"):
//   <delivery>/<name>        the file, delivered as Delivery says
//   redirect/same/<name>     302 to exact/<name> on the same origin
//   redirect/other/<name>    302 to exact/<name> on 127.0.0.1 (another host)
//   redirect/http/<name>     302 to exact/<name> over plain HTTP
//   missing                  404 with a short body
//   missing-large            404 with an 8 MiB body
//   unauthorized             401
class FakeInstallerFiles {
public:
    enum class Delivery {
        exact,          // the file as it is
        oneByteShort,   // announces and sends one byte less
        oneByteLong,    // announces and sends one byte more
        throttled,      // in small chunks with pauses (see setThrottle)
        stalled,        // a quarter of the file, then nothing until released or stopped
        droppedMidBody, // announces the whole file, closes the connection halfway
    };

    explicit FakeInstallerFiles(HttpsTestServer& server);
    ~FakeInstallerFiles();
    FakeInstallerFiles(const FakeInstallerFiles&) = delete;
    FakeInstallerFiles& operator=(const FakeInstallerFiles&) = delete;

    // Serves `body` under `name`.
    void add(const QString& name, QByteArray body);
    // Serves `size` deterministic bytes (see generated()) without holding them in memory.
    void addGenerated(const QString& name, qint64 size);
    // The bytes of a generated file from `offset`.
    [[nodiscard]] static QByteArray generated(qint64 offset, qint64 length);

    // Path (relative to the server's base URL) of a route.
    [[nodiscard]] static QString path(const QString& name, Delivery delivery = Delivery::exact);
    [[nodiscard]] static QString redirectPath(const QString& name, const QString& kind);

    // Throttled delivery: `chunk` bytes, then `pause`.
    void setThrottle(qint64 chunk, std::chrono::milliseconds pause);
    // Ends every stall at once.
    void releaseStalls();

    // Body bytes the server has handed to the socket, over all requests.
    [[nodiscard]] qint64 bytesSent() const;
    // File requests seen (redirects and errors included).
    [[nodiscard]] int requestCount() const;
    [[nodiscard]] QByteArray lastAuthorization() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
