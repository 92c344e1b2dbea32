/*
 * Splits a code signing super blob into its code directory and its CMS signature. parse checks the
 * super blob's magic, length and index, walks every index entry, and lets blobAt bounds-check and
 * match the magic of the blob each known entry points at, skipping entries of other types. The
 * result copies the whole code directory blob and the CMS message without its 8-byte wrapper
 * header.
 */
#include "EmbeddedSignature.h"

#include "BigEndianReader.h"

namespace {
constexpr std::uint32_t kSuperBlobMagic = 0xfade0cc0;
constexpr std::uint32_t kCodeDirectoryMagic = 0xfade0c02;
constexpr std::uint32_t kCmsWrapperMagic = 0xfade0b01;
constexpr std::uint32_t kCodeDirectorySlot = 0;
constexpr std::uint32_t kCmsSlot = 0x10000;
constexpr qsizetype kBlobHeaderSize = 8;
constexpr qsizetype kIndexEntrySize = 8;

// The blob at `offset` (magic and length first), when it has `magic` and lies within `bytes`.
std::optional<QByteArrayView> blobAt(const QByteArray& bytes, std::uint32_t offset,
                                     std::uint32_t magic) {
    const BigEndianReader reader(bytes);
    // Widening the offset to qsizetype keeps offset + 4 from wrapping.
    const auto length = reader.at<std::uint32_t>(qsizetype(offset) + 4);
    // The length must cover at least the magic and the length field, and rangeWithin in 64 bits
    // keeps offset + length from wrapping: offset 100 with length 50 in a 120-byte super blob is
    // refused.
    if (reader.at<std::uint32_t>(offset) != magic || !length || *length < kBlobHeaderSize ||
        !rangeWithin(offset, *length, std::uint64_t(bytes.size())))
        return std::nullopt;
    return QByteArrayView(bytes).sliced(offset, *length);
}
} // namespace

std::optional<EmbeddedSignature> EmbeddedSignature::parse(const QByteArray& superBlob,
                                                          qsizetype mostCmsBytes) {
    const BigEndianReader reader(superBlob);
    // The index begins at byte 12, right after the count, and its count times 8 bytes, computed in
    // 64 bits, must fit in the blob.
    const auto count = reader.at<std::uint32_t>(8);
    if (reader.at<std::uint32_t>(0) != kSuperBlobMagic ||
        reader.at<std::uint32_t>(4) != std::uint32_t(superBlob.size()) || !count ||
        !rangeWithin(12, std::uint64_t(*count) * kIndexEntrySize, std::uint64_t(superBlob.size())))
        return std::nullopt;
    std::optional<QByteArrayView> codeDirectory;
    std::optional<QByteArrayView> cms;
    for (std::uint32_t entry = 0; entry < *count; ++entry) {
        const auto at = 12 + qsizetype(entry) * kIndexEntrySize;
        // The index check above keeps every entry within the blob, so value_or(0) does not come
        // into play here.
        const auto type = reader.at<std::uint32_t>(at).value_or(0);
        const auto offset = reader.at<std::uint32_t>(at + 4).value_or(0);
        // Each slot once: a second code directory or signature would leave the choice open.
        if (type == kCodeDirectorySlot) {
            if (codeDirectory || !(codeDirectory = blobAt(superBlob, offset, kCodeDirectoryMagic)))
                return std::nullopt;
        } else if (type == kCmsSlot) {
            if (cms || !(cms = blobAt(superBlob, offset, kCmsWrapperMagic)))
                return std::nullopt;
        }
    }
    // A wrapper holding only its header carries no message, and mostCmsBytes bounds the message
    // bytes alone, not the header.
    if (!codeDirectory || !cms || cms->size() == kBlobHeaderSize ||
        cms->size() - kBlobHeaderSize > mostCmsBytes)
        return std::nullopt;
    return EmbeddedSignature{codeDirectory->toByteArray(),
                             cms->sliced(kBlobHeaderSize).toByteArray()};
}
