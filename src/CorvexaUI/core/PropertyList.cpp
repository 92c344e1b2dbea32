#include "core/PropertyList.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace {
// Every read leaves the reader on the end element of the value it read.
std::optional<QVariant> readValue(QXmlStreamReader& reader);

std::optional<QVariant> readDictionary(QXmlStreamReader& reader) {
    QVariantMap map;
    while (reader.readNextStartElement()) {
        if (reader.name() != u"key")
            return std::nullopt;
        const auto key = reader.readElementText();
        if (!reader.readNextStartElement())
            return std::nullopt;
        auto value = readValue(reader);
        if (!value)
            return std::nullopt;
        map.insert(key, *value);
    }
    return reader.hasError() ? std::nullopt : std::optional<QVariant>(map);
}

std::optional<QVariant> readArray(QXmlStreamReader& reader) {
    QVariantList list;
    while (reader.readNextStartElement()) {
        auto value = readValue(reader);
        if (!value)
            return std::nullopt;
        list.append(*value);
    }
    return reader.hasError() ? std::nullopt : std::optional<QVariant>(list);
}

std::optional<QVariant> readValue(QXmlStreamReader& reader) {
    const auto name = reader.name().toString();
    if (name == u"dict")
        return readDictionary(reader);
    if (name == u"array")
        return readArray(reader);
    if (name == u"true" || name == u"false") {
        reader.skipCurrentElement();
        return QVariant(name == u"true");
    }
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
    if (!reader.readNextStartElement() || reader.name() != u"plist")
        return std::nullopt;
    if (!reader.readNextStartElement())
        return std::nullopt;
    auto value = readValue(reader);
    if (!value)
        return std::nullopt;
    reader.skipCurrentElement();
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return std::nullopt;
    return value;
}
