#pragma once

#include "core/DescribedError.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <memory>

// One alert for the desktop's notification area, shown at once with the default sound.
struct SystemNotification {
    // A later notification with the same identifier replaces this one.
    QString identifier;
    QString title;
    QString body;

    bool operator==(const SystemNotification&) const = default;
};

// The desktop's notification service could not be reached at all.
class NotificationError : public DescribedError {
public:
    using DescribedError::DescribedError;
};

// Posts alerts to the desktop's notification area.
class SystemNotifier {
public:
    virtual ~SystemNotifier() = default;

    // Whether alerts may be posted now; never throws.
    virtual QCoro::Task<bool> isAuthorized() = 0;
    // Asks for permission to post alerts with sounds and badges; throws NotificationError.
    virtual QCoro::Task<bool> requestAuthorization() = 0;
    // Throws NotificationError when the alert was not accepted.
    virtual QCoro::Task<void> post(SystemNotification notification) = 0;

    // The desktop's notification service (a shared instance).
    [[nodiscard]] static std::shared_ptr<SystemNotifier> system();
};

// org.freedesktop.Notifications on the session bus: posting is allowed while the service answers.
class FreedesktopNotifier final : public SystemNotifier {
public:
    FreedesktopNotifier() = default;

    QCoro::Task<bool> isAuthorized() override;
    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<void> post(SystemNotification notification) override;

private:
    // The service's id of the last alert posted under each identifier.
    QHash<QString, uint> m_posted;
};
