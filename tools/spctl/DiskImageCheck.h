#pragma once

#include <QString>

// Whether `path` is a well-formed UDIF disk image (a "koly" trailer whose data fork and
// property list lie inside the file) that carries an embedded code-signature blob.
// The signature's cryptography and certificate trust are not judged.
[[nodiscard]] bool isSignedDiskImage(const QString& path);
