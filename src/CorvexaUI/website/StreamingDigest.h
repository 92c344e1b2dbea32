#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <thread>

// SHA-256 of a byte stream, hashed on a thread of its own. The caller puts bytes straight into
// one of a few fixed blocks (space(), then commit()); a full block goes to the hashing thread
// and comes back empty, so nothing is copied or allocated per piece and the bytes waiting are
// bounded. When every block waits, space() is empty and `roomAvailable` runs on `context`'s
// thread once one is free again. Callbacks run on `context`'s thread and never after
// destruction; `context` must outlive the digest.
class StreamingDigest {
public:
    // Blocks small enough to be hashed while still in cache; enough of them that 4 MiB can
    // wait for the hash before the network side has to.
    static constexpr qint64 kBlockSize = 128 * 1024;
    static constexpr int kBlockCount = 32;

    StreamingDigest(QObject* context, std::function<void()> roomAvailable);
    // Stops the thread after the block in hand; nothing more is reported.
    ~StreamingDigest();
    StreamingDigest(const StreamingDigest&) = delete;
    StreamingDigest& operator=(const StreamingDigest&) = delete;

    // Where the next bytes go; empty while every block waits for the hash.
    [[nodiscard]] std::span<char> space();
    // Takes the first `count` bytes of space() into the digest.
    void commit(qint64 count);
    // Hashes what is left, then calls `done` with 64 lower-case hexadecimal digits (empty when
    // the hash could not be computed). Nothing may be added afterwards.
    void finish(std::function<void(QString)> done);

    struct State;

private:
    void queueBlock();

    std::shared_ptr<State> m_state;
    std::thread m_thread;
    char* m_block = nullptr;
    qint64 m_filled = 0;
};
