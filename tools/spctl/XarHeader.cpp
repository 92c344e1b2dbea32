#include "XarHeader.h"

#include "BigEndianReader.h"
#include "TableInflater.h"

#include <algorithm>

namespace {
constexpr qsizetype kShortestHeader = 28;
constexpr std::uint16_t kKnownVersion = 1;
constexpr std::uint32_t kNamedChecksumCode = 3;
constexpr std::uint32_t kLastChecksumCode = 4;
// Code 3 follows the fixed fields with the checksum's name, NUL-terminated and NUL-padded to a
// multiple of 4 bytes or to a 36-byte field: 64 bytes in all at most.
constexpr qsizetype kLongestHeader = 64;

// The checksum named after the fixed fields: none unless `named` holds a name, its NUL and
// nothing but NULs after it.
std::optional<QString> checksumNamed(const QByteArray& named) {
    const auto nul = named.indexOf('\0');
    if (nul <= 0 || !std::all_of(named.cbegin() + nul, named.cend(), [](char c) { return c == 0; }))
        return std::nullopt;
    return QString::fromLatin1(named.first(nul)).toLower();
}

// What the header's checksum code and the bytes after its fixed fields declare: codes 0 to 2
// and 4 have nothing there; code 3 a name, or nothing. The platform's own newer writer gives no
// name and numbers SHA-256 as 3 and SHA-512 as 4.
std::optional<QString> declaredChecksum(std::uint32_t code, const QByteArray& named) {
    static const QString kUnnamed[] = {QStringLiteral("none"), QStringLiteral("sha1"),
                                       QStringLiteral("md5"), QStringLiteral("sha256"),
                                       QStringLiteral("sha512")};
    if (code > kLastChecksumCode)
        return std::nullopt;
    if (named.isEmpty())
        return kUnnamed[code];
    if (code != kNamedChecksumCode || named.size() % 4 != 0)
        return std::nullopt;
    return checksumNamed(named);
}
} // namespace

std::optional<XarHeader> XarHeader::read(QFile& file) {
    if (!file.seek(0))
        return std::nullopt;
    const auto bytes = file.read(kLongestHeader);
    const BigEndianReader field(bytes);
    if (bytes.size() < kShortestHeader || !bytes.startsWith("xar!") ||
        field.at<std::uint16_t>(6) != kKnownVersion)
        return std::nullopt;
    XarHeader header{field.at<std::uint16_t>(4).value_or(0),
                     field.at<std::uint64_t>(8).value_or(0),
                     field.at<std::uint64_t>(16).value_or(0),
                     field.at<std::uint32_t>(24).value_or(0),
                     {}};
    if (header.headerSize < kShortestHeader || header.headerSize > std::uint64_t(bytes.size()) ||
        header.compressedSize == 0 || header.plainSize == 0 ||
        header.plainSize > kMaximumTableSize ||
        header.compressedSize > longestTableStream(header.plainSize) ||
        !rangeWithin(header.headerSize, header.compressedSize, std::uint64_t(file.size())))
        return std::nullopt;
    const auto named =
        bytes.sliced(kShortestHeader, qsizetype(header.headerSize) - kShortestHeader);
    auto checksum = declaredChecksum(header.checksumCode, named);
    if (!checksum)
        return std::nullopt;
    header.checksumName = std::move(*checksum);
    return header;
}
