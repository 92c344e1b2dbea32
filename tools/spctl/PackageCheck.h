#pragma once

#include <QString>

class TrustAnchors;

// Whether `path` is a well-formed version 1 xar package whose table of contents is signed by a
// signer `anchors` trust (TableSignature.h) and whose heap holds exactly the data the table
// declares, each file's archived data matching its checksum (HeapCheck.h).
[[nodiscard]] bool isTrustedPackage(const QString& path, const TrustAnchors& anchors);
