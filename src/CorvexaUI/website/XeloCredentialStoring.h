#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// Where the website backend keeps its secrets, by key.
class XeloCredentialStoring {
public:
    virtual ~XeloCredentialStoring() = default;

    // The bytes stored under the key, or none when nothing is.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString key) = 0;
    // Replaces what is stored under the key; none deletes it (deleting nothing succeeds).
    virtual QCoro::Task<void> write(std::optional<QByteArray> data, QString key) = 0;
};
