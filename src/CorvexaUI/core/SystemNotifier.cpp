/*
 * Talks to org.freedesktop.Notifications on the session bus. Each call goes through send, which
 * connects on a worker thread, fails with NotificationError when no bus is reachable, and
 * otherwise calls asynchronously with a five-second timeout. Authorization means
 * GetServerInformation gets a normal reply. Posting sends Notify and remembers the id the service
 * returns for each identifier.
 */
#include "core/SystemNotifier.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroFuture>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {
constexpr auto kService = "org.freedesktop.Notifications";
constexpr auto kPath = "/org/freedesktop/Notifications";
constexpr auto kInterface = "org.freedesktop.Notifications";
// A notification service that does not answer within this is as good as absent.
constexpr int kCallTimeoutMs = 5000;

QDBusMessage methodCall(const char* method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                          QString::fromLatin1(kInterface),
                                          QString::fromLatin1(method));
}

// Connecting blocks the calling thread, for seconds where no session bus runs and the desktop
// tries to start one; the window must keep painting meanwhile.
QCoro::Task<QDBusConnection> connectedSessionBus() {
    co_return co_await QtConcurrent::run([] { return QDBusConnection::sessionBus(); });
}

QCoro::Task<QDBusMessage> send(QDBusMessage message) {
    const auto bus = co_await connectedSessionBus();
    if (!bus.isConnected())
        throw NotificationError(QStringLiteral("The desktop session bus is not available."));
    // A service that does not answer in time yields an error reply, not an exception.
    const auto pending = bus.asyncCall(message, kCallTimeoutMs);
    co_return co_await pending;
}
} // namespace

std::shared_ptr<SystemNotifier> SystemNotifier::system() {
    static const auto shared = std::make_shared<FreedesktopNotifier>();
    return shared;
}

QCoro::Task<bool> FreedesktopNotifier::isAuthorized() {
    try {
        // A missing session bus becomes false; an error reply already becomes false inside
        // requestAuthorization.
        co_return co_await requestAuthorization();
    } catch (const NotificationError&) {
        co_return false;
    }
}

QCoro::Task<bool> FreedesktopNotifier::requestAuthorization() {
    const auto reply = co_await send(methodCall("GetServerInformation"));
    // Any error reply, including a timeout or an absent service, counts as not allowed.
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<void> FreedesktopNotifier::post(SystemNotification notification) {
    auto message = methodCall("Notify");
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    // Notify takes the app name, the id to replace (0 for a new alert, otherwise the one stored
    // for this identifier), the icon, summary, body, actions, hints and an expiry of -1, which
    // leaves the timeout to the server.
    message << QStringLiteral("Corvexa") << m_posted.value(notification.identifier, 0u) << QString()
            << notification.title << notification.body << QStringList() << hints << -1;
    const auto reply = co_await send(message);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        throw NotificationError(reply.errorMessage());
    // Storing the returned id makes the next post with this identifier replace this alert instead
    // of adding one.
    m_posted.insert(notification.identifier, reply.arguments().constFirst().toUInt());
}
