#pragma once

#include <QString>

class TrustAnchors;

// Whether `path` is a well-formed UDIF disk image, its property list one isPropertyList()
// accepts, whose embedded code signature, placed right before the trailer, holds a CMS signature
// over its code directory (digested with SHA-1 or SHA-2; the message within the certificate
// bounds of CertificateLimits.h) by a signer that chains to `anchors`, and whose code directory
// hashes everything before the signature (the data fork and the property list among it).
[[nodiscard]] bool isTrustedDiskImage(const QString& path, const TrustAnchors& anchors);
