#include "DiskImageCheck.h"

#include "BigEndianReader.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
constexpr qint64 kTrailerSize = 512;
constexpr std::uint64_t kMaximumPropertyListSize = 64 * 1024 * 1024;
// The magic number of an embedded signature super-blob.
constexpr std::uint32_t kEmbeddedSignatureMagic = 0xfade0cc0;

// Trailer field offsets.
constexpr qsizetype kVersion = 4;
constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kDataForkOffset = 24;
constexpr qsizetype kDataForkLength = 32;
constexpr qsizetype kPropertyListOffset = 216;
constexpr qsizetype kPropertyListLength = 224;
constexpr qsizetype kSignatureOffset = 232;
constexpr qsizetype kSignatureLength = 240;

bool isPropertyList(const QByteArray& text) {
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            return xml.name() == u"plist";
    }
    return false;
}

bool readAt(QFile& file, std::uint64_t offset, std::uint64_t length, QByteArray* out) {
    if (!file.seek(qint64(offset)))
        return false;
    *out = file.read(qint64(length));
    return std::uint64_t(out->size()) == length;
}
} // namespace

bool isSignedDiskImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kTrailerSize)
        return false;
    const auto body = std::uint64_t(file.size() - kTrailerSize);
    if (!file.seek(qint64(body)))
        return false;
    const auto trailer = file.read(kTrailerSize);
    const BigEndianReader field(trailer);
    if (trailer.size() != kTrailerSize || !trailer.startsWith("koly") ||
        field.at<std::uint32_t>(kVersion) != 4u ||
        field.at<std::uint32_t>(kHeaderSize) != std::uint32_t(kTrailerSize))
        return false;
    const auto dataOffset = field.at<std::uint64_t>(kDataForkOffset).value_or(0);
    const auto dataLength = field.at<std::uint64_t>(kDataForkLength).value_or(0);
    const auto listOffset = field.at<std::uint64_t>(kPropertyListOffset).value_or(0);
    const auto listLength = field.at<std::uint64_t>(kPropertyListLength).value_or(0);
    const auto signatureOffset = field.at<std::uint64_t>(kSignatureOffset).value_or(0);
    const auto signatureLength = field.at<std::uint64_t>(kSignatureLength).value_or(0);
    if (!rangeWithin(dataOffset, dataLength, body) || listLength == 0 ||
        listLength > kMaximumPropertyListSize || !rangeWithin(listOffset, listLength, body) ||
        signatureLength < 12 || !rangeWithin(signatureOffset, signatureLength, body))
        return false;
    QByteArray propertyList;
    QByteArray signature;
    if (!readAt(file, listOffset, listLength, &propertyList) || !isPropertyList(propertyList) ||
        !readAt(file, signatureOffset, signatureLength, &signature))
        return false;
    // The blob names its own length; it must agree with the trailer.
    const BigEndianReader blob(signature);
    return blob.at<std::uint32_t>(0) == kEmbeddedSignatureMagic &&
           blob.at<std::uint32_t>(4) == std::uint32_t(signatureLength);
}
