#include "TableOfContents.h"

#include <QXmlStreamReader>

namespace {
std::optional<std::uint64_t> numberIn(QXmlStreamReader& xml) {
    bool ok = false;
    const auto value = xml.readElementText().trimmed().toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Base64 with line breaks, as tables of contents carry it; none for any other character.
std::optional<QByteArray> certificateIn(QXmlStreamReader& xml) {
    auto text = xml.readElementText().toLatin1();
    text.replace('\n', "").replace('\r', "").replace(' ', "").replace('\t', "");
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}

// Reads the element the reader stands on to its end: its <offset> and <size>, and the
// certificates when `certificates` is given.
std::optional<TableOfContents::Range> rangeIn(QXmlStreamReader& xml,
                                              QList<QByteArray>* certificates) {
    std::optional<std::uint64_t> offset;
    std::optional<std::uint64_t> size;
    const auto element = xml.name().toString();
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement() && xml.name() == element)
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"offset") {
            offset = numberIn(xml);
            if (!offset)
                return std::nullopt;
        } else if (xml.name() == u"size") {
            size = numberIn(xml);
            if (!size)
                return std::nullopt;
        } else if (xml.name() == u"X509Certificate" && certificates) {
            const auto certificate = certificateIn(xml);
            if (!certificate)
                return std::nullopt;
            certificates->append(*certificate);
        }
    }
    if (xml.hasError() || !offset || !size)
        return std::nullopt;
    return TableOfContents::Range{*offset, *size};
}
} // namespace

std::optional<TableOfContents> TableOfContents::parse(const QByteArray& text) {
    QXmlStreamReader xml(text);
    TableOfContents table;
    bool checksumSeen = false;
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
                if (checksumSeen)
                    return std::nullopt;
                table.checksumStyle =
                    xml.attributes().value(QStringLiteral("style")).toString().toLower();
                const auto range = rangeIn(xml, nullptr);
                if (!range)
                    return std::nullopt;
                table.checksum = *range;
                checksumSeen = true;
                --depth;
            } else if (depth == 3 && inToc && xml.name() == u"signature") {
                if (table.signature)
                    return std::nullopt;
                table.signatureStyle = xml.attributes().value(QStringLiteral("style")).toString();
                table.signature = rangeIn(xml, &table.certificates);
                if (!table.signature)
                    return std::nullopt;
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (depth == 2)
                inToc = false;
            --depth;
        }
    }
    if (xml.hasError() || !checksumSeen)
        return std::nullopt;
    return table;
}
