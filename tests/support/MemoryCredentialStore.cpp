/*
 * Keeps credentials in a map and makes every read and write queue behind the call before it. Each
 * call takes a Turn from m_last, waits for its predecessor, and ends its own completion when the
 * Turn is destroyed, even if the call throws. readNow and writeNow then wait at an optional gate
 * and throw a configured keychain failure before they touch items. The counters go up as soon as a
 * call arrives, before it waits.
 */
#include "MemoryCredentialStore.h"

#include "website/XeloWebsiteError.h"

MemoryCredentialStore::Turn::Turn(Completion<void>& last)
    : m_previous(last) {
    // The new turn keeps the current m_last as its predecessor and puts its own completion in
    // m_last's place, so the next call waits on this one. The constructor resolves m_last, so the
    // first call starts at once.
    last = m_own;
}

void MemoryCredentialStore::releaseReads() {
    if (!m_gate)
        return;
    // The gate is cleared before it is resolved, so code that runs when it resolves finds reads no
    // longer held.
    auto gate = *m_gate;
    m_gate.reset();
    gate.resolve();
}

void MemoryCredentialStore::releaseWrites() {
    if (!m_writeGate)
        return;
    auto gate = *m_writeGate;
    m_writeGate.reset();
    gate.resolve();
}

QCoro::Task<std::optional<QByteArray>> MemoryCredentialStore::read(QString key) {
    // Counted on arrival, before waiting in line or at a gate.
    ++reads;
    const Turn turn(m_last);
    co_await turn.previous();
    co_return co_await readNow(key);
}

QCoro::Task<void> MemoryCredentialStore::write(std::optional<QByteArray> data, QString key) {
    // A null `data` is a deletion and counts as one; any other value counts as a write.
    if (data)
        ++writes;
    else
        ++deletes;
    const Turn turn(m_last);
    co_await turn.previous();
    co_await writeNow(data, key);
}

QCoro::Task<std::optional<QByteArray>> MemoryCredentialStore::readNow(const QString& key) {
    // A held read waits here after its turn has begun, so every call queued behind it waits too.
    if (m_gate) {
        const auto gate = *m_gate;
        co_await gate;
    }
    // The failure is checked after the gate, so a held read that is set to fail fails only once it
    // is released.
    if (readFailure)
        throw XeloWebsiteError::keychain(*readFailure);
    const auto found = items.find(key);
    co_return found == items.end() ? std::nullopt : std::optional<QByteArray>(found->second);
}

QCoro::Task<void> MemoryCredentialStore::writeNow(const std::optional<QByteArray>& data,
                                                  const QString& key) {
    // Deletions skip the write gate, and erasing a key that is not there does nothing.
    if (!data) {
        if (deleteFailure)
            throw XeloWebsiteError::keychain(*deleteFailure);
        items.erase(key);
        co_return;
    }
    if (m_writeGate) {
        const auto gate = *m_writeGate;
        co_await gate;
    }
    if (writeFailure)
        throw XeloWebsiteError::keychain(*writeFailure);
    items[key] = *data;
}
