#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace detail {
struct CancelState {
    bool cancelled = false;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::function<void()>> callbacks;
};
} // namespace detail

// Keeps a cancel callback registered for as long as it lives.
class CancelRegistration {
public:
    CancelRegistration() = default;
    CancelRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
        : m_state(std::move(state))
        , m_id(id) {}
    CancelRegistration(CancelRegistration&& other) noexcept { *this = std::move(other); }
    CancelRegistration& operator=(CancelRegistration&& other) noexcept;
    CancelRegistration(const CancelRegistration&) = delete;
    CancelRegistration& operator=(const CancelRegistration&) = delete;
    ~CancelRegistration() { reset(); }

    void reset();

private:
    std::weak_ptr<detail::CancelState> m_state;
    std::uint64_t m_id = 0;
};

// What an operation receives to learn that its caller gave up. A default token never cancels.
class CancelToken {
public:
    CancelToken() = default;
    explicit CancelToken(std::shared_ptr<detail::CancelState> state)
        : m_state(std::move(state)) {}

    [[nodiscard]] bool isCancelled() const { return m_state && m_state->cancelled; }
    // Throws CancellationError once cancelled.
    void throwIfCancelled() const;
    // Runs `callback` on cancellation, at once when already cancelled.
    [[nodiscard]] CancelRegistration onCancel(std::function<void()> callback) const;

private:
    std::shared_ptr<detail::CancelState> m_state;
};

// The handle that cancels: held by whoever owns a running task.
class CancelSource {
public:
    CancelSource()
        : m_state(std::make_shared<detail::CancelState>()) {}

    [[nodiscard]] CancelToken token() const { return CancelToken(m_state); }
    [[nodiscard]] bool isCancelled() const { return m_state->cancelled; }
    void cancel();

private:
    std::shared_ptr<detail::CancelState> m_state;
};
