#pragma once

#include <QByteArray>

// Tiny synthetic installers for the assessment tool: xar packages and UDIF disk images, signed
// with the test installer signer (TestCertificates.h) or carrying one flaw each. They have the
// shape of the real formats and nothing else.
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
        inflationBomb, // declares 1 MiB, inflates to 256 MiB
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

    [[nodiscard]] static QByteArray package(PackageFlaw flaw = PackageFlaw::none);
    [[nodiscard]] static QByteArray diskImage(ImageFlaw flaw = ImageFlaw::none);
};
