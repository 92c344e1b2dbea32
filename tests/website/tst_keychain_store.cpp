/*
 * Exercises the keyring-backed credential store: how its service name is built from a site URL,
 * and writes, reads, overwrites and deletes against the running Secret Service. Store calls return
 * QCoro tasks, and awaited blocks on each one in turn, so every step sees the effect of the one
 * before. itemsOf counts items through the separate secret-tool command, so item counts are
 * checked outside the store's own code.
 */
#include "TaskProbe.h"
#include "website/XeloKeychainCredentialStore.h"

#include <QProcess>
#include <QTest>
#include <QUuid>

namespace {
template <typename T>
T awaited(QCoro::Task<T> task) {
    // QCoro::waitFor runs an event loop until the task completes, then returns its result.
    return QCoro::waitFor(std::move(task));
}

// How many keyring items carry the store's service name, as the Secret Service itself sees it.
int itemsOf(const QString& service) {
    QProcess search;
    search.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                 QStringLiteral("server"), service});
    search.waitForFinished(10000);
    // Both output streams are scanned and each listed item prints one label = line, so counting
    // that text counts items; empty output counts as 0.
    return static_cast<int>(
        QString::fromUtf8(search.readAllStandardOutput() + search.readAllStandardError())
            .count(QStringLiteral("label = ")));
}
} // namespace

// The session's home in the real keyring, run under a private Secret Service.
class KeychainStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serviceNameFollowsTheSite_data();
    void serviceNameFollowsTheSite();
    void readWriteAndDeleteInTheRealKeyring();
    void sitesDifferingInPortOrPathKeepSeparateItems();
};

void KeychainStoreTest::serviceNameFollowsTheSite_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("service");
    // The service is a fixed prefix, then the host, then any port and path exactly as written.
    QTest::newRow("host") << "https://www.quandrel.example"
                          << "com.quandrel.corvexa.www.quandrel.example";
    QTest::newRow("port and path") << "https://h.example:8443/base"
                                   << "com.quandrel.corvexa.h.example:8443/base";
    // The trailing slash is kept, so this site and the bare host name different services.
    QTest::newRow("trailing slash") << "https://h.example/"
                                    << "com.quandrel.corvexa.h.example/";
    // With no host, the literal word website takes its place, followed by the path.
    QTest::newRow("no host") << "file:///srv/site"
                             << "com.quandrel.corvexa.website/srv/site";
}

void KeychainStoreTest::serviceNameFollowsTheSite() {
    QFETCH(QString, site);
    QFETCH(QString, service);
    QCOMPARE(XeloKeychainCredentialStore(QUrl(site)).service(), service);
}

void KeychainStoreTest::readWriteAndDeleteInTheRealKeyring() {
    // A fresh UUID path makes the service unique to this run, so items left by an earlier run
    // cannot satisfy the first empty read or the counts.
    const auto site = QStringLiteral("https://keyring.example/") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces);
    XeloKeychainCredentialStore store{QUrl(site)};
    const auto key = QStringLiteral("session");
    QCOMPARE(awaited(store.read(key)), std::nullopt);
    // Eleven bytes with a NUL in the middle, so the store must keep binary data whole rather than
    // stop at the NUL.
    awaited(store.write(QByteArray("first\0bytes", 11), key));
    QCOMPARE(awaited(store.read(key)), std::optional<QByteArray>(QByteArray("first\0bytes", 11)));
    awaited(store.write(QByteArray("second"), key));
    QCOMPARE(awaited(store.read(key)), std::optional<QByteArray>("second"));
    // Overwriting the same key replaces the item instead of adding a second one.
    QCOMPARE(itemsOf(store.service()), 1);
    // Writing nullopt deletes the item for the key.
    awaited(store.write(std::nullopt, key));
    awaited(store.write(std::nullopt, key)); // deleting nothing succeeds
    QCOMPARE(awaited(store.read(key)), std::nullopt);
    QCOMPARE(itemsOf(store.service()), 0);
}

void KeychainStoreTest::sitesDifferingInPortOrPathKeepSeparateItems() {
    XeloKeychainCredentialStore plain{QUrl(QStringLiteral("https://sites.example"))};
    XeloKeychainCredentialStore port{QUrl(QStringLiteral("https://sites.example:8443"))};
    XeloKeychainCredentialStore path{QUrl(QStringLiteral("https://sites.example/shop"))};
    const auto key = QStringLiteral("session");
    // The three sites share host and key but differ in port or path; separate service names let
    // each read return its own value rather than the last one written.
    awaited(plain.write(QByteArray("plain"), key));
    awaited(port.write(QByteArray("port"), key));
    awaited(path.write(QByteArray("path"), key));
    QCOMPARE(awaited(plain.read(key)), std::optional<QByteArray>("plain"));
    QCOMPARE(awaited(port.read(key)), std::optional<QByteArray>("port"));
    QCOMPARE(awaited(path.read(key)), std::optional<QByteArray>("path"));
}

QTEST_GUILESS_MAIN(KeychainStoreTest)
#include "tst_keychain_store.moc"
