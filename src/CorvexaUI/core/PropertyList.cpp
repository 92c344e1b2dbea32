/*
 * Parses an XML property list by recursive descent over a QXmlStreamReader: containers call
 * readValue for each child, and readValue dispatches on the element name. Any unknown element, bad
 * number, XML error or over-deep nesting turns the whole result into none.
 */
#include "core/PropertyList.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace {
// Arrays and dictionaries nest at most this deep: each level is a frame of recursion, and no
// property list we read comes near it.
constexpr int kDeepestNesting = 64;

// Every read leaves the reader on the end element of the value it read. `depth` counts the
// containers the value sits in.
std::optional<QVariant> readValue(QXmlStreamReader& reader, int depth);

std::optional<QVariant> readDictionary(QXmlStreamReader& reader, int depth) {
    QVariantMap map;
    // The loop ends when the reader reaches the closing dict tag, or on an error that the hasError
    // check below catches.
    while (reader.readNextStartElement()) {
        if (reader.name() != u"key")
            return std::nullopt;
        const auto key = reader.readElementText();
        // The value must follow its key; a trailing key with no value is rejected.
        if (!reader.readNextStartElement())
            return std::nullopt;
        auto value = readValue(reader, depth + 1);
        if (!value)
            return std::nullopt;
        // A repeated key keeps the value that comes last.
        map.insert(key, *value);
    }
    return reader.hasError() ? std::nullopt : std::optional<QVariant>(map);
}

std::optional<QVariant> readArray(QXmlStreamReader& reader, int depth) {
    QVariantList list;
    while (reader.readNextStartElement()) {
        auto value = readValue(reader, depth + 1);
        if (!value)
            return std::nullopt;
        list.append(*value);
    }
    return reader.hasError() ? std::nullopt : std::optional<QVariant>(list);
}

std::optional<QVariant> readValue(QXmlStreamReader& reader, int depth) {
    const auto name = reader.name().toString();
    const bool container = name == u"dict" || name == u"array";
    // The top-level value has depth 0, so a container at depth 64 fails; for example, 65 arrays
    // nested inside one another are rejected.
    if (container && depth >= kDeepestNesting)
        return std::nullopt;
    if (name == u"dict")
        return readDictionary(reader, depth);
    if (name == u"array")
        return readArray(reader, depth);
    // Booleans are empty elements, so they are skipped rather than read for text.
    if (name == u"true" || name == u"false") {
        reader.skipCurrentElement();
        return QVariant(name == u"true");
    }
    // readElementText flags an error when a scalar holds child elements, so the hasError check
    // rejects it.
    const auto text = reader.readElementText();
    if (reader.hasError())
        return std::nullopt;
    bool ok = true;
    QVariant value;
    if (name == u"string")
        value = text;
    else if (name == u"integer")
        value = text.trimmed().toLongLong(&ok);
    else if (name == u"real")
        value = text.trimmed().toDouble(&ok);
    else if (name == u"date")
        value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    else if (name == u"data")
        value = QByteArray::fromBase64(text.simplified().remove(u' ').toLatin1());
    else
        return std::nullopt;
    return ok ? std::optional<QVariant>(value) : std::nullopt;
}
} // namespace

std::optional<QVariant> parsePropertyList(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    // The root element must be plist, and its first child is the value.
    if (!reader.readNextStartElement() || reader.name() != u"plist")
        return std::nullopt;
    if (!reader.readNextStartElement())
        return std::nullopt;
    auto value = readValue(reader, 0);
    if (!value)
        return std::nullopt;
    // This skips to the closing plist tag, passing over anything after the first value.
    reader.skipCurrentElement();
    // Reading to the end makes malformed XML after the value show up as an error.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return std::nullopt;
    return value;
}
