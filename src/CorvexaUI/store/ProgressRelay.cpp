/*
 * Delivers progress reports from any thread to the thread that owns the context object, in the
 * order they arrived. report() queues each value under the mutex. It then drains the queue right
 * away when already on the context's thread, or posts a queued drain to that thread. deliver()
 * swaps out the whole batch and applies it. close() flushes what is queued and then marks the
 * relay closed, so every later batch is dropped.
 */
#include "store/ProgressRelay.h"

#include <QThread>

ProgressRelay::ProgressRelay(QObject* context, std::function<void(double)> apply)
    : m_context(context)
    , m_apply(std::move(apply)) {}

ProgressCallback ProgressRelay::callback() {
    // The lambda holds a strong reference, so the relay lives as long as the backend keeps this
    // callback.
    return [relay = shared_from_this()](double value) { relay->report(value); };
}

void ProgressRelay::close() {
    deliver();
    m_closed = true;
}

void ProgressRelay::report(double value) {
    {
        const std::lock_guard lock(m_mutex);
        m_pending.push_back(value);
    }
    QObject* context = m_context.data();
    if (!context)
        return;
    // On the context's thread there is nothing to hop over, so the queue is drained at once.
    if (QThread::currentThread() == context->thread()) {
        deliver();
        return;
    }
    QMetaObject::invokeMethod(
        context,
        [relay = weak_from_this()] {
            if (const auto alive = relay.lock())
                alive->deliver();
        },
        Qt::QueuedConnection);
}

void ProgressRelay::deliver() {
    std::vector<double> reports;
    {
        const std::lock_guard lock(m_mutex);
        // The batch is taken whole and applied outside the lock, so m_apply may itself lead to
        // report() without deadlocking.
        reports.swap(m_pending);
    }
    // Taken reports are discarded once closed or once the context is destroyed.
    if (m_closed || !m_context)
        return;
    for (const auto value : reports)
        m_apply(value);
}
