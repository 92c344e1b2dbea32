#pragma once

#include "core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

// Cancellable sleep. A cancelled sleep throws CancellationError, before or during the wait.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual QCoro::Task<void> sleep(std::chrono::milliseconds duration, CancelToken token) = 0;

    // The sleeper on the real clock (a shared instance).
    [[nodiscard]] static std::shared_ptr<Sleeper> system();
};

// Sleeps on the event loop's timers.
class SystemSleeper final : public Sleeper {
public:
    QCoro::Task<void> sleep(std::chrono::milliseconds duration, CancelToken token) override;
};
