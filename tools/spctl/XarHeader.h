#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <optional>

// The fixed header of a xar archive: where the compressed table of contents lies, the size it
// inflates to, and how its checksum is made. The heap follows the table.
struct XarHeader {
    std::uint64_t headerSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t plainSize = 0;
    std::uint32_t checksumCode = 0;
    // The checksum the header declares, in lower case as the table's checksum style names it:
    // "none", "sha1" or "md5" for codes 0 to 2; for code 3, the name the header gives, or
    // "sha256" when it gives none; "sha512" for code 4.
    QString checksumName;

    [[nodiscard]] std::uint64_t heapStart() const { return headerSize + compressedSize; }

    // None unless `file` begins with a version 1 header whose table lies within the file and
    // declares 1 to kMaximumTableSize bytes, compressed into no more than zlib's bound for them,
    // and whose bytes after its 28 fixed ones are nothing but the checksum name code 3 gives.
    [[nodiscard]] static std::optional<XarHeader> read(QFile& file);
};
