#pragma once

#include "core/Completion.h"
#include "website/XeloCredentialStoring.h"

#include <map>
#include <optional>

// A credential store in memory that counts its calls and fails or holds them on demand.
class MemoryCredentialStore final : public XeloCredentialStoring {
public:
    std::map<QString, QByteArray> items;
    int reads = 0;
    int writes = 0;
    int deletes = 0;
    // A keychain status to fail with; none succeeds.
    std::optional<int> readFailure;
    std::optional<int> writeFailure;
    std::optional<int> deleteFailure;

    // Reads wait until releaseReads() while held.
    void holdReads() { m_gate.emplace(); }
    void releaseReads();
    // Writes of an item (counted as they arrive) wait until releaseWrites() while held, as a
    // slow keyring would; deletions go through.
    void holdWrites() { m_writeGate.emplace(); }
    void releaseWrites();

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(std::optional<QByteArray> data, QString key) override;

private:
    std::optional<Completion<void>> m_gate;
    std::optional<Completion<void>> m_writeGate;
};
