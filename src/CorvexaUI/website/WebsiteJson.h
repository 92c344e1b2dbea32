#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

// Strict readers for the website's JSON answers. Every failure is a DecodingError whose text
// never repeats the answer (it may hold a token).
namespace WebsiteJson {

// The body as a JSON object; anything else fails.
[[nodiscard]] QJsonObject object(const QByteArray& body);

[[nodiscard]] QString string(const QJsonObject& object, QLatin1StringView key);
[[nodiscard]] qint64 integer(const QJsonObject& object, QLatin1StringView key);
[[nodiscard]] double number(const QJsonObject& object, QLatin1StringView key);
[[nodiscard]] bool boolean(const QJsonObject& object, QLatin1StringView key);
[[nodiscard]] QJsonObject object(const QJsonObject& object, QLatin1StringView key);
[[nodiscard]] QJsonArray array(const QJsonObject& object, QLatin1StringView key);
// Each element must be a string.
[[nodiscard]] QStringList strings(const QJsonObject& object, QLatin1StringView key);
// Each element must be an object.
[[nodiscard]] QList<QJsonObject> objects(const QJsonObject& object, QLatin1StringView key);
// A URL text that must parse, kept as written (QUrl would lower-case its scheme); absent or
// null gives none.
[[nodiscard]] std::optional<QString> optionalURLText(const QJsonObject& object,
                                                     QLatin1StringView key);
// A URL text that must parse, kept as written.
[[nodiscard]] QString urlText(const QJsonObject& object, QLatin1StringView key);

// Throws the decoding error for a value that is missing.
[[noreturn]] void throwMissing();
// Throws the decoding error for a value of the wrong type or form.
[[noreturn]] void throwMalformed();

} // namespace WebsiteJson
