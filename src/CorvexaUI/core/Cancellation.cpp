/*
 * Cancellation state is one shared CancelState: sources flip its flag and run its callbacks,
 * tokens read it and add callbacks, and registrations remove their callback by id. Registrations
 * hold it weakly, so a registration that outlives every source and token does nothing on reset.
 */
#include "core/Cancellation.h"

#include "core/DescribedError.h"

CancelRegistration& CancelRegistration::operator=(CancelRegistration&& other) noexcept {
    if (this != &other) {
        // Dropping our own callback first keeps it from staying registered after we take over
        // another one.
        reset();
        m_state = std::move(other.m_state);
        m_id = other.m_id;
        // The moved-from registration must forget the state, or its destructor would erase the
        // callback now owned here.
        other.m_state.reset();
    }
    return *this;
}

void CancelRegistration::reset() {
    if (auto state = m_state.lock())
        state->callbacks.erase(m_id);
    m_state.reset();
}

void CancelToken::throwIfCancelled() const {
    if (isCancelled())
        throw CancellationError();
}

CancelRegistration CancelToken::onCancel(std::function<void()> callback) const {
    if (!m_state)
        return {};
    // A late registration runs at once and returns an empty registration, since there is nothing
    // left to remove.
    if (m_state->cancelled) {
        callback();
        return {};
    }
    // Ids only grow, so a stale registration can never erase a callback that was added later.
    const auto id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    return CancelRegistration(m_state, id);
}

void CancelSource::cancel() {
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    // Callbacks may register or drop others while they run: take them all first.
    auto callbacks = std::move(m_state->callbacks);
    m_state->callbacks.clear();
    for (auto& [id, callback] : callbacks)
        callback();
}
