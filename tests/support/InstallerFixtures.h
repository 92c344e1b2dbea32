#pragma once

#include "TestCertificates.h"

#include <QByteArray>

// Tiny synthetic installers for the assessment tool: xar packages and UDIF disk images, signed
// with a test installer signer (TestCertificates.h) or carrying one flaw each. They have the
// shape of the real formats and nothing else, but for realFormatPackage(), whose table of
// contents is laid out as the platform's own tools write it.
class InstallerFixtures {
public:
    enum class PackageFlaw {
        none,
        noSignature,
        noCertificate,
        wrongChecksum,
        signatureOutsideHeap,
        corruptTable,
        wrongMagic,
        truncated,
        forgedCertificate, // "NOT-A-CERTIFICATE" and 256 zero bytes as the signature
        zeroSignature,     // the real certificate, 256 zero bytes as the signature
        signatureOfAnotherTable,
        expiredSigner,
        tableShorterThanDeclared,
        tableLongerThanDeclared,
        inflationBomb,   // declares 1 MiB, inflates to 256 MiB
        unknownVersion,  // the header names version 257
        payloadReplaced, // a script of the same length in place of the payload
        bytesAppended,   // after the last data the table declares
        payloadTruncated,
        dataOutsideFile, // the payload's data offset points far past the end
        md5ArchivedChecksum,
        noArchivedChecksum,
        largeTable,  // 60 MiB of file entries in the signed table
        longTextRun, // 60 MiB of spaces in the signed table
    };
    enum class ImageFlaw {
        none,
        noSignature,
        wrongBlobMagic,
        signatureOutsideFile,
        wrongTrailerMagic,
        noPropertyList,
        truncated,
        magicOnlyBlob, // the signature blob is its header alone
        forgedSignature,
        alteredImage,         // a data-fork byte changed after signing
        alteredCodeDirectory, // image and hashes changed together, the signature left
        codeLimitShort,       // signed hashes that stop a byte before the signature
        expiredSigner,
        signedByAuthority, // the test CA itself, whose key usage allows no signatures
    };

    enum class CmsDigest { sha256, sha1, md5 };

    // Text a table holds besides its own: `inToc` right after <toc>, then `repeated` `repeats`
    // times, then `afterRepeats`; and `afterRoot` after </xar>.
    struct TableMarkup {
        QByteArray inToc;
        QByteArray repeated;
        qsizetype repeats = 0;
        QByteArray afterRepeats;
        QByteArray afterRoot;
    };
    // How the header declares the table's checksum, and the checksum style the table names.
    struct TableChecksum {
        quint32 code = 1;
        QByteArray afterFields; // the header's bytes after its 28 fixed ones
        QByteArray style = "sha1";
    };

    // Certificates a signature lists after the signer's: `count` fillers of about `padding`
    // bytes each (FixtureSigning::fillerCertificate), all distinct, or in a package's table one
    // of them `count` times.
    struct ListedCertificates {
        qsizetype count = 0;
        qsizetype padding = 0;
        bool distinct = true;
    };

    [[nodiscard]] static QByteArray package(PackageFlaw flaw = PackageFlaw::none,
                                            SignerProfile signer = SignerProfile::codeSigning);
    // A signed package otherwise as package() makes it.
    [[nodiscard]] static QByteArray packageWith(const TableMarkup& markup,
                                                const TableChecksum& checksum);
    [[nodiscard]] static QByteArray packageWith(const TableMarkup& markup);
    [[nodiscard]] static QByteArray packageListing(const ListedCertificates& listed);
    // A signed package whose one payload, `payload`, is the data of `references` files.
    [[nodiscard]] static QByteArray packageReading(const QByteArray& payload, qsizetype references);
    // Signed by a leaf under an intermediate CA under the test CA, all three listed; a CMS
    // x-signature beside the RSA one; files nested in a directory, one with two names; zlib
    // data whose archived length is not its size; children in another order.
    [[nodiscard]] static QByteArray realFormatPackage(PackageFlaw flaw = PackageFlaw::none);
    [[nodiscard]] static QByteArray diskImage(ImageFlaw flaw = ImageFlaw::none,
                                              SignerProfile signer = SignerProfile::codeSigning);
    // A signed disk image otherwise as diskImage() makes it.
    [[nodiscard]] static QByteArray diskImageWith(const QByteArray& propertyList);
    [[nodiscard]] static QByteArray diskImageCarrying(const ListedCertificates& listed);
    // A disk image whose signature holds `message` where the CMS signature goes, as it is.
    [[nodiscard]] static QByteArray diskImageCarryingMessage(const QByteArray& message);

    // Signed by the chain's signer, its intermediate listed beside it unless `withIntermediate`
    // is false.
    [[nodiscard]] static QByteArray packageSignedBy(const SigningChain& chain,
                                                    bool withIntermediate = true);
    [[nodiscard]] static QByteArray diskImageSignedBy(const SigningChain& chain,
                                                      CmsDigest digest = CmsDigest::sha256,
                                                      bool withIntermediate = true);
};
