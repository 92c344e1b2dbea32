#pragma once

#include "core/Completion.h"
#include "website/XeloCredentialStoring.h"

#include <map>
#include <optional>

// A credential store in memory that counts its calls and fails or holds them on demand. Like
// the real keyring, it runs its calls one at a time in the order they arrive, so a call held
// here holds every call behind it.
class MemoryCredentialStore final : public XeloCredentialStoring {
public:
    MemoryCredentialStore() { m_last.resolve(); }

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
    // slow keyring would; a deletion waits only behind a held call.
    void holdWrites() { m_writeGate.emplace(); }
    void releaseWrites();

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(std::optional<QByteArray> data, QString key) override;

private:
    // One call's place in the line: it starts once `previous` ends and ends `own` when it
    // leaves, however it leaves.
    class Turn {
    public:
        explicit Turn(Completion<void>& last);
        ~Turn() { m_own.resolve(); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

        [[nodiscard]] const Completion<void>& previous() const { return m_previous; }

    private:
        Completion<void> m_previous;
        Completion<void> m_own;
    };

    QCoro::Task<std::optional<QByteArray>> readNow(const QString& key);
    QCoro::Task<void> writeNow(const std::optional<QByteArray>& data, const QString& key);

    std::optional<Completion<void>> m_gate;
    std::optional<Completion<void>> m_writeGate;
    // Ends when the latest call has left.
    Completion<void> m_last;
};
