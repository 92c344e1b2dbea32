#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

// Holds one T. Once the T is destroyed, its storage is overwritten with a pattern and, under
// AddressSanitizer, marked unusable until the box goes: code that still reaches the destroyed
// object reads nonsense or is reported at once, instead of finding its old values intact.
template <typename T>
class ScrubbedBox {
public:
    template <typename... Args>
    explicit ScrubbedBox(Args&&... args)
        : m_storage(static_cast<std::byte*>(::operator new(sizeof(T), kAlignment))) {
        m_object = new (m_storage) T(std::forward<Args>(args)...);
    }
    ~ScrubbedBox() {
        reset();
        setUsable(true);
        ::operator delete(m_storage, kAlignment);
    }
    ScrubbedBox(const ScrubbedBox&) = delete;
    ScrubbedBox& operator=(const ScrubbedBox&) = delete;

    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object; }

    // Destroys the T and scrubs its storage.
    void reset() {
        if (!m_object)
            return;
        std::exchange(m_object, nullptr)->~T();
        std::memset(m_storage, 0xA5, sizeof(T));
        setUsable(false);
    }

private:
    static constexpr std::align_val_t kAlignment{alignof(T)};

    void setUsable(bool usable) {
#if defined(__SANITIZE_ADDRESS__)
        if (usable)
            ASAN_UNPOISON_MEMORY_REGION(m_storage, sizeof(T));
        else
            ASAN_POISON_MEMORY_REGION(m_storage, sizeof(T));
#else
        (void)usable;
#endif
    }

    std::byte* m_storage;
    T* m_object = nullptr;
};
