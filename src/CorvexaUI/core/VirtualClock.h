#pragma once

#include "core/Completion.h"
#include "core/Sleeper.h"

#include <map>

// A sleeper on a clock that only moves when told: sleeps of minutes finish at once.
class VirtualClock final : public Sleeper {
public:
    QCoro::Task<void> sleep(std::chrono::milliseconds duration, CancelToken token) override;

    // Moves the clock forward, waking every sleep that falls due, in order of their due times.
    void advance(std::chrono::milliseconds duration);
    [[nodiscard]] std::chrono::milliseconds now() const { return m_now; }
    [[nodiscard]] int pendingSleeps() const { return static_cast<int>(m_sleeps.size()); }

private:
    std::chrono::milliseconds m_now{0};
    std::uint64_t m_nextId = 0;
    // Keyed by (due time, arrival) so equal due times wake in arrival order.
    std::map<std::pair<std::chrono::milliseconds, std::uint64_t>, Completion<void>> m_sleeps;
};
