#pragma once

#include <QString>

class TrustAnchors;

// Whether `path` is a well-formed xar package whose table-of-contents checksum holds, whose
// "RSA" signature over that checksum verifies with the key of the first certificate in the
// table, and whose certificates chain to `anchors`.
[[nodiscard]] bool isTrustedPackage(const QString& path, const TrustAnchors& anchors);
