#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>

// Signing helpers the installer fixtures share: PEM files in, DER and signatures out.
namespace FixtureSigning {
template <auto Free>
struct Freeing {
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};
using Certificate = std::unique_ptr<X509, Freeing<X509_free>>;
using Key = std::unique_ptr<EVP_PKEY, Freeing<EVP_PKEY_free>>;

[[nodiscard]] Certificate certificateAt(const QString& path);
[[nodiscard]] Key keyAt(const QString& path);
[[nodiscard]] QByteArray derOf(X509* certificate);

// A self-signed certificate with `key` that no chain needs, told apart from others by `serial`
// and padded by a comment extension of `padding` bytes: one of a list longer or heavier than a
// real signer's.
[[nodiscard]] Certificate fillerCertificate(int serial, qsizetype padding, EVP_PKEY* key);

// A PKCS #1 signature of a digest made with `algorithm`.
[[nodiscard]] QByteArray signDigest(const QByteArray& digest, EVP_PKEY* key,
                                    const EVP_MD* algorithm = EVP_sha1());

// A detached CMS signature over `content`, the signer's certificate inside.
[[nodiscard]] QByteArray signDetached(const QByteArray& content, X509* signer, EVP_PKEY* key);

// The same with `digest`, and `others` (say, the signer's issuer) beside the signer's certificate.
[[nodiscard]] QByteArray signDetached(const QByteArray& content, X509* signer, EVP_PKEY* key,
                                      const QList<X509*>& others, const EVP_MD* digest);

template <typename T>
void append(QByteArray& bytes, T value) {
    char raw[sizeof(T)];
    qToBigEndian<T>(value, raw);
    bytes.append(raw, sizeof(T));
}

template <typename T>
void putAt(QByteArray& bytes, qsizetype offset, T value) {
    qToBigEndian<T>(value, bytes.data() + offset);
}
} // namespace FixtureSigning
