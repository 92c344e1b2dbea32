#include "core/SystemNotifier.h"

#include <QCoro/QCoroTask>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Runs alone in its process: the session bus address is read once, at the first connection.
class NotifierBusWaitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowKeepsRunningWhileTheBusConnects();
};

// A bus that accepts the connection and never answers used to freeze the window until the
// connection gave up, since the notifier connected on the GUI thread.
void NotifierBusWaitTest::windowKeepsRunningWhileTheBusConnects() {
    QTemporaryDir folder;
    QLocalServer silentBus;
    const QString socketPath = folder.filePath(QStringLiteral("bus"));
    QVERIFY(silentBus.listen(socketPath));
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socketPath).toUtf8());

    FreedesktopNotifier notifier;
    std::optional<bool> authorized;
    auto asking = [&]() -> QCoro::Task<void> { authorized = co_await notifier.isAuthorized(); };
    auto task = asking();

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    ticker.start(10);
    QTRY_VERIFY(ticks >= 5);
    QVERIFY(!authorized.has_value());

    // Hanging up ends the connection attempt: the service counts as absent.
    QTRY_VERIFY(silentBus.hasPendingConnections());
    while (auto* connection = silentBus.nextPendingConnection())
        connection->abort();
    silentBus.close();
    QTRY_VERIFY_WITH_TIMEOUT(authorized.has_value(), 30000);
    QVERIFY(!*authorized);
}

QTEST_MAIN(NotifierBusWaitTest)
#include "tst_notifier_bus_wait.moc"
