#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The directory named after the first "--render-previews" (argument 0 included in the scan),
// or none when the flag is absent or last: then the application starts normally.
[[nodiscard]] std::optional<QString> previewDirectory(const QStringList& arguments);
