#pragma once

#include <QString>

// Whether `path` is a well-formed xar package whose table of contents carries a signature
// (with its certificate chain and a heap range) and whose table-of-contents checksum holds.
// The signature's cryptography and certificate trust are not judged.
[[nodiscard]] bool isSignedPackage(const QString& path);
