#include "PackageCheck.h"

#include "BigEndianReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QXmlStreamReader>
#include <optional>

namespace {
constexpr qsizetype kHeaderSize = 28;
constexpr std::uint64_t kMaximumTableSize = 64 * 1024 * 1024;

struct Range {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct TableOfContents {
    std::optional<QString> checksumStyle;
    std::optional<Range> checksum;
    std::optional<Range> signature;
    bool hasCertificate = false;
};

std::optional<std::uint64_t> numberIn(QXmlStreamReader& xml) {
    bool ok = false;
    const auto value = xml.readElementText().trimmed().toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Reads <offset> and <size> of the element the reader stands on, up to its end.
std::optional<Range> rangeIn(QXmlStreamReader& xml, bool* hasCertificate) {
    Range range;
    bool offsetSeen = false;
    bool sizeSeen = false;
    const auto element = xml.name().toString();
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement() && xml.name() == element)
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"offset") {
            const auto value = numberIn(xml);
            offsetSeen = value.has_value();
            range.offset = value.value_or(0);
        } else if (xml.name() == u"size") {
            const auto value = numberIn(xml);
            sizeSeen = value.has_value();
            range.size = value.value_or(0);
        } else if (xml.name() == u"X509Certificate" && hasCertificate) {
            *hasCertificate = *hasCertificate || !xml.readElementText().trimmed().isEmpty();
        }
    }
    if (xml.hasError() || !offsetSeen || !sizeSeen)
        return std::nullopt;
    return range;
}

std::optional<TableOfContents> parseTable(const QByteArray& text) {
    QXmlStreamReader xml(text);
    TableOfContents table;
    int depth = 0;
    bool inToc = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1 && xml.name() != u"xar")
                return std::nullopt;
            if (depth == 2 && xml.name() == u"toc")
                inToc = true;
            if (depth == 3 && inToc && xml.name() == u"checksum") {
                table.checksumStyle =
                    xml.attributes().value(QStringLiteral("style")).toString().toLower();
                table.checksum = rangeIn(xml, nullptr);
                --depth;
            } else if (depth == 3 && inToc && xml.name() == u"signature") {
                table.signature = rangeIn(xml, &table.hasCertificate);
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (depth == 2)
                inToc = false;
            --depth;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return table;
}

std::optional<QCryptographicHash::Algorithm> algorithmFor(std::uint32_t code,
                                                          const QString& style) {
    if (code == 1 && style == u"sha1")
        return QCryptographicHash::Sha1;
    if (code == 2 && style == u"md5")
        return QCryptographicHash::Md5;
    if (code == 3 && style == u"sha256")
        return QCryptographicHash::Sha256;
    if (code == 3 && style == u"sha512")
        return QCryptographicHash::Sha512;
    return std::nullopt;
}

bool checksumHolds(QFile& file, std::uint64_t heapStart, const QByteArray& compressedTable,
                   const TableOfContents& table, std::uint32_t algorithmCode) {
    const auto algorithm = algorithmFor(algorithmCode, table.checksumStyle.value_or(QString()));
    if (!algorithm || !table.checksum)
        return false;
    const auto expected = QCryptographicHash::hash(compressedTable, *algorithm);
    if (table.checksum->size != std::uint64_t(expected.size()) ||
        !rangeWithin(table.checksum->offset, table.checksum->size,
                     std::uint64_t(file.size()) - heapStart))
        return false;
    if (!file.seek(qint64(heapStart + table.checksum->offset)))
        return false;
    return file.read(expected.size()) == expected;
}
} // namespace

bool isSignedPackage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto header = file.read(kHeaderSize);
    const BigEndianReader reader(header);
    if (header.size() < kHeaderSize || !header.startsWith("xar!"))
        return false;
    const auto headerSize = reader.at<std::uint16_t>(4).value_or(0);
    const auto compressedSize = reader.at<std::uint64_t>(8).value_or(0);
    const auto plainSize = reader.at<std::uint64_t>(16).value_or(0);
    const auto algorithmCode = reader.at<std::uint32_t>(24).value_or(0);
    const auto fileSize = std::uint64_t(file.size());
    if (headerSize < kHeaderSize || compressedSize == 0 || plainSize == 0 ||
        plainSize > kMaximumTableSize || !rangeWithin(headerSize, compressedSize, fileSize))
        return false;
    if (!file.seek(headerSize))
        return false;
    const auto compressed = file.read(qint64(compressedSize));
    if (std::uint64_t(compressed.size()) != compressedSize)
        return false;
    // qUncompress wants the plain size in front of the zlib stream.
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(quint32(plainSize), framed.data());
    const auto text = qUncompress(framed + compressed);
    if (std::uint64_t(text.size()) != plainSize)
        return false;
    const auto table = parseTable(text);
    const auto heapStart = headerSize + compressedSize;
    if (!table || !table->signature || !table->hasCertificate || table->signature->size == 0 ||
        !rangeWithin(table->signature->offset, table->signature->size, fileSize - heapStart))
        return false;
    return checksumHolds(file, heapStart, compressed, *table, algorithmCode);
}
