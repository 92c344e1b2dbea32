#pragma once

#include "website/XeloCredentialStoring.h"

#include <QUrl>

// Secrets in the user's keyring (Secret Service), one item per website and key. The plaintext
// fallback stays off: without a keyring every call fails with the keychain error.
class XeloKeychainCredentialStore final : public XeloCredentialStoring {
public:
    // The service name: application identifier, ".", host (or "website"), ":port", path.
    explicit XeloKeychainCredentialStore(const QUrl& site);

    [[nodiscard]] const QString& service() const { return m_service; }

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(std::optional<QByteArray> data, QString key) override;

private:
    QString m_service;
};
