/*
 * Keeps each sleep as a Completion in a map ordered by due time; advance pops and resolves the due
 * ones, and a cancellation erases and rejects its own.
 */
#include "core/VirtualClock.h"

#include "core/DescribedError.h"

QCoro::Task<void> VirtualClock::sleep(std::chrono::milliseconds duration, CancelToken token) {
    token.throwIfCancelled();
    const auto key = std::make_pair(m_now + duration, m_nextId++);
    Completion<void> woke;
    m_sleeps.emplace(key, woke);
    auto registration = token.onCancel([this, key, woke]() mutable {
        m_sleeps.erase(key);
        woke.reject(std::make_exception_ptr(CancellationError()));
    });
    co_await woke;
}

void VirtualClock::advance(std::chrono::milliseconds duration) {
    const auto target = m_now + duration;
    while (!m_sleeps.empty() && m_sleeps.begin()->first.first <= target) {
        auto node = m_sleeps.extract(m_sleeps.begin());
        // The clock stands at each sleep's due time while it wakes; for example, with sleeps due
        // at 50 and 100, advance(100) wakes the first at 50.
        m_now = node.key().first;
        node.mapped().resolve();
    }
    m_now = target;
}
