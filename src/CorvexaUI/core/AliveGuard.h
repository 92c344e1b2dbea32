#pragma once

#include "core/DescribedError.h"

#include <memory>

// Lets the coroutines of an object learn, after each wait, whether the object still exists:
// the object owns the guard, and each coroutine takes a watch before its first wait and
// checks it before it touches the object again.
class AliveGuard {
public:
    class Watch {
    public:
        // Throws CancellationError once the guard's owner is gone.
        void check() const {
            if (m_alive.expired())
                throw CancellationError();
        }

    private:
        friend class AliveGuard;
        explicit Watch(std::weak_ptr<const int> alive)
            : m_alive(std::move(alive)) {}

        std::weak_ptr<const int> m_alive;
    };

    AliveGuard() = default;
    AliveGuard(const AliveGuard&) = delete;
    AliveGuard& operator=(const AliveGuard&) = delete;

    [[nodiscard]] Watch watch() const { return Watch(m_alive); }

private:
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};
