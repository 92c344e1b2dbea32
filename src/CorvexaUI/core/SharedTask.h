#pragma once

#include "core/Cancellation.h"
#include "core/Completion.h"
#include "core/TaskLauncher.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

// Single-flight work: while one run is in flight, every caller awaits that same run and gets
// its result or its error; the next call after it ends starts a new run.
template <typename T>
class SharedTask {
public:
    using Starter = std::function<QCoro::Task<T>(CancelToken)>;

    [[nodiscard]] bool isRunning() const { return m_flight != nullptr; }

    QCoro::Task<T> run(Starter start) {
        auto flight = m_flight;
        if (!flight) {
            flight = std::make_shared<Flight>();
            m_flight = flight;
            drive(flight, std::move(start));
        }
        co_return co_await flight->done;
    }

    // Cancels the run in flight, if any, and waits for it to end, whatever its outcome.
    QCoro::Task<void> cancelAndWait() {
        auto flight = m_flight;
        if (!flight)
            co_return;
        flight->source.cancel();
        try {
            co_await flight->done;
        } catch (...) {
        }
    }

private:
    struct Flight {
        CancelSource source;
        Completion<T> done;
    };

    void drive(std::shared_ptr<Flight> flight, Starter start) {
        // The owner may be gone when the run ends; the flight holds all the run needs.
        std::weak_ptr<int> alive = m_alive;
        startDetached([this, flight, start = std::move(start), alive]() -> QCoro::Task<void> {
            std::exception_ptr error;
            std::optional<Stored> value;
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await start(flight->source.token());
                    value.emplace();
                } else {
                    value.emplace(co_await start(flight->source.token()));
                }
            } catch (...) {
                error = std::current_exception();
            }
            if (!alive.expired() && m_flight == flight)
                m_flight.reset();
            if (error)
                flight->done.reject(error);
            else if constexpr (std::is_void_v<T>)
                flight->done.resolve();
            else
                flight->done.resolve(std::move(*value));
        });
    }

    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::shared_ptr<Flight> m_flight;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
