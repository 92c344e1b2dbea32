/*
 * Completion is a shared one-shot result: copies share one State, so a copy captured in a callback
 * resolves the same result its owner awaits. Waiters that arrive before the result are queued and
 * resumed synchronously inside resolve or reject. Waiters that arrive after it skip suspension
 * through await_ready.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// A one-shot result that any number of coroutines can await. Resolving resumes the
// waiters at once, in the order they started waiting.
template <typename T>
class Completion {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        // Empty until finished; index 0 holds the value (monostate for void), index 1 the error to
        // rethrow.
        std::optional<std::variant<Stored, std::exception_ptr>> result;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    Completion()
        : m_state(std::make_shared<State>()) {}

    // True from the first resolve or reject on, on every copy.
    [[nodiscard]] bool isDone() const { return m_state->result.has_value(); }

    template <typename... Args>
    void resolve(Args&&... value) {
        finish(std::variant<Stored, std::exception_ptr>(std::in_place_index<0>,
                                                        std::forward<Args>(value)...));
    }

    void reject(std::exception_ptr error) {
        finish(std::variant<Stored, std::exception_ptr>(std::in_place_index<1>, error));
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->result.has_value(); }
        // Only reached while no result is set, so every queued waiter is resumed by finish.
        void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
        T await_resume() const {
            const auto& result = *state->result;
            if (result.index() == 1)
                std::rethrow_exception(std::get<1>(result));
            if constexpr (!std::is_void_v<T>)
                return std::get<0>(result);
        }
    };

    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    // Only the first resolve or reject counts; later ones are ignored, so a timeout racing a
    // cancel is harmless.
    void finish(std::variant<Stored, std::exception_ptr> result) {
        if (m_state->result)
            return;
        // A resumed waiter may destroy this Completion and its m_state, so a local reference keeps
        // the State alive until the loop ends.
        auto keepAlive = m_state;
        keepAlive->result = std::move(result);
        // The list is taken before resuming, so nothing a resumed waiter does to the State can
        // disturb the loop.
        auto waiters = std::move(keepAlive->waiters);
        keepAlive->waiters.clear();
        for (auto waiter : waiters)
            waiter.resume();
    }

    std::shared_ptr<State> m_state;
};
