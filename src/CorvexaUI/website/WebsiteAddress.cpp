/*
 * Builds website URLs by appending path segments, each percent-encoded on its own, to the
 * configured site path; rest() prefixes the REST namespace segments.
 */
#include "website/WebsiteAddress.h"

#include "website/XeloWebsiteError.h"

namespace WebsiteAddress {

QString segment(const QString& text) {
    if (text.isEmpty() || text == u"." || text == u"..")
        throw XeloWebsiteError::server(
            QStringLiteral("The website sent a product id that cannot be used."));
    // The slash is encoded as well, so "a/b" becomes "a%2Fb" and stays one segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl page(const XeloWebsiteConfiguration& configuration, const QStringList& segments) {
    auto url = configuration.websiteURL();
    auto path = url.path(QUrl::FullyEncoded);
    if (path.endsWith(u'/'))
        path.chop(1);
    for (const auto& part : segments)
        path += u'/' + segment(part);
    // The path is already fully encoded, so it is set without being encoded again.
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

QUrl rest(const XeloWebsiteConfiguration& configuration, const QStringList& segments) {
    return page(configuration,
                QStringList{QStringLiteral("wp-json"), QStringLiteral("quandrel-corvexa"),
                            QStringLiteral("v1")} +
                    segments);
}

} // namespace WebsiteAddress
