#pragma once

#include "website/XeloWebsiteConfiguration.h"

#include <QStringList>
#include <QUrl>

// Addresses on the website, built from path segments. Each segment is percent-encoded as one
// segment ("/" inside it stays data); an empty, "." or ".." segment throws XeloWebsiteError
// server("The website sent a product id that cannot be used."), so text from the website (a
// product id) can never climb out of its place in the path.
namespace WebsiteAddress {

// The website URL with `segments` appended to its path (its own path stays in front).
[[nodiscard]] QUrl page(const XeloWebsiteConfiguration& configuration, const QStringList& segments);
// The REST address: the website URL, "wp-json/quandrel-corvexa/v1", then `segments`.
[[nodiscard]] QUrl rest(const XeloWebsiteConfiguration& configuration, const QStringList& segments);
// One path segment, percent-encoded; throws for an empty, "." or ".." segment.
[[nodiscard]] QString segment(const QString& text);

} // namespace WebsiteAddress
