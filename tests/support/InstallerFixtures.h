#pragma once

#include <QByteArray>

// Tiny synthetic installers for the assessment tool: xar packages and UDIF disk images, signed
// or carrying one flaw each. They have the shape of the real formats and nothing else.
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
    };
    enum class ImageFlaw {
        none,
        noSignature,
        wrongBlobMagic,
        signatureOutsideFile,
        wrongTrailerMagic,
        noPropertyList,
        truncated,
    };

    [[nodiscard]] static QByteArray package(PackageFlaw flaw = PackageFlaw::none);
    [[nodiscard]] static QByteArray diskImage(ImageFlaw flaw = ImageFlaw::none);
};
