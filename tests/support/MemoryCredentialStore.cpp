#include "MemoryCredentialStore.h"

#include "website/XeloWebsiteError.h"

void MemoryCredentialStore::releaseReads() {
    if (!m_gate)
        return;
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
    ++reads;
    if (m_gate) {
        const auto gate = *m_gate;
        co_await gate;
    }
    if (readFailure)
        throw XeloWebsiteError::keychain(*readFailure);
    const auto found = items.find(key);
    co_return found == items.end() ? std::nullopt : std::optional<QByteArray>(found->second);
}

QCoro::Task<void> MemoryCredentialStore::write(std::optional<QByteArray> data, QString key) {
    if (!data) {
        ++deletes;
        if (deleteFailure)
            throw XeloWebsiteError::keychain(*deleteFailure);
        items.erase(key);
        co_return;
    }
    ++writes;
    if (m_writeGate) {
        const auto gate = *m_writeGate;
        co_await gate;
    }
    if (writeFailure)
        throw XeloWebsiteError::keychain(*writeFailure);
    items[key] = *data;
}
