/*
 * Passes a sign-in callback address from a short-lived process to the running instance over a
 * local socket. The server side probes for a live listener, clears a stale socket and listens;
 * each connection is served by reading one line, answering "taken\n" and emitting
 * callbackReceived. The client side writes the address plus a newline and succeeds only on that
 * exact answer, waiting at most a few seconds at each step.
 */
#include "website/SignInCallbackChannel.h"

#include "website/XeloWebsiteConfiguration.h"

#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

namespace {
// A callback address is short; anything longer is not one.
constexpr qsizetype kLongestCallback = 16 * 1024;
constexpr int kClientWaitMs = 3000;
constexpr int kServerWaitMs = 5000;
const QByteArray kTaken = QByteArrayLiteral("taken\n");

// A reply within 500 ms means another instance owns the name.
bool someoneListens(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(500);
}

// Reads one line from a connecting sender, then acknowledges and hangs up.
void serve(QLocalSocket* socket, SignInCallbackChannel* channel) {
    // Parented to the socket, so it goes away with it. On timeout, abort() disconnects, and the
    // disconnected connection then schedules deletion.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, socket, &QLocalSocket::abort);
    deadline->start(kServerWaitMs);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The channel is the receiver context, so the handler is dropped if the channel is destroyed
    // first.
    QObject::connect(socket, &QLocalSocket::readyRead, channel, [socket, channel]() {
        if (!socket->canReadLine()) {
            // Still no newline but over 16 KiB buffered: the sender is cut off rather than
            // buffered without end.
            if (socket->bytesAvailable() > kLongestCallback)
                socket->abort();
            return;
        }
        const auto line = socket->readLine(kLongestCallback).trimmed();
        // Acknowledged before the signal, so the sender gets its answer even if a slot takes long.
        socket->write(kTaken);
        socket->disconnectFromServer();
        Q_EMIT channel->callbackReceived(QString::fromUtf8(line));
    });
}
} // namespace

QString SignInCallbackChannel::defaultServerName() {
    auto folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // With user id 1000 this gives "<identifier>.signin-1000", so each user gets their own name.
    const auto name = QStringLiteral("%1.signin-%2")
                          .arg(QLatin1StringView(kApplicationIdentifier))
                          .arg(static_cast<qulonglong>(getuid()));
    return folder.isEmpty() ? name : folder + u'/' + name;
}

bool SignInCallbackChannel::isCallback(const QString& argument) {
    return argument.startsWith(QLatin1StringView(kApplicationIdentifier) + QStringLiteral("://"));
}

bool SignInCallbackChannel::forwardCallback(const QString& callback, const QString& serverName) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kClientWaitMs))
        return false;
    // The newline ends the line that serve() waits for with canReadLine().
    socket.write(callback.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kClientWaitMs))
        return false;
    // Keeps waiting until a whole line arrives, allowing up to 3 s per chunk.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kClientWaitMs))
            return false;
    return socket.readLine() == kTaken;
}

SignInCallbackChannel::SignInCallbackChannel(QString serverName, QObject* parent)
    : QObject(parent)
    , m_name(std::move(serverName)) {
    // Only the owning user may connect to the socket.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this,
            &SignInCallbackChannel::acceptConnections);
}

bool SignInCallbackChannel::listen() {
    if (m_server.isListening())
        return true;
    // Listening would silently replace a live instance's socket: ask first.
    if (someoneListens(m_name))
        return false;
    // Reached only after the probe found no listener, so this clears a dead instance's socket
    // file, not a live one's.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void SignInCallbackChannel::acceptConnections() {
    // One newConnection may stand for several pending sockets, so all are taken.
    while (auto* socket = m_server.nextPendingConnection())
        serve(socket, this);
}
