#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Carries the browser's sign-in callback from the short-lived process the browser starts to the
// running Corvexa, over a local socket only this user can reach.
class SignInCallbackChannel : public QObject {
    Q_OBJECT

public:
    // The socket in the user's runtime folder, named after the application and the user id.
    [[nodiscard]] static QString defaultServerName();
    // Whether a command-line argument is a sign-in callback address for this application.
    [[nodiscard]] static bool isCallback(const QString& argument);
    // Client side: hands the address to the running instance and waits (a few seconds at most)
    // for it to take it. False when no instance listens or it does not answer.
    [[nodiscard]] static bool forwardCallback(const QString& callback,
                                              const QString& serverName = defaultServerName());

    explicit SignInCallbackChannel(QString serverName = defaultServerName(),
                                   QObject* parent = nullptr);

    // Starts listening; true when listening. Takes over a socket left by a crashed instance,
    // never one that another live instance answers on.
    [[nodiscard]] bool listen();
    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] const QString& serverName() const { return m_name; }

Q_SIGNALS:
    void callbackReceived(const QString& callback);

private:
    void acceptConnections();

    QString m_name;
    QLocalServer m_server;
};
