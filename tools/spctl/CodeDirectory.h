#pragma once

#include <QByteArray>
#include <cstdint>
#include <openssl/evp.h>
#include <optional>

class QFile;

// The code hashes of a code directory: the first `codeLimit` bytes of the signed file, cut
// into pages, each hashed into its slot. Special slots (Info.plist, requirements, ...) are not
// read.
struct CodeDirectory {
    std::uint64_t codeLimit = 0;
    std::uint64_t pageSize = 0; // 0: one page through codeLimit
    const EVP_MD* digest = nullptr;
    int hashSize = 0;
    QByteArray codeHashes; // one slot per page, in file order

    // None unless `blob` is a code directory (version 0x20001 or later, no scatter list) whose
    // hash slots lie within it, with a known hash type of its own size and one code slot per
    // page up to a non-zero code limit.
    [[nodiscard]] static std::optional<CodeDirectory> parse(const QByteArray& blob);

    // Whether every page of `file`'s first codeLimit bytes hashes to its slot.
    [[nodiscard]] bool matches(QFile& file) const;
};
