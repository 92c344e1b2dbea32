/*
 * Tests the platform pieces behind the store against real system services inside a temporary home:
 * settings-backed preferences, the workspace that opens targets through an opener program, and the
 * notifier that posts to the desktop notification service over D-Bus. initTestCase must run first,
 * since it points HOME and XDG_CONFIG_HOME at the temporary directory before any settings are
 * written. Opener programs are small shell scripts written into that directory, and the notifier
 * is checked against a fake notification server registered on the session bus.
 */
#include "StoreHarness.h"
#include "core/SystemNotifier.h"
#include "core/UserDefaults.h"
#include "core/Workspace.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// The key the store saves preferences under, as a QString for the settings lookups below.
const QString kKey = QString::fromLatin1(CorvexaStore::kPreferencesKey);

// Stands in for the desktop's notification service on a private session bus.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Arguments of each Notify call in D-Bus order: index 1 is replacesId, 3 the summary, 4 the
    // body and 6 the hints.
    QList<QVariantList> notifies;

public Q_SLOTS:
    // Answers the server information query; D-Bus sends back the returned name and the three out
    // parameters.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("Test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("Fake");
    }
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        notifies.append({appName, replacesId, icon, summary, body, actions, hints, timeout});
        // Returns the replaced id, or else the list size plus 40, so the first notification gets
        // 41, the id later expected back as replacesId.
        return replacesId != 0 ? replacesId : static_cast<uint>(notifies.size() + 40);
    }
};
} // namespace

class StorePlatformTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void settingsKeepPreferencesForTheNextStore();
    void workspaceAnswersByTheOpenersExitStatus_data();
    void workspaceAnswersByTheOpenersExitStatus();
    void workspaceCountsALingeringOpenerAsOpened();
    void notifierPostsThroughTheNotificationService();

private:
    QString writeOpener(const QString& body);

    // Temporary home for settings and opener scripts, removed with the test object.
    QTemporaryDir m_home;
};

void StorePlatformTest::initTestCase() {
    QVERIFY(m_home.isValid());
    // Settings land in a throw-away home, never the user's own.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    // Test mode also moves QStandardPaths locations into test directories.
    QStandardPaths::setTestModeEnabled(true);
}

void StorePlatformTest::settingsKeepPreferencesForTheNextStore() {
    auto defaults = std::make_shared<SettingsUserDefaults>();
    // An empty key first shows the temporary home starts with no stored preferences.
    QVERIFY(!defaults->value(kKey));
    StoreHarness harness;
    const auto first =
        std::make_unique<CorvexaStore>(harness.service, false, defaults, harness.platform());
    first->editPreferences([](auto& preferences) {
        preferences.updateNotifications = false;
        preferences.formats = {XeloPluginFormat::aax};
    });

    // Reads the same settings file directly; its path must lie under the temporary home.
    const QSettings settings(QStringLiteral("Quandrel"), QStringLiteral("Corvexa"));
    QVERIFY(settings.fileName().startsWith(m_home.path()));
    const auto stored = settings.value(kKey);
    // Preferences are stored as encoded bytes that decode to what the first store holds.
    QCOMPARE(stored.typeId(), QMetaType::QByteArray);
    QCOMPARE(CorvexaPreferences::decoded(stored.toByteArray()), first->preferences());

    // A second store with a new defaults object reads the edited values back, so they came from
    // the settings file and not from the first defaults object.
    const auto second = std::make_unique<CorvexaStore>(
        harness.service, false, std::make_shared<SettingsUserDefaults>(), harness.platform());
    QVERIFY(!second->preferences().updateNotifications);
    QCOMPARE(second->preferences().formats, XeloPluginFormats{XeloPluginFormat::aax});
}

QString StorePlatformTest::writeOpener(const QString& body) {
    // The file name hashes the body, so rows with the same body reuse one script.
    const auto path = m_home.filePath(QStringLiteral("opener-%1").arg(qHash(body)));
    QFile script(path);
    // An empty path signals that the script could not be written.
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    script.close();
    // Owner-only permissions including execute, so the workspace can run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// argument is what the opener received as $1: the URL as text for a web target, a plain local path
// for a file URL, and nothing when no opener exists.
void StorePlatformTest::workspaceAnswersByTheOpenersExitStatus_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QUrl>("target");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("argument");
    const auto web = QUrl(QStringLiteral("https://www.quandrel.example/store"));
    const auto file = QUrl::fromLocalFile(QStringLiteral("/tmp/Installers/a b.pkg"));
    QTest::newRow("web page opened") << "exit 0" << web << true << web.toString();
    QTest::newRow("file opened by its path")
        << "exit 0" << file << true << QStringLiteral("/tmp/Installers/a b.pkg");
    QTest::newRow("opener refused")
        << "exit 4" << file << false << QStringLiteral("/tmp/Installers/a b.pkg");
    // A script killed by a signal counts as not opened, like a nonzero exit.
    QTest::newRow("opener crashed") << "kill -9 $$" << web << false << web.toString();
    QTest::newRow("no opener") << QString() << web << false << QString();
}

void StorePlatformTest::workspaceAnswersByTheOpenersExitStatus() {
    QFETCH(QString, script);
    QFETCH(QUrl, target);
    QFETCH(bool, opened);
    QFETCH(QString, argument);
    // The script writes its first argument to this file; removing it first keeps an earlier row's
    // file from passing the check.
    const auto record = m_home.filePath(QStringLiteral("argument"));
    QFile::remove(record);
    // A null script points at a path that is never written, so hasOpener is false and nothing is
    // recorded.
    const auto program = script.isNull() ? m_home.filePath(QStringLiteral("missing-opener"))
                                         : writeOpener(QStringLiteral("printf '%s' \"$1\" > '") +
                                                       record + QStringLiteral("'\n") + script);
    XdgOpenWorkspace workspace(program);
    QCOMPARE(workspace.hasOpener(), !script.isNull());
    QCOMPARE(QCoro::waitFor(workspace.open(target)), opened);
    QFile recorded(record);
    // A missing record file compares as a null string, matching the no-opener row.
    QCOMPARE(recorded.open(QIODevice::ReadOnly) ? QString::fromUtf8(recorded.readAll()) : QString(),
             argument);
}

void StorePlatformTest::workspaceCountsALingeringOpenerAsOpened() {
    // The opener sleeps 2 seconds, longer than the 50 ms given to the workspace, and open still
    // reports success.
    XdgOpenWorkspace workspace(writeOpener(QStringLiteral("sleep 2")), 50ms);
    QVERIFY(QCoro::waitFor(workspace.open(QUrl(QStringLiteral("https://a.example/")))));
}

void StorePlatformTest::notifierPostsThroughTheNotificationService() {
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("No session bus; run under dbus-run-session.");
    FreedesktopNotifier notifier;
    // Before any server owns the service name, the notifier reports not authorized.
    QVERIFY(!QCoro::waitFor(notifier.isAuthorized()));

    // A separate named connection plays the server, so it can own and later release the service
    // name apart from the notifier's connection.
    auto service = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                 QStringLiteral("fake-notification-service"));
    FakeNotificationServer server;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    QVERIFY(QCoro::waitFor(notifier.isAuthorized()));
    QVERIFY(QCoro::waitFor(notifier.requestAuthorization()));
    const SystemNotification first{QStringLiteral("update-a-2"), QStringLiteral("Corvexa"),
                                   QStringLiteral("A 2 is ready to download.")};
    // The same notification is posted twice, then a different one.
    QCoro::waitFor(notifier.post(first));
    QCoro::waitFor(notifier.post(first));
    QCoro::waitFor(notifier.post({QStringLiteral("update-b-1"), QStringLiteral("Corvexa"),
                                  QStringLiteral("B 1 is ready to download.")}));
    QCOMPARE(server.notifies.size(), 3);
    const auto& call = server.notifies.constFirst();
    QCOMPARE(call[0].toString(), QStringLiteral("Corvexa"));
    // The first post replaces nothing, so replacesId is 0.
    QCOMPARE(call[1].toUInt(), 0u);
    QCOMPARE(call[3].toString(), QStringLiteral("Corvexa"));
    QCOMPARE(call[4].toString(), QStringLiteral("A 2 is ready to download."));
    QVERIFY(call[6].toMap().contains(QStringLiteral("sound-name")));
    // The same identifier replaces its earlier alert; another one stands alone.
    QCOMPARE(server.notifies[1][1].toUInt(), 41u);
    QCOMPARE(server.notifies[2][1].toUInt(), 0u);

    // Releases the name and the connection so nothing later on this bus sees the fake server.
    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-service"));
}

QTEST_MAIN(StorePlatformTest)
#include "tst_store_platform.moc"
