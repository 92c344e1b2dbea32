#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>

// Starts `body` on the next turn of the event loop (not at once, unlike a plain coroutine call).
// Any error it ends with is dropped: a task nobody awaits must handle its own failures.
// Nothing starts if `context` is gone by then.
void startLater(QObject* context, std::function<QCoro::Task<void>()> body);

// Starts `body` now and lets it run on its own; its errors are dropped.
void startDetached(std::function<QCoro::Task<void>()> body);
