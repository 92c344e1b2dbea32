/*
 * Sleeps on a single-shot precise QTimer whose timeout resolves a Completion; a cancellation stops
 * the timer and rejects the same Completion.
 */
#include "core/Sleeper.h"

#include "core/Completion.h"
#include "core/DescribedError.h"

#include <QTimer>

std::shared_ptr<Sleeper> Sleeper::system() {
    static const auto shared = std::make_shared<SystemSleeper>();
    return shared;
}

QCoro::Task<void> SystemSleeper::sleep(std::chrono::milliseconds duration, CancelToken token) {
    token.throwIfCancelled();
    Completion<void> woke;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [woke]() mutable { woke.resolve(); });
    // The registration is declared after the timer, so it is destroyed first, and its callback
    // never sees a destroyed timer.
    auto registration = token.onCancel([woke, &timer]() mutable {
        timer.stop();
        woke.reject(std::make_exception_ptr(CancellationError()));
    });
    timer.start(duration);
    co_await woke;
}
