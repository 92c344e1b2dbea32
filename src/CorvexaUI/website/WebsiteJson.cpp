/*
 * Typed readers that pull one value of a known JSON type out of an object and turn every absence
 * or type mismatch into a DecodingError from throwMissing() or throwMalformed(). Each reader first
 * goes through required() and then checks the type. The list readers build on array() and reject
 * the whole list at the first element of the wrong type. The URL readers check the text with
 * parses() but hand back the original text.
 */
#include "website/WebsiteJson.h"

#include "core/DescribedError.h"

#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace WebsiteJson {
namespace {
// Only an absent key is missing; a null value passes here and then fails each reader's type check
// as malformed, unlike in optionalURLText.
QJsonValue required(const QJsonObject& object, QLatin1StringView key) {
    const auto value = object.value(key);
    if (value.isUndefined())
        throwMissing();
    return value;
}

bool parses(const QString& text) {
    // Empty text is refused explicitly; any other text must parse in QUrl strict mode.
    return !text.isEmpty() && QUrl(text, QUrl::StrictMode).isValid();
}
} // namespace

void throwMissing() {
    throw DecodingError(QStringLiteral("The data couldn\u2019t be read because it is missing."));
}

void throwMalformed() {
    throw DecodingError(QStringLiteral(
        "The data couldn\u2019t be read because it isn\u2019t in the correct format."));
}

QJsonObject object(const QByteArray& body) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(body, &error);
    // A well-formed array or scalar document is malformed too, not only a parse error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throwMalformed();
    return document.object();
}

QString string(const QJsonObject& object, QLatin1StringView key) {
    const auto value = required(object, key);
    if (!value.isString())
        throwMalformed();
    return value.toString();
}

qint64 integer(const QJsonObject& object, QLatin1StringView key) {
    const auto value = required(object, key);
    if (!value.isDouble())
        throwMalformed();
    // Integers keep their exact 64-bit value; a number with a fraction is no integer.
    const auto variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const auto real = value.toDouble();
    // 2.5 fails because trunc gives 2, and 1e19 fails the bound, which keeps the cast inside
    // qint64's range.
    if (std::trunc(real) != real || std::abs(real) >= 9.2e18)
        throwMalformed();
    return static_cast<qint64>(real);
}

double number(const QJsonObject& object, QLatin1StringView key) {
    const auto value = required(object, key);
    if (!value.isDouble())
        throwMalformed();
    // Any JSON number passes, fractions and large values included.
    return value.toDouble();
}

bool boolean(const QJsonObject& object, QLatin1StringView key) {
    const auto value = required(object, key);
    if (!value.isBool())
        throwMalformed();
    return value.toBool();
}

QJsonObject object(const QJsonObject& object, QLatin1StringView key) {
    const auto value = required(object, key);
    if (!value.isObject())
        throwMalformed();
    return value.toObject();
}

QJsonArray array(const QJsonObject& object, QLatin1StringView key) {
    const auto value = required(object, key);
    if (!value.isArray())
        throwMalformed();
    return value.toArray();
}

QStringList strings(const QJsonObject& object, QLatin1StringView key) {
    QStringList result;
    // An empty array yields an empty list; one non-string element fails the whole call.
    for (const auto& element : array(object, key)) {
        if (!element.isString())
            throwMalformed();
        result << element.toString();
    }
    return result;
}

QList<QJsonObject> objects(const QJsonObject& object, QLatin1StringView key) {
    QList<QJsonObject> result;
    for (const auto& element : array(object, key)) {
        if (!element.isObject())
            throwMalformed();
        result << element.toObject();
    }
    return result;
}

std::optional<QString> optionalURLText(const QJsonObject& object, QLatin1StringView key) {
    const auto value = object.value(key);
    // Here null is treated like an absent key, while a present non-string or unparsable text is
    // malformed.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString() || !parses(value.toString()))
        throwMalformed();
    return value.toString();
}

QString urlText(const QJsonObject& object, QLatin1StringView key) {
    auto text = string(object, key);
    if (!parses(text))
        throwMalformed();
    return text;
}

} // namespace WebsiteJson
