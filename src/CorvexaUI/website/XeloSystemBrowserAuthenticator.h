#pragma once

// moc cannot parse the standard library's concepts that the coroutine headers pull in.
#ifndef Q_MOC_RUN
#include "core/Completion.h"
#include "website/XeloBrowserAuthenticating.h"
#endif
#include "website/SignInCallbackChannel.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// Opens the sign-in page in the user's browser and waits for the callback that the browser hands
// to a second Corvexa process, which forwards it over the callback channel. Only a callback that
// carries the state of the waiting sign-in's page ends the wait: a late one from an earlier
// browser tab is ignored. While it waits, the window shows a sheet whose "Cancel" calls cancel().
class XeloSystemBrowserAuthenticator : public QObject, public XeloBrowserAuthenticating {
    Q_OBJECT
    Q_PROPERTY(bool waitingForBrowser READ isWaitingForBrowser NOTIFY waitingForBrowserChanged)

public:
    // Opens an address in the browser; false when nothing could.
    using Opener = std::function<bool(const QUrl&)>;
    // Whether a visible window can present the sign-in.
    using WindowCheck = std::function<bool()>;

    // Without a channel it makes one on the default socket; empty functions take the desktop's
    // browser and the application's top-level windows.
    explicit XeloSystemBrowserAuthenticator(std::shared_ptr<SignInCallbackChannel> channel = {},
                                            Opener opener = {}, WindowCheck hasWindow = {},
                                            QObject* parent = nullptr);

    QCoro::Task<QString> authenticate(QUrl url, CancelToken token) override;

    [[nodiscard]] bool isWaitingForBrowser() const { return m_session.has_value(); }
    // The authenticator made last in this process: there is one callback path per user, so the
    // window follows this one.
    [[nodiscard]] static XeloSystemBrowserAuthenticator* current();
    [[nodiscard]] SignInCallbackChannel& channel() const { return *m_channel; }

public Q_SLOTS:
    // The user gave up waiting: the sign-in ends as cancelled.
    void cancel();

Q_SIGNALS:
    void waitingForBrowserChanged(bool waiting);

private:
    struct Session {
        quint64 id;
        Completion<QString> done;
        // The "state" the sign-in page carried, which its callback carries back.
        std::optional<QString> state;
    };

    void receive(const QString& callback);

    // Ends the waiting sign-in, when it is still `id`, with `outcome`.
    void finish(quint64 id, const std::function<void(Completion<QString>&)>& outcome);
    [[nodiscard]] quint64 currentSession() const { return m_session ? m_session->id : 0; }

    std::shared_ptr<SignInCallbackChannel> m_channel;
    Opener m_opener;
    WindowCheck m_hasWindow;
    // The sign-in started last and not yet finished.
    std::optional<Session> m_session;
    quint64 m_lastSession = 0;
};
