/*
 * Parses a code directory blob and checks a file's pages against it. parse reads the big-endian
 * header fields through BigEndianReader, refuses any blob whose fields are missing or disagree,
 * and keeps only the code limit, the page size, the digest and the code hash slots sliced out of
 * the blob. matches then rehashes the file page by page with digestOfRange and compares the
 * leading hashSize bytes of each digest with the next slot in order.
 */
#include "CodeDirectory.h"

#include "BigEndianReader.h"
#include "FileDigest.h"

#include <QFile>
#include <algorithm>

namespace {
constexpr std::uint32_t kEarliestVersion = 0x20001;
constexpr std::uint32_t kScatterVersion = 0x20100;
constexpr std::uint32_t kLargeLimitVersion = 0x20300;
constexpr int kLargestPageShift = 30;

// Field offsets.
constexpr qsizetype kLength = 4;
constexpr qsizetype kVersion = 8;
constexpr qsizetype kHashOffset = 16;
constexpr qsizetype kSpecialSlots = 24;
constexpr qsizetype kCodeSlots = 28;
constexpr qsizetype kCodeLimit = 32;
constexpr qsizetype kHashSize = 36;
constexpr qsizetype kHashType = 37;
constexpr qsizetype kPageShift = 39;
constexpr qsizetype kScatterOffset = 44;
constexpr qsizetype kCodeLimit64 = 56;

struct HashType {
    const EVP_MD* digest;
    int size; // the slot keeps the digest's first `size` bytes
};

// Codes 1 to 4 each map to a digest and to how many of its leading bytes a slot keeps, so code 3
// stores only 20 of SHA-256's 32 bytes; any other code, including the 0 that parse passes for a
// missing byte, yields none.
std::optional<HashType> hashTypeFor(std::uint8_t code) {
    switch (code) {
    case 1:
        return HashType{EVP_sha1(), 20};
    case 2:
        return HashType{EVP_sha256(), 32};
    case 3:
        return HashType{EVP_sha256(), 20};
    case 4:
        return HashType{EVP_sha384(), 48};
    default:
        return std::nullopt;
    }
}

// Before version 0x20300 only the 32-bit limit exists. From then on a zero 64-bit limit falls back
// to the 32-bit one, and otherwise a non-zero 32-bit limit must equal it: small 4096 with large
// 4096 gives 4096, while small 4096 with large 8192 gives none.
std::optional<std::uint64_t> codeLimitOf(const BigEndianReader& field, std::uint32_t version) {
    const auto small = field.at<std::uint32_t>(kCodeLimit);
    if (!small)
        return std::nullopt;
    if (version < kLargeLimitVersion)
        return *small;
    const auto large = field.at<std::uint64_t>(kCodeLimit64);
    if (!large)
        return std::nullopt;
    // Where both are given they must agree.
    if (*large == 0)
        return *small;
    if (*small != 0 && *small != *large)
        return std::nullopt;
    return *large;
}

} // namespace

std::optional<CodeDirectory> CodeDirectory::parse(const QByteArray& blob) {
    const BigEndianReader field(blob);
    // A blob too short to hold the version reads as 0, which the earliest-version test below
    // refuses.
    const auto version = field.at<std::uint32_t>(kVersion).value_or(0);
    const auto hashOffset = field.at<std::uint32_t>(kHashOffset);
    const auto specialSlots = field.at<std::uint32_t>(kSpecialSlots);
    const auto codeSlots = field.at<std::uint32_t>(kCodeSlots);
    const auto hashSize = field.at<std::uint8_t>(kHashSize);
    const auto type = hashTypeFor(field.at<std::uint8_t>(kHashType).value_or(0));
    const auto pageShift = field.at<std::uint8_t>(kPageShift);
    const auto codeLimit = codeLimitOf(field, version);
    // The length field must equal the whole blob size, so a truncated or padded blob is refused;
    // comparing a missing optional with a value is false.
    if (field.at<std::uint32_t>(kLength) != std::uint32_t(blob.size()) ||
        version < kEarliestVersion || !hashOffset || !specialSlots || !codeSlots || !type ||
        hashSize != type->size || !pageShift || *pageShift > kLargestPageShift || !codeLimit ||
        *codeLimit == 0)
        return std::nullopt;
    // Scattered code is not something a disk image has.
    if (version >= kScatterVersion && field.at<std::uint32_t>(kScatterOffset).value_or(1) != 0)
        return std::nullopt;
    // Page shift 0 means a single page through the code limit; shift 12 gives 4096-byte pages, so
    // a code limit of 10000 needs (10000 + 4095) / 4096 = 3 code slots.
    const std::uint64_t pageSize = *pageShift == 0 ? 0 : std::uint64_t(1) << *pageShift;
    const std::uint64_t pages = pageSize == 0 ? 1 : (*codeLimit + pageSize - 1) / pageSize;
    const auto slotBytes = std::uint64_t(*codeSlots) * std::uint64_t(type->size);
    // Special slots lie just before hashOffset, one hash each, so their bytes may not reach before
    // the blob's start. The code slots must lie wholly within the blob; all products are taken in
    // 64 bits.
    if (*codeSlots != pages ||
        std::uint64_t(*specialSlots) * std::uint64_t(type->size) > *hashOffset ||
        !rangeWithin(*hashOffset, slotBytes, std::uint64_t(blob.size())))
        return std::nullopt;
    return CodeDirectory{*codeLimit, pageSize, type->digest, type->size,
                         blob.mid(*hashOffset, qsizetype(slotBytes))};
}

bool CodeDirectory::matches(QFile& file) const {
    if (std::uint64_t(file.size()) < codeLimit)
        return false;
    const auto page = pageSize == 0 ? codeLimit : pageSize;
    qsizetype slot = 0;
    // Each pass hashes one page, the last one possibly shorter: with 4096-byte pages and a limit
    // of 10000 the ranges are 0 to 4096, 4096 to 8192 and 8192 to 10000.
    for (std::uint64_t start = 0; start < codeLimit; start += page, slot += hashSize) {
        const auto hash = digestOfRange(file, start, std::min(page, codeLimit - start), digest);
        if (hash.size() < hashSize || hash.left(hashSize) != codeHashes.mid(slot, hashSize))
            return false;
    }
    // Every slot must have been consumed, which parse's page count check guarantees once all pages
    // matched.
    return slot == codeHashes.size();
}
