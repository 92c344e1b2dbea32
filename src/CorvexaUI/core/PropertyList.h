#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

// Reads an XML property list. Values map to QVariant: string → QString, integer → qint64,
// real → double, true/false → bool, date → QDateTime, data → QByteArray, array → QVariantList,
// dict → QVariantMap. None for anything that is not a well-formed property list.
[[nodiscard]] std::optional<QVariant> parsePropertyList(const QByteArray& xml);
