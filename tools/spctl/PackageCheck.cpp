#include "PackageCheck.h"

#include "BigEndianReader.h"
#include "TableInflater.h"
#include "TableOfContents.h"
#include "TrustAnchors.h"

#include <QFile>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {
constexpr qsizetype kHeaderSize = 28;
constexpr std::uint64_t kMaximumSignatureSize = 64 * 1024;

// The checksum's digest, named twice: by the header's code and the table's style. MD5 is
// refused: a signature over it would prove little.
const EVP_MD* digestFor(std::uint32_t code, const QString& style) {
    if (code == 1 && style == u"sha1")
        return EVP_sha1();
    if (code == 3 && style == u"sha256")
        return EVP_sha256();
    if (code == 3 && style == u"sha512")
        return EVP_sha512();
    return nullptr;
}

QByteArray digestOf(const QByteArray& bytes, const EVP_MD* digest) {
    QByteArray out(EVP_MD_get_size(digest), Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()),
                   reinterpret_cast<unsigned char*>(out.data()), &size, digest, nullptr) != 1 ||
        size != unsigned(out.size()))
        return {};
    return out;
}

std::optional<QByteArray> heapBytes(QFile& file, std::uint64_t heapStart,
                                    const TableOfContents::Range& range) {
    const auto fileSize = std::uint64_t(file.size());
    if (heapStart > fileSize || !rangeWithin(range.offset, range.size, fileSize - heapStart) ||
        !file.seek(qint64(heapStart + range.offset)))
        return std::nullopt;
    auto bytes = file.read(qint64(range.size));
    if (std::uint64_t(bytes.size()) != range.size)
        return std::nullopt;
    return bytes;
}

CertificateStackHandle certificatesOf(const QList<QByteArray>& encoded) {
    CertificateStackHandle stack(sk_X509_new_null());
    for (const auto& der : encoded) {
        auto* cursor = reinterpret_cast<const unsigned char*>(der.constData());
        CertificateHandle certificate(d2i_X509(nullptr, &cursor, long(der.size())));
        // Each entry is one certificate and nothing more.
        if (!stack || !certificate ||
            cursor != reinterpret_cast<const unsigned char*>(der.constData()) + der.size() ||
            sk_X509_push(stack.get(), certificate.get()) == 0)
            return nullptr;
        certificate.release();
    }
    return stack;
}

// A PKCS #1 signature by the signer's RSA key over the checksum, taken as a digest.
bool signatureHolds(X509* signer, const QByteArray& checksum, const EVP_MD* digest,
                    const QByteArray& signature) {
    EVP_PKEY* key = X509_get0_pubkey(signer);
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
        return false;
    const KeyContextHandle context(EVP_PKEY_CTX_new(key, nullptr));
    return context && EVP_PKEY_verify_init(context.get()) == 1 &&
           EVP_PKEY_CTX_set_signature_md(context.get(), digest) == 1 &&
           EVP_PKEY_verify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                           size_t(signature.size()),
                           reinterpret_cast<const unsigned char*>(checksum.data()),
                           size_t(checksum.size())) == 1;
}

bool tableIsSigned(QFile& file, std::uint64_t heapStart, const QByteArray& compressedTable,
                   const TableOfContents& table, std::uint32_t algorithmCode,
                   const TrustAnchors& anchors) {
    const auto* digest = digestFor(algorithmCode, table.checksumStyle);
    if (!digest || !table.signature || table.signatureStyle != u"RSA" ||
        table.signature->size == 0 || table.signature->size > kMaximumSignatureSize)
        return false;
    const auto expected = digestOf(compressedTable, digest);
    if (expected.isEmpty() || table.checksum.size != std::uint64_t(expected.size()))
        return false;
    const auto checksum = heapBytes(file, heapStart, table.checksum);
    const auto signature = heapBytes(file, heapStart, *table.signature);
    if (checksum != expected || !signature)
        return false;
    const auto certificates = certificatesOf(table.certificates);
    if (!certificates || sk_X509_num(certificates.get()) == 0)
        return false;
    X509* signer = sk_X509_value(certificates.get(), 0);
    return signatureHolds(signer, expected, digest, *signature) &&
           anchors.trusts(signer, certificates.get());
}
} // namespace

bool isTrustedPackage(const QString& path, const TrustAnchors& anchors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto header = file.read(kHeaderSize);
    const BigEndianReader reader(header);
    if (header.size() < kHeaderSize || !header.startsWith("xar!"))
        return false;
    const auto headerSize = reader.at<std::uint16_t>(4).value_or(0);
    const auto compressedSize = reader.at<std::uint64_t>(8).value_or(0);
    const auto plainSize = reader.at<std::uint64_t>(16).value_or(0);
    const auto algorithmCode = reader.at<std::uint32_t>(24).value_or(0);
    if (headerSize < kHeaderSize || compressedSize == 0 || plainSize == 0 ||
        plainSize > kMaximumTableSize || compressedSize > longestTableStream(plainSize) ||
        !rangeWithin(headerSize, compressedSize, std::uint64_t(file.size())) ||
        !file.seek(headerSize))
        return false;
    const auto compressed = file.read(qint64(compressedSize));
    if (std::uint64_t(compressed.size()) != compressedSize)
        return false;
    const auto text = inflateTable(compressed, plainSize);
    const auto table = text ? TableOfContents::parse(*text) : std::nullopt;
    return table && tableIsSigned(file, headerSize + compressedSize, compressed, *table,
                                  algorithmCode, anchors);
}
