/*
 * Builds UDIF-shaped disk images for installer tests: a 4096-byte data fork, a property list, a
 * code-signature super blob, and a 512-byte trailer that records where each of them sits.
 * imageSignedWith lays these out in order and hands the code directory to a caller-given function
 * that returns the bytes placed as the CMS signature. The public diskImage methods differ only in
 * which certificate and key sign, which extra certificates are listed, which property list is
 * used, or what bytes stand in for the signature. Each ImageFlaw value bends one step of that
 * build.
 */
#include "InstallerFixtures.h"

#include "FixtureSigning.h"
#include "TestCertificates.h"

#include <QCryptographicHash>
#include <functional>
#include <vector>

// UDIF disk images: the data fork, the property list, the embedded code signature, and the
// "koly" trailer that points at them. Packages are made in PackageFixtures.cpp.

namespace {
using namespace FixtureSigning;

// A SHA-256 code directory over the first `codeLimit` bytes of `image`, in 4 KiB pages.
QByteArray codeDirectory(const QByteArray& image, quint32 codeLimit) {
    constexpr quint32 kPage = 4096;
    const QByteArray identifier("com.example.fixture\0", 20);
    constexpr quint32 kHeader = 44;
    // Rounds up: a codeLimit of 4097 gives 2 pages, the second hashing one byte; a codeLimit of 0
    // gives no pages and no hashes.
    const auto pages = (codeLimit + kPage - 1) / kPage;
    QByteArray directory;
    append<quint32>(directory, 0xfade0c02);
    // Total length: the 44-byte fixed part, the 20-byte identifier with its terminating NUL, and
    // 32 bytes per SHA-256 page hash; for 2 pages that is 44 + 20 + 64 = 128.
    append<quint32>(directory, kHeader + quint32(identifier.size()) + pages * 32);
    append<quint32>(directory, 0x20001);                              // version
    append<quint32>(directory, 0);                                    // flags
    // The identifier follows the fixed part and the hashes follow the identifier, the same order
    // in which the bytes are appended below.
    append<quint32>(directory, kHeader + quint32(identifier.size())); // hash offset
    append<quint32>(directory, kHeader);                              // identifier offset
    append<quint32>(directory, 0);                                    // special slots
    append<quint32>(directory, pages);
    append<quint32>(directory, codeLimit);
    directory += QByteArray("\x20\x02\x00\x0c", 4); // hash size, SHA-256, platform, 4 KiB pages
    // Brings the fixed part to kHeader: nine 4-byte fields, the four single bytes above and this
    // field make 44.
    append<quint32>(directory, 0);
    directory += identifier;
    // The last page hashes only what remains below codeLimit, so bytes at or past codeLimit are
    // never covered.
    for (quint32 start = 0; start < codeLimit; start += kPage)
        directory += QCryptographicHash::hash(image.mid(start, qMin(kPage, codeLimit - start)),
                                              QCryptographicHash::Sha256);
    return directory;
}

QByteArray superBlob(const QByteArray& directory, const QByteArray& cms) {
    // The CMS bytes get their own blob: a magic word, then a length that counts its own 8 header
    // bytes.
    QByteArray wrapper;
    append<quint32>(wrapper, 0xfade0b01);
    append<quint32>(wrapper, quint32(8 + cms.size()));
    wrapper += cms;
    QByteArray blob;
    append<quint32>(blob, 0xfade0cc0);
    // Length of the whole super blob: 12 bytes of magic, length and count, two 8-byte index
    // entries (a type, then an offset), then both blobs.
    append<quint32>(blob, quint32(12 + 16 + directory.size() + wrapper.size()));
    append<quint32>(blob, 2);
    append<quint32>(blob, 0); // the code directory slot
    // The directory starts at byte 28, right after the 12-byte head and 16-byte index, and the
    // signature wrapper follows at 28 plus the directory's length.
    append<quint32>(blob, 28);
    append<quint32>(blob, 0x10000); // the signature slot
    append<quint32>(blob, quint32(28 + directory.size()));
    return blob + directory + wrapper;
}

const QByteArray kPropertyList("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                               "<dict><key>resource-fork</key><dict/></dict></plist>\n");

// A disk image whose code directory `sign` signs.
QByteArray imageSignedWith(InstallerFixtures::ImageFlaw flaw,
                           const std::function<QByteArray(const QByteArray&)>& sign,
                           const QByteArray& listText = kPropertyList) {
    using Flaw = InstallerFixtures::ImageFlaw;
    // The data fork is 4096 bytes, the length the trailer records at offset 32, so the property
    // list starts at byte 4096.
    QByteArray bytes(4096, '\x11'); // data fork
    const QByteArray propertyList =
        flaw == Flaw::noPropertyList ? QByteArray("not a property list") : listText;
    const auto listOffset = bytes.size();
    bytes += propertyList;
    // The signature starts where the property list ends, and the hashes cover everything before
    // it, so the list has to be appended before codeDirectory runs.
    const auto signatureOffset = quint32(bytes.size());
    auto directory =
        codeDirectory(bytes, flaw == Flaw::codeLimitShort ? signatureOffset - 1 : signatureOffset);
    // sign sees the directory before any alteration, so the changes below make the signature
    // disagree with the bytes.
    auto cms = sign(directory);
    if (flaw == Flaw::forgedSignature)
        cms = QByteArray(256, '\0');
    // Byte 10 is in the data fork. alteredImage keeps the old hashes, while alteredCodeDirectory
    // recomputes them below, so the hashes match the image but no longer match what was signed.
    if (flaw == Flaw::alteredImage || flaw == Flaw::alteredCodeDirectory)
        bytes[10] = '\x12';
    if (flaw == Flaw::alteredCodeDirectory)
        directory = codeDirectory(bytes, signatureOffset);
    auto blob = superBlob(directory, cms);
    // Puts the code directory's magic word at the start of the super blob, leaving its length and
    // index untouched.
    if (flaw == Flaw::wrongBlobMagic)
        putAt<quint32>(blob, 0, 0xfade0c02);
    // A 12-byte blob: the magic word, a length of 12 and a count of zero, with no index and no
    // blobs after it.
    if (flaw == Flaw::magicOnlyBlob) {
        blob.clear();
        append<quint32>(blob, 0xfade0cc0);
        append<quint32>(blob, 12);
        append<quint32>(blob, 0);
    }
    bytes += blob;

    // At 24 and 32 the trailer holds the data fork's offset and length, at 216 and 224 the
    // property list's, and at 232 and 240 the signature's.
    QByteArray trailer(512, '\0');
    trailer.replace(0, 4, flaw == Flaw::wrongTrailerMagic ? "kolx" : "koly");
    putAt<quint32>(trailer, 4, 4);
    putAt<quint32>(trailer, 8, 512);
    putAt<quint64>(trailer, 24, 0);
    putAt<quint64>(trailer, 32, 4096);
    putAt<quint64>(trailer, 216, quint64(listOffset));
    putAt<quint64>(trailer, 224, quint64(propertyList.size()));
    // With noSignature the signature offset and length stay zero.
    if (flaw != Flaw::noSignature) {
        putAt<quint64>(trailer, 232,
                       flaw == Flaw::signatureOutsideFile ? quint64(1) << 40
                                                          : quint64(signatureOffset));
        // The length recorded is the blob's final size, so with magicOnlyBlob it is 12.
        putAt<quint64>(trailer, 240, quint64(blob.size()));
    }
    bytes += trailer;
    // Cutting 200 bytes out of the data fork shifts every later part 200 bytes forward, so each
    // offset the trailer records now points 200 bytes past where its part begins.
    if (flaw == Flaw::truncated)
        bytes.remove(100, 200);
    return bytes;
}
} // namespace

QByteArray InstallerFixtures::diskImage(ImageFlaw flaw, SignerProfile profile) {
    const auto& authority = TestCertificates::shared();
    const auto identity = InstallerSigningCertificates::signer(profile);
    // signedByAuthority swaps both the certificate and the key for the test CA's; expiredSigner
    // swaps only the certificate and keeps the profile's key.
    const auto byAuthority = flaw == ImageFlaw::signedByAuthority;
    const auto signer =
        certificateAt(byAuthority ? authority.caCertificatePath
                      : flaw == ImageFlaw::expiredSigner
                          ? InstallerSigningCertificates::shared().expiredSignerCertificatePath
                          : identity.certificatePath);
    const auto key = keyAt(byAuthority ? authority.caKeyPath : identity.keyPath);
    // The lambda borrows signer and key by reference; imageSignedWith calls it before returning,
    // while both are still alive.
    return imageSignedWith(flaw, [&](const QByteArray& directory) {
        return signDetached(directory, signer.get(), key.get());
    });
}

QByteArray InstallerFixtures::diskImageSignedBy(const SigningChain& chain, CmsDigest digest,
                                                bool withIntermediate) {
    const auto signer = certificateAt(chain.signerCertificatePath);
    const auto key = keyAt(chain.signerKeyPath);
    // The intermediate is loaded even when it is left out of the signature.
    const auto intermediate = certificateAt(chain.intermediatePath);
    const QList<X509*> others =
        withIntermediate ? QList<X509*>{intermediate.get()} : QList<X509*>{};
    // Only the CMS digest changes with `digest`; the code directory's page hashes stay SHA-256.
    const auto* md = digest == CmsDigest::md5    ? EVP_md5()
                     : digest == CmsDigest::sha1 ? EVP_sha1()
                                                 : EVP_sha256();
    return imageSignedWith(ImageFlaw::none, [&](const QByteArray& directory) {
        return signDetached(directory, signer.get(), key.get(), others, md);
    });
}

QByteArray InstallerFixtures::diskImageWith(const QByteArray& propertyList) {
    // Signs with the code-signing identity; the given list takes the default list's place, and the
    // trailer records its real offset and size.
    const auto identity = InstallerSigningCertificates::signer(SignerProfile::codeSigning);
    const auto signer = certificateAt(identity.certificatePath);
    const auto key = keyAt(identity.keyPath);
    return imageSignedWith(
        ImageFlaw::none,
        [&](const QByteArray& directory) {
            return signDetached(directory, signer.get(), key.get());
        },
        propertyList);
}

QByteArray InstallerFixtures::diskImageCarrying(const ListedCertificates& listed) {
    const auto identity = InstallerSigningCertificates::signer(SignerProfile::codeSigning);
    const auto signer = certificateAt(identity.certificatePath);
    const auto key = keyAt(identity.keyPath);
    // fillers owns each certificate and others holds raw pointers into it, so fillers must outlive
    // the signDetached call that the lambda makes inside imageSignedWith.
    std::vector<Certificate> fillers;
    QList<X509*> others;
    // Serials start at 1, so a count of 3 gives serials 1, 2 and 3, and a count of 0 lists no
    // fillers; every filler is made with the signer's own key.
    for (int serial = 1; serial <= listed.count; ++serial) {
        fillers.push_back(fillerCertificate(serial, listed.padding, key.get()));
        others.append(fillers.back().get());
    }
    return imageSignedWith(ImageFlaw::none, [&](const QByteArray& directory) {
        return signDetached(directory, signer.get(), key.get(), others, EVP_sha256());
    });
}

QByteArray InstallerFixtures::diskImageCarryingMessage(const QByteArray& message) {
    // The message goes into the signature wrapper unchanged. The code directory is still built and
    // placed, but nothing signs it.
    return imageSignedWith(ImageFlaw::none, [&](const QByteArray&) { return message; });
}
