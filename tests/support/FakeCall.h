#pragma once

#include "core/Cancellation.h"
#include "core/Completion.h"
#include "core/DescribedError.h"

#include <QCoro/QCoroTask>
#include <exception>
#include <memory>

// One call a fake backend received; the test completes or fails it. Cancelling the caller's
// token fails it with the cancellation error, as a real backend does.
template <typename T>
class FakeCall {
public:
    explicit FakeCall(CancelToken token)
        : m_token(std::move(token)) {}
    virtual ~FakeCall() = default;

    template <typename... Value>
    void succeed(Value&&... value) {
        m_completion.resolve(std::forward<Value>(value)...);
    }
    template <typename Error>
    void fail(const Error& error) {
        m_completion.reject(std::make_exception_ptr(error));
    }
    [[nodiscard]] bool isDone() const { return m_completion.isDone(); }
    [[nodiscard]] bool isCancelled() const { return m_token.isCancelled(); }

    // What the backend operation awaits.
    static QCoro::Task<T> answer(std::shared_ptr<FakeCall> call) {
        auto registration = call->m_token.onCancel([completion = call->m_completion]() mutable {
            completion.reject(std::make_exception_ptr(CancellationError()));
        });
        if constexpr (std::is_void_v<T>)
            co_await call->m_completion;
        else
            co_return co_await call->m_completion;
    }

private:
    CancelToken m_token;
    Completion<T> m_completion;
};
