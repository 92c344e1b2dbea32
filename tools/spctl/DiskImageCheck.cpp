/*
 * Decides whether a disk image carries a signature by a trusted signer. isTrustedDiskImage opens
 * the file, validates the trailer at its end with trailerOf, reads the property list and signature
 * blocks it points at through readAt, and splits the signature into a code directory and a CMS
 * message. cmsHolds verifies the message over the code directory bytes and judges its one signer
 * against the anchors, and only then are the image's pages hashed against the directory. Any
 * failed step refuses the image.
 */
#include "DiskImageCheck.h"

#include "BigEndianReader.h"
#include "CertificateLimits.h"
#include "CodeDirectory.h"
#include "EmbeddedSignature.h"
#include "PropertyList.h"
#include "TrustAnchors.h"

#include <QFile>
#include <openssl/objects.h>

namespace {
constexpr qint64 kTrailerSize = 512;
constexpr std::uint64_t kMaximumPropertyListSize = 64 * 1024 * 1024;
constexpr std::uint64_t kMaximumSignatureSize = 64 * 1024 * 1024;

// Trailer field offsets.
constexpr qsizetype kVersion = 4;
constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kDataForkOffset = 24;
constexpr qsizetype kDataForkLength = 32;
constexpr qsizetype kPropertyListOffset = 216;
constexpr qsizetype kPropertyListLength = 224;
constexpr qsizetype kSignatureOffset = 232;
constexpr qsizetype kSignatureLength = 240;

struct Trailer {
    std::uint64_t dataOffset = 0;
    std::uint64_t dataLength = 0;
    std::uint64_t listOffset = 0;
    std::uint64_t listLength = 0;
    std::uint64_t signatureOffset = 0;
    std::uint64_t signatureLength = 0;
};

// A seek past the end or a short read leaves fewer bytes, so demanding exactly `length` turns a
// truncated file into failure.
bool readAt(QFile& file, std::uint64_t offset, std::uint64_t length, QByteArray* out) {
    if (!file.seek(qint64(offset)))
        return false;
    *out = file.read(qint64(length));
    return std::uint64_t(out->size()) == length;
}

// The "koly" trailer, when the signature ends where it begins and everything else it points
// at lies before the signature.
std::optional<Trailer> trailerOf(QFile& file) {
    if (file.size() < kTrailerSize)
        return std::nullopt;
    // The number of bytes before the trailer, which bounds every range the trailer names.
    const auto body = std::uint64_t(file.size() - kTrailerSize);
    QByteArray bytes;
    if (!readAt(file, body, kTrailerSize, &bytes) || !bytes.startsWith("koly"))
        return std::nullopt;
    const BigEndianReader field(bytes);
    // Only trailer version 4 with a header size of 512 is accepted; a missing field compares
    // unequal.
    if (field.at<std::uint32_t>(kVersion) != 4u ||
        field.at<std::uint32_t>(kHeaderSize) != std::uint32_t(kTrailerSize))
        return std::nullopt;
    // The fields are read from a 512-byte buffer at offsets up to 240, so value_or(0) does not
    // come into play here.
    const Trailer trailer{field.at<std::uint64_t>(kDataForkOffset).value_or(0),
                          field.at<std::uint64_t>(kDataForkLength).value_or(0),
                          field.at<std::uint64_t>(kPropertyListOffset).value_or(0),
                          field.at<std::uint64_t>(kPropertyListLength).value_or(0),
                          field.at<std::uint64_t>(kSignatureOffset).value_or(0),
                          field.at<std::uint64_t>(kSignatureLength).value_or(0)};
    const auto covered = trailer.signatureOffset;
    // The signature must be non-empty, at most 64 MiB, and end exactly where the trailer begins;
    // the data fork and property list must lie within the bytes before it. A 10,512-byte file has
    // a body of 10,000, so a 1,000-byte signature must start at 9,000 and the list must end by
    // 9,000. An empty data fork passes, an empty list does not.
    if (trailer.signatureLength == 0 || trailer.signatureLength > kMaximumSignatureSize ||
        !rangeWithin(trailer.signatureOffset, trailer.signatureLength, body) ||
        covered + trailer.signatureLength != body ||
        !rangeWithin(trailer.dataOffset, trailer.dataLength, covered) || trailer.listLength == 0 ||
        trailer.listLength > kMaximumPropertyListSize ||
        !rangeWithin(trailer.listOffset, trailer.listLength, covered))
        return std::nullopt;
    return trailer;
}

// Whether the message's one signer digested what it signed with SHA-1 (which older images
// use) or SHA-2; MD5 and anything else refuse the image.
bool digestIsStrong(CMS_ContentInfo* message) {
    // Exactly one signer is required; a message with none or several is refused.
    const auto* signerInfos = CMS_get0_SignerInfos(message);
    if (!signerInfos || sk_CMS_SignerInfo_num(signerInfos) != 1)
        return false;
    X509_ALGOR* digest = nullptr;
    CMS_SignerInfo_get0_algs(sk_CMS_SignerInfo_value(signerInfos, 0), nullptr, nullptr, &digest,
                             nullptr);
    if (!digest)
        return false;
    const ASN1_OBJECT* algorithm = nullptr;
    X509_ALGOR_get0(&algorithm, nullptr, nullptr, digest);
    switch (OBJ_obj2nid(algorithm)) {
    case NID_sha1:
    case NID_sha256:
    case NID_sha384:
    case NID_sha512:
        return true;
    default:
        return false;
    }
}

// A detached CMS signature over `content` by one signer who chains to `anchors`.
bool cmsHolds(const QByteArray& cms, const QByteArray& content, const TrustAnchors& anchors) {
    auto* cursor = reinterpret_cast<const unsigned char*>(cms.constData());
    // A message that fails to decode leaves the handle empty.
    const CmsHandle message(d2i_CMS_ContentInfo(nullptr, &cursor, long(cms.size())));
    if (!message)
        return false;
    const CertificateStackHandle certificates(CMS_get1_certs(message.get()));
    // Refusing more than kMostCertificates certificates, embedded content or a weak digest happens
    // before any signature work is done.
    if (!certificates || sk_X509_num(certificates.get()) > kMostCertificates ||
        CMS_is_detached(message.get()) != 1 || !digestIsStrong(message.get()))
        return false;
    // The signed bytes go in as a memory buffer; CMS_BINARY keeps them from being treated as text,
    // and with no store and CMS_NO_SIGNER_CERT_VERIFY the verify call checks only the signature
    // itself.
    const BioHandle signedBytes(BIO_new_mem_buf(content.constData(), int(content.size())));
    // The chain is judged below against the anchors, the same way for packages.
    if (!signedBytes || CMS_verify(message.get(), nullptr, nullptr, signedBytes.get(), nullptr,
                                   CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) != 1)
        return false;
    // The single signer is judged together with every certificate the message carries.
    const BorrowedCertificatesHandle signers(CMS_get0_signers(message.get()));
    return signers && sk_X509_num(signers.get()) == 1 &&
           anchors.trusts(sk_X509_value(signers.get(), 0), certificates.get());
}
} // namespace

bool isTrustedDiskImage(const QString& path, const TrustAnchors& anchors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto trailer = trailerOf(file);
    QByteArray propertyList;
    QByteArray superBlob;
    // The property list must pass isPropertyList before the signature block is even read.
    if (!trailer || !readAt(file, trailer->listOffset, trailer->listLength, &propertyList) ||
        !isPropertyList(propertyList) ||
        !readAt(file, trailer->signatureOffset, trailer->signatureLength, &superBlob))
        return false;
    // The message holds every certificate it lists: bounding it before it is decoded bounds
    // their bytes.
    const auto signature = EmbeddedSignature::parse(superBlob, kMostCertificateBytes);
    // The code limit must equal the signature offset, so the hashes cover every byte before the
    // signature, which trailerOf already made contain the data fork and the property list.
    const auto directory =
        signature ? CodeDirectory::parse(signature->codeDirectory) : std::nullopt;
    // Hashing the image comes last: it reads the whole file.
    return directory && directory->codeLimit == trailer->signatureOffset &&
           cmsHolds(signature->cms, signature->codeDirectory, anchors) && directory->matches(file);
}
