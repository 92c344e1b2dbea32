#pragma once

#include "core/ErrorText.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Runs a coroutine to its first suspension and records how it ends, so a test can move a
// virtual clock or complete a fake and then look at the outcome without an event loop.
template <typename T>
class TaskProbe {
public:
    explicit TaskProbe(std::function<QCoro::Task<T>()> body)
        : m_state(std::make_shared<State>()) {
        drive(m_state, std::move(body));
    }

    [[nodiscard]] bool finished() const { return m_state->finished; }
    [[nodiscard]] bool failed() const { return m_state->error != nullptr; }
    [[nodiscard]] const std::exception_ptr& error() const { return m_state->error; }
    [[nodiscard]] QString errorText() const {
        return m_state->error ? userFacingText(m_state->error) : QString();
    }
    [[nodiscard]] bool cancelled() const {
        return m_state->error && isCancellation(m_state->error);
    }
    template <typename U = T>
    [[nodiscard]] const U& value() const {
        return *m_state->value;
    }

private:
    struct State {
        bool finished = false;
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    };

    static QCoro::Task<void> drive(std::shared_ptr<State> state,
                                   std::function<QCoro::Task<T>()> body) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await body();
                state->value = true;
            } else {
                state->value = co_await body();
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->finished = true;
    }

    std::shared_ptr<State> m_state;
};
