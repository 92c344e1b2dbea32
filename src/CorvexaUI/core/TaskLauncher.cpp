/*
 * Starts coroutines nobody awaits: body is a by-value parameter, so its captures live in the
 * wrapper's frame for the whole run.
 */
#include "core/TaskLauncher.h"

#include <QTimer>

namespace {
QCoro::Task<void> runCatchingEverything(std::function<QCoro::Task<void>()> body) {
    try {
        co_await body();
    } catch (...) {
    }
}
} // namespace

void startDetached(std::function<QCoro::Task<void>()> body) {
    runCatchingEverything(std::move(body));
}

void startLater(QObject* context, std::function<QCoro::Task<void>()> body) {
    // singleShot with a context skips the call once the context is destroyed.
    QTimer::singleShot(0, context, [body = std::move(body)]() { startDetached(body); });
}
