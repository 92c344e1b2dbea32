/*
 * Decodes the website's snapshot answer into plain structs that keep values as sent, then maps
 * products and news stories into domain models, filtering on the way. decoded reads the account,
 * then every product and every news item in list order, through decodedProduct and decodedNews.
 * The mapped methods do the filtering. An unknown artwork name falls back to generic, an image
 * link must be https, a news link must stay on the website's origin, and unknown formats are
 * dropped.
 */
#include "website/WebsiteSnapshot.h"

#include "website/WebsiteJson.h"

namespace {
using WebsiteJson::string;
using Key = QLatin1StringView;

// Every key goes through WebsiteJson, so a bad item throws out of the loop in decoded and the
// whole snapshot fails, not just this product.
WebsiteSnapshot::Product decodedProduct(const QJsonObject& json) {
    WebsiteSnapshot::Product product;
    product.id = string(json, Key("id"));
    product.name = string(json, Key("name"));
    product.tagline = string(json, Key("tagline"));
    product.description = string(json, Key("description"));
    product.latestVersion = string(json, Key("latest_version"));
    product.downloadMegabytes = WebsiteJson::integer(json, Key("download_megabytes"));
    product.artwork = string(json, Key("artwork"));
    // The only optional member of a product. It stays text so that secureImage can compare its
    // scheme exactly as written.
    product.artworkUrl = WebsiteJson::optionalURLText(json, Key("artwork_url"));
    product.receiptId = string(json, Key("receipt_id"));
    product.downloadAvailable = WebsiteJson::boolean(json, Key("download_available"));
    product.formats = WebsiteJson::strings(json, Key("formats"));
    // Keeps the website's order of release notes. Each note needs both a title and a detail.
    for (const auto& note : WebsiteJson::objects(json, Key("release_notes")))
        product.releaseNotes.append({string(note, Key("title")), string(note, Key("detail"))});
    return product;
}

WebsiteSnapshot::News decodedNews(const QJsonObject& json) {
    WebsiteSnapshot::News news;
    news.id = string(json, Key("id"));
    news.category = string(json, Key("category"));
    news.title = string(json, Key("title"));
    news.subtitle = string(json, Key("subtitle"));
    news.body = WebsiteJson::strings(json, Key("body"));
    news.artwork = string(json, Key("artwork"));
    news.imageUrl = WebsiteJson::optionalURLText(json, Key("image_url"));
    news.url = WebsiteJson::optionalURLText(json, Key("url"));
    return news;
}

// An empty or unrecognised name does not fail decoding; it shows the generic artwork.
XeloPluginArtwork artworkOf(const QString& raw) {
    return fromRawValue<XeloPluginArtwork>(raw).value_or(XeloPluginArtwork::generic);
}

// Only an https image is shown; the scheme is compared as the website wrote it.
std::optional<QUrl> secureImage(const std::optional<QString>& text) {
    if (!text || schemeAsWritten(*text) != u"https")
        return std::nullopt;
    return QUrl(*text);
}

// A link is kept only on the website's own origin, its scheme compared as written.
std::optional<QUrl> ownLink(const std::optional<QString>& text,
                            const XeloWebsiteConfiguration& configuration) {
    // The scheme check on the raw text comes first because QUrl lower-cases the scheme, which
    // would hide a difference in letter case.
    if (!text || schemeAsWritten(*text) != schemeAsWritten(configuration.websiteURLText()))
        return std::nullopt;
    const QUrl url(*text);
    // A link with a user part is refused even when sameOrigin accepts the parsed URL.
    if (!configuration.sameOrigin(url) || hasUserPart(*text))
        return std::nullopt;
    return url;
}
} // namespace

WebsiteSnapshot WebsiteSnapshot::decoded(const QByteArray& body) {
    const auto json = WebsiteJson::object(body);
    // The account is a required nested object, so a snapshot without one fails even when it has
    // products and news.
    const auto account = WebsiteJson::object(json, Key("account"));
    WebsiteSnapshot snapshot;
    snapshot.account = {string(account, Key("name")), string(account, Key("email"))};
    for (const auto& product : WebsiteJson::objects(json, Key("products")))
        snapshot.products.append(decodedProduct(product));
    for (const auto& news : WebsiteJson::objects(json, Key("news")))
        snapshot.news.append(decodedNews(news));
    return snapshot;
}

// The installed version comes from the caller, because the snapshot only knows the latest version.
CorvexaProduct WebsiteSnapshot::Product::mapped(std::optional<QString> installedVersion) const {
    QList<XeloReleaseNote> notes;
    for (const auto& note : releaseNotes)
        notes.append(XeloReleaseNote(note.title, note.detail));
    CorvexaProduct product(id, name, tagline, description, std::move(installedVersion),
                           latestVersion, downloadMegabytes, artworkOf(artwork), notes);
    product.artworkURL = secureImage(artworkUrl);
    product.receiptID = receiptId;
    product.downloadAvailable = downloadAvailable;
    // Cleared first so that the product supports exactly the listed formats that fromRawValue
    // recognises, and no others.
    product.supportedFormats.clear();
    for (const auto& format : formats)
        if (const auto known = fromRawValue<XeloPluginFormat>(format))
            product.supportedFormats.insert(*known);
    return product;
}

XeloNewsArticle WebsiteSnapshot::News::mapped(const XeloWebsiteConfiguration& configuration) const {
    XeloNewsArticle article;
    article.id = id;
    article.category = category;
    article.title = title;
    article.subtitle = subtitle;
    article.body = body;
    article.artwork = artworkOf(artwork);
    article.imageURL = secureImage(imageUrl);
    // A rejected link leaves url empty but keeps the story.
    article.url = ownLink(url, configuration);
    return article;
}
