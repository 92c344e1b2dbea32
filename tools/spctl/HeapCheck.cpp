/*
 * Checks that a package's heap is what its table of contents declares. Every declared range must
 * lie inside the heap, and together the ranges must reach its end. Only then is every archived
 * data range hashed against its checksum. The cheap range test runs before any payload byte is
 * read.
 */
#include "HeapCheck.h"

#include "BigEndianReader.h"
#include "FileDigest.h"
#include "TableOfContents.h"

#include <algorithm>

namespace {
// Bytes past the last declared range would travel with the package unsigned.
bool rangesFillTheHeap(const QList<TableOfContents::Range>& ranges, std::uint64_t heapSize) {
    // Only the furthest end any range reaches is compared. For example, ranges {0, 20} and {20,
    // 30} in a 50-byte heap end at 50.
    std::uint64_t end = 0;
    for (const auto& range : ranges) {
        if (!rangeWithin(range.offset, range.size, heapSize))
            return false;
        end = std::max(end, range.offset + range.size);
    }
    return end == heapSize;
}

bool archivedDataHolds(QFile& file, std::uint64_t heapStart,
                       const TableOfContents::ArchivedData& data) {
    const auto* digest = digestNamed(data.checksumStyle);
    // An unknown or MD5 style gives no digest. A checksum whose length differs from the digest's,
    // for example anything but 20 bytes for SHA-1, fails before any hashing.
    if (!digest || data.checksum.size() != EVP_MD_get_size(digest))
        return false;
    // Range offsets count from the heap's start, not the file's.
    return digestOfRange(file, heapStart + data.range.offset, data.range.size, digest) ==
           data.checksum;
}
} // namespace

bool heapIsCovered(QFile& file, std::uint64_t heapStart, const TableOfContents& table) {
    const auto fileSize = std::uint64_t(file.size());
    // heapStart is compared with the file size first, so that fileSize - heapStart cannot wrap
    // below zero.
    if (heapStart > fileSize || !rangesFillTheHeap(table.heapRanges(), fileSize - heapStart))
        return false;
    // Hashing comes last: it reads every byte of the payload.
    return std::all_of(table.archivedData.cbegin(), table.archivedData.cend(),
                       [&](const auto& data) { return archivedDataHolds(file, heapStart, data); });
}
