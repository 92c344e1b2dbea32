#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <openssl/evp.h>

class QFile;

// The digest a xar table names by its style attribute: SHA-1, SHA-256 or SHA-512, in any case.
// None for MD5 (a signature over it would prove little) and anything else.
[[nodiscard]] const EVP_MD* digestNamed(const QString& style);

// The digest of the `length` bytes of `file` at `offset`, read in pieces of at most 128 KiB so
// that a file of any size costs the same memory. Empty when they cannot all be read.
[[nodiscard]] QByteArray digestOfRange(QFile& file, std::uint64_t offset, std::uint64_t length,
                                       const EVP_MD* digest);
