/*
 * Turns the website's installer manifest JSON into a WebsiteInstallerManifest and checks it
 * against a product and the website configuration. decode() parses the body and fills every field
 * through the local readers, whose DecodingErrors never include the body. validate() runs its
 * integrity checks in a fixed order, so the first rule that fails decides which error is thrown.
 */
#include "website/WebsiteInstallerManifest.h"

#include "core/DescribedError.h"
#include "store/Models.h"
#include "website/XeloWebsiteConfiguration.h"
#include "website/XeloWebsiteError.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace {
DecodingError missingData() {
    return DecodingError(QStringLiteral("The data couldn\u2019t be read because it is missing."));
}

DecodingError wrongFormat() {
    return DecodingError(QStringLiteral(
        "The data couldn\u2019t be read because it isn\u2019t in the correct format."));
}

// Absent and null both count as missing here, so a null value never reaches a type check.
QJsonValue required(const QJsonObject& object, const QString& key) {
    const auto value = object.value(key);
    if (value.isUndefined() || value.isNull())
        throw missingData();
    return value;
}

QString stringValue(const QJsonObject& object, const QString& key) {
    const auto value = required(object, key);
    if (!value.isString())
        throw wrongFormat();
    return value.toString();
}

// A JSON number that is a whole signed 64-bit value; fractions and overflow do not decode.
qint64 integerValue(const QJsonObject& object, const QString& key) {
    const auto value = required(object, key);
    if (!value.isDouble())
        throw wrongFormat();
    const auto variant = value.toVariant();
    // Integers that JSON holds exactly come back as LongLong and keep all 64 bits; only other
    // numbers take the double path below.
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    // Rejects fractions and anything at or beyond 9.2e18, which keeps the cast inside qint64's
    // range: 1.5 fails because trunc gives 1, and 1e19 fails on size.
    if (std::trunc(number) != number || std::abs(number) >= 9.2e18)
        throw wrongFormat();
    return static_cast<qint64>(number);
}

QUrl urlValue(const QJsonObject& object, const QString& key) {
    const auto text = stringValue(object, key);
    const QUrl url(text, QUrl::StrictMode);
    // Empty text is rejected on its own, besides the strict parse.
    if (text.isEmpty() || !url.isValid())
        throw wrongFormat();
    return url;
}

void requireIntegrity(bool holds) {
    if (!holds)
        throw XeloWebsiteError(XeloWebsiteError::Case::integrity);
}
} // namespace

WebsiteInstallerManifest WebsiteInstallerManifest::decode(const QByteArray& json) {
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw wrongFormat();
    const auto object = document.object();
    WebsiteInstallerManifest manifest;
    manifest.productId = stringValue(object, QStringLiteral("product_id"));
    manifest.version = stringValue(object, QStringLiteral("version"));
    manifest.filename = stringValue(object, QStringLiteral("filename"));
    manifest.bytes = integerValue(object, QStringLiteral("bytes"));
    manifest.sha256 = stringValue(object, QStringLiteral("sha256"));
    manifest.downloadUrl = urlValue(object, QStringLiteral("download_url"));
    manifest.receiptId = stringValue(object, QStringLiteral("receipt_id"));
    return manifest;
}

void WebsiteInstallerManifest::validate(const CorvexaProduct& product,
                                        const XeloWebsiteConfiguration& configuration) const {
    // Static, so the pattern is compiled once; anchored and lower-case only, so 63 digits or an
    // upper-case "A" fail.
    static const QRegularExpression lowerHexDigest(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-f0-9]{64}")));
    requireIntegrity(productId == product.id);
    requireIntegrity(version == product.latestVersion);
    // A size of 0 fails, as does anything over 10 GiB.
    requireIntegrity(bytes >= 1 && bytes <= kMaximumBytes);
    requireIntegrity(lowerHexDigest.match(sha256).hasMatch());
    requireIntegrity(configuration.sameOrigin(downloadUrl));
    const auto extension = fileExtension();
    // Compared after lower-casing, so "Setup.DMG" passes; this is the only check that throws
    // installerType instead of integrity.
    if (extension != u"pkg" && extension != u"dmg")
        throw XeloWebsiteError(XeloWebsiteError::Case::installerType);
}

QString WebsiteInstallerManifest::fileExtension() const {
    // Only the last component counts: "Setup.PKG" is a package, "pkg" alone has no extension.
    const auto name = filename.section(u'/', -1);
    const auto dot = name.lastIndexOf(u'.');
    // -1 means no dot and 0 means a leading dot, so "pkg" and ".pkg" give an empty extension,
    // while "a.tar.gz" gives "gz".
    if (dot <= 0)
        return {};
    return name.mid(dot + 1).toLower();
}
