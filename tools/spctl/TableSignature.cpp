/*
 * Checks that a xar table of contents is signed by a trusted signer. The digest is the one both
 * the header's checksum code and the table's checksum style name. The compressed table after the
 * header is hashed with it, and the hash must equal the checksum stored in the heap. The heap's
 * RSA signature over that hash must then verify with the table's first certificate, which the
 * trust anchors must chain. Any failed step gives false.
 */
#include "TableSignature.h"

#include "BigEndianReader.h"
#include "FileDigest.h"
#include "TableOfContents.h"
#include "TrustAnchors.h"
#include "XarHeader.h"

#include <openssl/x509.h>

namespace {
constexpr std::uint64_t kMaximumSignatureSize = 64 * 1024;
constexpr std::uint32_t kSha1Code = 1;
constexpr std::uint32_t kNamedInTableCode = 3;
constexpr std::uint32_t kSha512Code = 4;

// The checksum's digest, named twice: by the header's code and the table's style.
const EVP_MD* checksumDigest(std::uint32_t code, const QString& style) {
    const auto* digest = digestNamed(style);
    if (code == kSha1Code)
        return digest == EVP_sha1() ? digest : nullptr;
    if (code == kSha512Code)
        return digest == EVP_sha512() ? digest : nullptr;
    // Code 3 takes whatever digest the table names except SHA-1; a style naming no digest still
    // gives null here.
    return code == kNamedInTableCode && digest != EVP_sha1() ? digest : nullptr;
}

std::optional<QByteArray> heapBytes(QFile& file, std::uint64_t heapStart,
                                    const TableOfContents::Range& range) {
    const auto fileSize = std::uint64_t(file.size());
    // Testing heapStart against the file size first keeps fileSize - heapStart from wrapping below
    // zero.
    if (heapStart > fileSize || !rangeWithin(range.offset, range.size, fileSize - heapStart) ||
        !file.seek(qint64(heapStart + range.offset)))
        return std::nullopt;
    auto bytes = file.read(qint64(range.size));
    // A short read means the file ended inside the range, so the range is refused rather than
    // returned in part.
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
        // Released only after a successful push, since the stack then owns the certificate: on a
        // failed push the handle still frees it.
        certificate.release();
    }
    return stack;
}

// A PKCS #1 signature by the signer's RSA key over the checksum, taken as a digest.
bool signatureHolds(X509* signer, const QByteArray& checksum, const EVP_MD* digest,
                    const QByteArray& signature) {
    // The key is borrowed from the certificate and is not freed here.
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
} // namespace

bool tableIsSigned(QFile& file, const XarHeader& header, const TableOfContents& table,
                   const TrustAnchors& anchors) {
    const auto* digest = checksumDigest(header.checksumCode, table.checksumStyle);
    if (!digest || !table.signature || table.signatureStyle != u"RSA" ||
        table.signature->size == 0 || table.signature->size > kMaximumSignatureSize ||
        table.checksum.size != std::uint64_t(EVP_MD_get_size(digest)))
        return false;
    const auto expected = digestOfRange(file, header.headerSize, header.compressedSize, digest);
    const auto checksum = heapBytes(file, header.heapStart(), table.checksum);
    const auto signature = heapBytes(file, header.heapStart(), *table.signature);
    // An empty digest counts as a failure to hash.
    if (expected.isEmpty() || checksum != expected || !signature)
        return false;
    const auto certificates = certificatesOf(table.certificates);
    if (!certificates || sk_X509_num(certificates.get()) == 0)
        return false;
    // Only the first certificate signs; the whole stack is passed on as intermediates for the
    // chain.
    X509* signer = sk_X509_value(certificates.get(), 0);
    return signatureHolds(signer, expected, digest, *signature) &&
           anchors.trusts(signer, certificates.get());
}
