#include "InstallerFixtures.h"

#include "TestCertificates.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <memory>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <optional>
#include <stdexcept>
#include <zlib.h>

namespace {
template <auto Free>
struct Freeing {
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};
using Bio = std::unique_ptr<BIO, Freeing<BIO_free>>;
using Certificate = std::unique_ptr<X509, Freeing<X509_free>>;
using Key = std::unique_ptr<EVP_PKEY, Freeing<EVP_PKEY_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Freeing<EVP_PKEY_CTX_free>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Freeing<CMS_ContentInfo_free>>;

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

Bio fileBio(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const auto text = file.readAll();
    Bio bio(BIO_new(BIO_s_mem()));
    BIO_write(bio.get(), text.constData(), int(text.size()));
    return bio;
}

Certificate certificateAt(const QString& path) {
    return Certificate(PEM_read_bio_X509(fileBio(path).get(), nullptr, nullptr, nullptr));
}

Certificate certificate(bool expired) {
    const auto& signing = InstallerSigningCertificates::shared();
    return certificateAt(expired ? signing.expiredSignerCertificatePath
                                 : signing.signerCertificatePath);
}

Key keyAt(const QString& path) {
    return Key(PEM_read_bio_PrivateKey(fileBio(path).get(), nullptr, nullptr, nullptr));
}

Key signerKey() {
    return keyAt(InstallerSigningCertificates::shared().signerKeyPath);
}

QByteArray derOf(X509* certificate) {
    unsigned char* der = nullptr;
    const int size = i2d_X509(certificate, &der);
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return bytes;
}

// A PKCS #1 signature of a SHA-1 digest with the signer's key.
QByteArray signDigest(const QByteArray& digest) {
    const auto key = signerKey();
    const KeyContext context(EVP_PKEY_CTX_new(key.get(), nullptr));
    size_t size = 0;
    if (!context || EVP_PKEY_sign_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha1()) != 1 ||
        EVP_PKEY_sign(context.get(), nullptr, &size,
                      reinterpret_cast<const unsigned char*>(digest.data()),
                      size_t(digest.size())) != 1)
        throw std::runtime_error("cannot sign");
    QByteArray signature(qsizetype(size), '\0');
    EVP_PKEY_sign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                  reinterpret_cast<const unsigned char*>(digest.data()), size_t(digest.size()));
    signature.truncate(qsizetype(size));
    return signature;
}

// A detached CMS signature over `content`, the signer's certificate inside.
QByteArray signDetached(const QByteArray& content, X509* signer, EVP_PKEY* key) {
    Bio data(BIO_new_mem_buf(content.constData(), int(content.size())));
    const Cms cms(
        CMS_sign(signer, key, nullptr, data.get(), CMS_BINARY | CMS_DETACHED | CMS_NOSMIMECAP));
    unsigned char* der = nullptr;
    const int size = cms ? i2d_CMS_ContentInfo(cms.get(), &der) : -1;
    if (size <= 0)
        throw std::runtime_error("cannot sign the code directory");
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return bytes;
}

// A zlib stream of 256 MiB of zeros, a few hundred KiB long.
QByteArray inflationBomb() {
    static const QByteArray bomb = [] {
        z_stream stream{};
        deflateInit(&stream, Z_BEST_COMPRESSION);
        const QByteArray zeros(1024 * 1024, '\0');
        QByteArray out;
        QByteArray chunk(256 * 1024, Qt::Uninitialized);
        for (int block = 0; block < 256; ++block) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
            stream.avail_in = uInt(zeros.size());
            const int flush = block == 255 ? Z_FINISH : Z_NO_FLUSH;
            do {
                stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
                stream.avail_out = uInt(chunk.size());
                deflate(&stream, flush);
                out.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return out;
    }();
    return bomb;
}

QByteArray certificateElements(const QByteArray& der) {
    // Base64 broken into lines, as tables of contents carry it.
    auto text = der.toBase64();
    for (qsizetype at = 64; at < text.size(); at += 65)
        text.insert(at, '\n');
    return "<X509Certificate>" + text + "</X509Certificate>";
}

QByteArray tableOfContents(const std::optional<QByteArray>& certificates, int signatureOffset) {
    QByteArray signature;
    if (certificates)
        signature = "<signature style=\"RSA\"><offset>" + QByteArray::number(signatureOffset) +
                    "</offset><size>256</size><KeyInfo "
                    "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>" +
                    *certificates + "</X509Data></KeyInfo></signature>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xar><toc>"
           "<checksum style=\"sha1\"><offset>0</offset><size>20</size></checksum>"
           "<creation-time>2026-01-01T00:00:00</creation-time>" +
           signature +
           "<file id=\"1\"><name>Distribution</name><type>file</type></file>"
           "</toc></xar>";
}

QByteArray packageCertificates(InstallerFixtures::PackageFlaw flaw) {
    using Flaw = InstallerFixtures::PackageFlaw;
    if (flaw == Flaw::noCertificate)
        return {};
    if (flaw == Flaw::forgedCertificate)
        return "<X509Certificate>NOT-A-CERTIFICATE</X509Certificate>";
    return certificateElements(derOf(certificate(flaw == Flaw::expiredSigner).get()));
}
} // namespace

QByteArray InstallerFixtures::package(PackageFlaw flaw) {
    using Flaw = PackageFlaw;
    const auto table = tableOfContents(
        flaw == Flaw::noSignature ? std::nullopt : std::optional(packageCertificates(flaw)),
        flaw == Flaw::signatureOutsideHeap ? 4096 : 20);
    auto compressed = qCompress(table).mid(4); // the zlib stream without Qt's size prefix
    auto declared = quint64(table.size());
    if (flaw == Flaw::corruptTable)
        compressed[compressed.size() / 2] = char(compressed[compressed.size() / 2] ^ 0x5a);
    if (flaw == Flaw::tableShorterThanDeclared)
        declared += 1;
    if (flaw == Flaw::tableLongerThanDeclared)
        declared -= 1;
    if (flaw == Flaw::inflationBomb) {
        compressed = inflationBomb();
        declared = 1024 * 1024;
    }
    QByteArray bytes(flaw == Flaw::wrongMagic ? "xaR!" : "xar!");
    append<quint16>(bytes, 28);
    append<quint16>(bytes, 1);
    append<quint64>(bytes, quint64(compressed.size()));
    append<quint64>(bytes, declared);
    append<quint32>(bytes, 1); // SHA-1 checksum of the compressed table
    bytes += compressed;
    auto checksum = QCryptographicHash::hash(compressed, QCryptographicHash::Sha1);
    const auto signature =
        flaw == Flaw::forgedCertificate || flaw == Flaw::zeroSignature ? QByteArray(256, '\0')
        : flaw == Flaw::signatureOfAnotherTable
            ? signDigest(QCryptographicHash::hash("another table", QCryptographicHash::Sha1))
            : signDigest(checksum);
    if (flaw == Flaw::wrongChecksum)
        checksum[0] = char(checksum[0] ^ 1);
    bytes += checksum;
    bytes += signature;
    bytes += QByteArray("payload of a tiny package");
    if (flaw == Flaw::truncated)
        bytes.truncate(40);
    return bytes;
}

namespace {
// A SHA-256 code directory over the first `codeLimit` bytes of `image`, in 4 KiB pages.
QByteArray codeDirectory(const QByteArray& image, quint32 codeLimit) {
    constexpr quint32 kPage = 4096;
    const QByteArray identifier("com.example.fixture\0", 20);
    constexpr quint32 kHeader = 44;
    const auto pages = (codeLimit + kPage - 1) / kPage;
    QByteArray directory;
    append<quint32>(directory, 0xfade0c02);
    append<quint32>(directory, kHeader + quint32(identifier.size()) + pages * 32);
    append<quint32>(directory, 0x20001);                              // version
    append<quint32>(directory, 0);                                    // flags
    append<quint32>(directory, kHeader + quint32(identifier.size())); // hash offset
    append<quint32>(directory, kHeader);                              // identifier offset
    append<quint32>(directory, 0);                                    // special slots
    append<quint32>(directory, pages);
    append<quint32>(directory, codeLimit);
    directory += QByteArray("\x20\x02\x00\x0c", 4); // hash size, SHA-256, platform, 4 KiB pages
    append<quint32>(directory, 0);
    directory += identifier;
    for (quint32 start = 0; start < codeLimit; start += kPage)
        directory += QCryptographicHash::hash(image.mid(start, qMin(kPage, codeLimit - start)),
                                              QCryptographicHash::Sha256);
    return directory;
}

QByteArray superBlob(const QByteArray& directory, const QByteArray& cms) {
    QByteArray wrapper;
    append<quint32>(wrapper, 0xfade0b01);
    append<quint32>(wrapper, quint32(8 + cms.size()));
    wrapper += cms;
    QByteArray blob;
    append<quint32>(blob, 0xfade0cc0);
    append<quint32>(blob, quint32(12 + 16 + directory.size() + wrapper.size()));
    append<quint32>(blob, 2);
    append<quint32>(blob, 0); // the code directory slot
    append<quint32>(blob, 28);
    append<quint32>(blob, 0x10000); // the signature slot
    append<quint32>(blob, quint32(28 + directory.size()));
    return blob + directory + wrapper;
}
} // namespace

QByteArray InstallerFixtures::diskImage(ImageFlaw flaw) {
    using Flaw = ImageFlaw;
    QByteArray bytes(4096, '\x11'); // data fork
    const QByteArray propertyList =
        flaw == Flaw::noPropertyList
            ? QByteArray("not a property list")
            : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                         "<dict><key>resource-fork</key><dict/></dict></plist>\n");
    const auto listOffset = bytes.size();
    bytes += propertyList;
    const auto signatureOffset = quint32(bytes.size());
    auto directory =
        codeDirectory(bytes, flaw == Flaw::codeLimitShort ? signatureOffset - 1 : signatureOffset);
    const auto& authority = TestCertificates::shared();
    const auto byAuthority = flaw == Flaw::signedByAuthority;
    const auto signer = byAuthority ? certificateAt(authority.caCertificatePath)
                                    : certificate(flaw == Flaw::expiredSigner);
    const auto key = byAuthority ? keyAt(authority.caKeyPath) : signerKey();
    auto cms = signDetached(directory, signer.get(), key.get());
    if (flaw == Flaw::forgedSignature)
        cms = QByteArray(256, '\0');
    if (flaw == Flaw::alteredImage || flaw == Flaw::alteredCodeDirectory)
        bytes[10] = '\x12';
    if (flaw == Flaw::alteredCodeDirectory)
        directory = codeDirectory(bytes, signatureOffset);
    auto blob = superBlob(directory, cms);
    if (flaw == Flaw::wrongBlobMagic)
        putAt<quint32>(blob, 0, 0xfade0c02);
    if (flaw == Flaw::magicOnlyBlob) {
        blob.clear();
        append<quint32>(blob, 0xfade0cc0);
        append<quint32>(blob, 12);
        append<quint32>(blob, 0);
    }
    bytes += blob;

    QByteArray trailer(512, '\0');
    trailer.replace(0, 4, flaw == Flaw::wrongTrailerMagic ? "kolx" : "koly");
    putAt<quint32>(trailer, 4, 4);
    putAt<quint32>(trailer, 8, 512);
    putAt<quint64>(trailer, 24, 0);
    putAt<quint64>(trailer, 32, 4096);
    putAt<quint64>(trailer, 216, quint64(listOffset));
    putAt<quint64>(trailer, 224, quint64(propertyList.size()));
    if (flaw != Flaw::noSignature) {
        putAt<quint64>(trailer, 232,
                       flaw == Flaw::signatureOutsideFile ? quint64(1) << 40
                                                          : quint64(signatureOffset));
        putAt<quint64>(trailer, 240, quint64(blob.size()));
    }
    bytes += trailer;
    if (flaw == Flaw::truncated)
        bytes.remove(100, 200);
    return bytes;
}
