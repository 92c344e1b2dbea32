/*
 * Computes SHA-256 of a stream on a worker thread using a fixed pool of blocks. The producer takes
 * a free block from space(), fills it, and commit() queues it when full. The thread pops queued
 * blocks, hashes them outside the lock and returns them to the free list. If the producer found no
 * free block, the thread posts roomAvailable to the context thread. finish() queues the last
 * partial block and sets finishing; once the queue drains, the thread posts the hex digest to
 * `done`. The destructor sets stopping and joins.
 */
#include "website/StreamingDigest.h"

#include <QByteArray>
#include <QMetaObject>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <openssl/evp.h>
#include <vector>

struct StreamingDigest::State {
    // Owns every block; `freeBlocks`, `queue` and `m_block` only point into it.
    std::vector<std::unique_ptr<char[]>> storage;

    // Shared with the hashing thread, under `mutex`.
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<char*> freeBlocks;
    std::deque<std::span<const char>> queue;
    bool finishing = false;
    bool stopping = false;
    // Set by space() when no block is free. The thread clears it, so each wait gets exactly one
    // roomAvailable.
    bool waitingForRoom = false;

    // Touched on the context's thread only.
    QObject* context = nullptr;
    std::function<void()> roomAvailable;
    std::function<void(QString)> done;
    // Set by the destructor; queued reports check it and do nothing once the digest is gone.
    bool abandoned = false;
};

namespace {
using State = StreamingDigest::State;

// Runs `call` on the context's thread unless the digest was destroyed meanwhile.
void report(const std::shared_ptr<State>& state, std::function<void(State&)> call) {
    // The lambda's copy of `state` keeps State alive until the queued call runs, even after
    // destruction.
    QMetaObject::invokeMethod(
        state->context,
        [state, call = std::move(call)] {
            if (!state->abandoned)
                call(*state);
        },
        Qt::QueuedConnection);
}

// Hashes queued blocks until finished (the digest) or stopped (nothing).
std::optional<QString> hashQueued(const std::shared_ptr<State>& state) {
    auto& shared = *state;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // A failed init or update does not stop the loop: blocks still return to the pool so the
    // producer never stalls, and the result is an empty string.
    bool sound = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    std::unique_lock lock(shared.mutex);
    for (;;) {
        shared.wake.wait(
            lock, [&] { return shared.stopping || !shared.queue.empty() || shared.finishing; });
        // The wait ended with an empty queue only through `finishing`, so finishing takes effect
        // only after every queued block is hashed.
        if (shared.stopping || shared.queue.empty())
            break;
        const auto block = shared.queue.front();
        shared.queue.pop_front();
        // Unlocked while hashing, so the producer can take and queue blocks meanwhile.
        lock.unlock();
        if (sound)
            sound = EVP_DigestUpdate(context, block.data(), block.size()) == 1;
        lock.lock();
        shared.freeBlocks.push_back(const_cast<char*>(block.data()));
        // exchange() both reads and clears the flag, so one free block triggers one report.
        if (std::exchange(shared.waitingForRoom, false))
            report(state, [](State& s) { s.roomAvailable(); });
    }
    const bool stopped = shared.stopping;
    lock.unlock();
    unsigned char result[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    sound = sound && EVP_DigestFinal_ex(context, result, &length) == 1;
    EVP_MD_CTX_free(context);
    // Stopped by the destructor: nothing is reported, even if the hash completed.
    if (stopped)
        return std::nullopt;
    if (!sound)
        return QString();
    // SHA-256 gives 32 bytes, which become 64 lower-case hex digits.
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(result), int(length)).toHex());
}
} // namespace

StreamingDigest::StreamingDigest(QObject* context, std::function<void()> roomAvailable)
    : m_state(std::make_shared<State>()) {
    m_state->context = context;
    m_state->roomAvailable = std::move(roomAvailable);
    // All 32 blocks of 128 KiB (4 MiB) are allocated up front; none are allocated later.
    for (int index = 0; index < kBlockCount; ++index) {
        m_state->storage.push_back(std::make_unique<char[]>(kBlockSize));
        m_state->freeBlocks.push_back(m_state->storage.back().get());
    }
    m_thread = std::thread([state = m_state] {
        if (auto digest = hashQueued(state))
            report(state, [digest = *digest](State& s) {
                // exchange() clears `done`, so it runs at most once.
                if (auto done = std::exchange(s.done, {}))
                    done(digest);
            });
    });
}

StreamingDigest::~StreamingDigest() {
    // Set before the join, so reports the thread queued before stopping are ignored when they run.
    m_state->abandoned = true;
    {
        std::lock_guard lock(m_state->mutex);
        // Set under the mutex so the thread's wait predicate cannot miss it.
        m_state->stopping = true;
    }
    m_state->wake.notify_one();
    // Waits for at most the block being hashed.
    m_thread.join();
}

std::span<char> StreamingDigest::space() {
    // The current block stays in hand across calls until it is full or finish() queues it.
    if (!m_block) {
        std::lock_guard lock(m_state->mutex);
        if (m_state->freeBlocks.empty()) {
            m_state->waitingForRoom = true;
            return {};
        }
        m_block = m_state->freeBlocks.back();
        m_state->freeBlocks.pop_back();
        m_filled = 0;
    }
    // After commits of 100000 bytes, the span is the remaining 31072 bytes of the block.
    return {m_block + m_filled, size_t(kBlockSize - m_filled)};
}

void StreamingDigest::commit(qint64 count) {
    m_filled += count;
    // Only an exactly full block is queued here, so `count` must not exceed the last space().
    if (m_filled == kBlockSize)
        queueBlock();
}

void StreamingDigest::finish(std::function<void(QString)> done) {
    m_state->done = std::move(done);
    // The partial block is queued before `finishing`, so it is hashed last, in stream order.
    queueBlock();
    {
        std::lock_guard lock(m_state->mutex);
        m_state->finishing = true;
    }
    m_state->wake.notify_one();
}

void StreamingDigest::queueBlock() {
    if (!m_block)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        // An untouched block goes straight back to the pool instead of being queued empty.
        if (m_filled > 0)
            m_state->queue.emplace_back(m_block, size_t(m_filled));
        else
            m_state->freeBlocks.push_back(m_block);
    }
    m_state->wake.notify_one();
    // Cleared so the next space() takes a fresh block.
    m_block = nullptr;
    m_filled = 0;
}
