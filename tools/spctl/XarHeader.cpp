#include "XarHeader.h"

#include "BigEndianReader.h"
#include "TableInflater.h"

namespace {
constexpr qsizetype kShortestHeader = 28;
constexpr std::uint16_t kKnownVersion = 1;
} // namespace

std::optional<XarHeader> XarHeader::read(QFile& file) {
    if (!file.seek(0))
        return std::nullopt;
    const auto bytes = file.read(kShortestHeader);
    const BigEndianReader field(bytes);
    if (bytes.size() < kShortestHeader || !bytes.startsWith("xar!") ||
        field.at<std::uint16_t>(6) != kKnownVersion)
        return std::nullopt;
    const XarHeader header{
        field.at<std::uint16_t>(4).value_or(0), field.at<std::uint64_t>(8).value_or(0),
        field.at<std::uint64_t>(16).value_or(0), field.at<std::uint32_t>(24).value_or(0)};
    if (header.headerSize < kShortestHeader || header.compressedSize == 0 ||
        header.plainSize == 0 || header.plainSize > kMaximumTableSize ||
        header.compressedSize > longestTableStream(header.plainSize) ||
        !rangeWithin(header.headerSize, header.compressedSize, std::uint64_t(file.size())))
        return std::nullopt;
    return header;
}
