#pragma once

#include <QFile>

class TrustAnchors;
struct TableOfContents;
struct XarHeader;

// Whether the table's checksum (SHA-1, SHA-256 or SHA-512, as both the header and the table
// name it) holds for the compressed table, and an "RSA" signature over that checksum verifies
// with the key of the table's first certificate, a signer the anchors trust.
[[nodiscard]] bool tableIsSigned(QFile& file, const XarHeader& header, const TableOfContents& table,
                                 const TrustAnchors& anchors);
