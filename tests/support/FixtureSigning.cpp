/*
 * Builds signing fixtures with OpenSSL: reading PEM certificates and keys from files, encoding a
 * certificate as DER, making self-signed filler certificates of adjustable size, signing a ready
 * digest, and making detached CMS signatures with or without extra certificates and a chosen
 * digest. Each OpenSSL object sits in a unique_ptr with a Freeing deleter, so it is released on
 * every path, thrown errors included. A file that cannot be read, or a signature that cannot be
 * made, throws std::runtime_error.
 */
#include "FixtureSigning.h"

#include <QFile>
#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace FixtureSigning {
namespace {
using Bio = std::unique_ptr<BIO, Freeing<BIO_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Freeing<EVP_PKEY_CTX_free>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Freeing<CMS_ContentInfo_free>>;

// Copies the whole file into a memory BIO for the PEM readers; the BIO holds its own copy, so the
// file and the QByteArray may go away.
Bio fileBio(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const auto text = file.readAll();
    Bio bio(BIO_new(BIO_s_mem()));
    BIO_write(bio.get(), text.constData(), int(text.size()));
    return bio;
}
} // namespace

Certificate certificateAt(const QString& path) {
    // The temporary BIO lives to the end of the full expression, so it outlasts the read; a parse
    // failure yields a null pointer, not an exception.
    return Certificate(PEM_read_bio_X509(fileBio(path).get(), nullptr, nullptr, nullptr));
}

Key keyAt(const QString& path) {
    return Key(PEM_read_bio_PrivateKey(fileBio(path).get(), nullptr, nullptr, nullptr));
}

// With der null, i2d_X509 allocates the buffer itself; it is copied into the QByteArray and then
// freed with OPENSSL_free.
QByteArray derOf(X509* certificate) {
    unsigned char* der = nullptr;
    const int size = i2d_X509(certificate, &der);
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return bytes;
}

// Self-signed: the issuer is the subject and the same key signs, valid from one hour before now to
// one hour after. With padding above zero a Netscape comment of that many 'x' bytes grows the
// certificate; serial 3 with padding 1000 gives CN "Filler 3", about 1000 bytes larger than with
// padding 0.
Certificate fillerCertificate(int serial, qsizetype padding, EVP_PKEY* key) {
    Certificate certificate(X509_new());
    auto* name = X509_get_subject_name(certificate.get());
    const auto common = QByteArray("Filler ") + QByteArray::number(serial);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common.constData()), -1, -1,
                               0);
    X509_set_issuer_name(certificate.get(), name);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key);
    if (padding > 0) {
        const QByteArray comment(padding, 'x');
        X509_EXTENSION* extension =
            X509V3_EXT_conf_nid(nullptr, nullptr, NID_netscape_comment, comment.constData());
        X509_add_ext(certificate.get(), extension, -1);
        // X509_add_ext keeps its own copy, so the local extension is freed here.
        X509_EXTENSION_free(extension);
    }
    if (X509_sign(certificate.get(), key, EVP_sha256()) <= 0)
        throw std::runtime_error("cannot make a filler certificate");
    return certificate;
}

// The digest is signed as given, not hashed again; algorithm only names the hash it came from. The
// first EVP_PKEY_sign, with no output buffer, only reports the largest possible size.
QByteArray signDigest(const QByteArray& digest, EVP_PKEY* key, const EVP_MD* algorithm) {
    const KeyContext context(EVP_PKEY_CTX_new(key, nullptr));
    size_t size = 0;
    if (!context || EVP_PKEY_sign_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), algorithm) != 1 ||
        EVP_PKEY_sign(context.get(), nullptr, &size,
                      reinterpret_cast<const unsigned char*>(digest.data()),
                      size_t(digest.size())) != 1)
        throw std::runtime_error("cannot sign");
    QByteArray signature(qsizetype(size), '\0');
    EVP_PKEY_sign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                  reinterpret_cast<const unsigned char*>(digest.data()), size_t(digest.size()));
    // The real signature can be shorter than the reported size, so the excess is cut off.
    signature.truncate(qsizetype(size));
    return signature;
}

// One signer with the default digest: binary so the bytes are not altered, detached so the content
// is not embedded, and no S/MIME capabilities attribute.
QByteArray signDetached(const QByteArray& content, X509* signer, EVP_PKEY* key) {
    Bio data(BIO_new_mem_buf(content.constData(), int(content.size())));
    const Cms cms(
        CMS_sign(signer, key, nullptr, data.get(), CMS_BINARY | CMS_DETACHED | CMS_NOSMIMECAP));
    unsigned char* der = nullptr;
    const int size = cms ? i2d_CMS_ContentInfo(cms.get(), &der) : -1;
    if (size <= 0)
        throw std::runtime_error("cannot make a CMS signature");
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return bytes;
}

QByteArray signDetached(const QByteArray& content, X509* signer, EVP_PKEY* key,
                        const QList<X509*>& others, const EVP_MD* digest) {
    constexpr unsigned kFlags = CMS_BINARY | CMS_DETACHED | CMS_NOSMIMECAP;
    Bio data(BIO_new_mem_buf(content.constData(), int(content.size())));
    // CMS_PARTIAL yields an empty structure so the signer, its digest and extra certificates can
    // be added before CMS_final hashes the content and signs.
    const Cms cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, kFlags | CMS_PARTIAL));
    bool made = cms && CMS_add1_signer(cms.get(), signer, key, digest, kFlags) != nullptr;
    // Once made is false, the short-circuit skips the remaining certificates and CMS_final.
    for (auto* other : others)
        made = made && CMS_add1_cert(cms.get(), other) == 1;
    unsigned char* der = nullptr;
    const int size = made && CMS_final(cms.get(), data.get(), nullptr, kFlags) == 1
                         ? i2d_CMS_ContentInfo(cms.get(), &der)
                         : -1;
    if (size <= 0)
        throw std::runtime_error("cannot make a CMS signature");
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return bytes;
}
} // namespace FixtureSigning
