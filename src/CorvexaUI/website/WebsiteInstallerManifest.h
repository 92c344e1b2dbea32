#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

struct CorvexaProduct;
class XeloWebsiteConfiguration;

// The website's description of the installer published for a product's latest version.
struct WebsiteInstallerManifest {
    QString productId;
    QString version;
    QString filename;
    qint64 bytes = 0;
    QString sha256;
    QUrl downloadUrl;
    QString receiptId;

    // The largest installer the program accepts: 10 GiB.
    static constexpr qint64 kMaximumBytes = 10'737'418'240;

    // Reads the manifest answer (snake-case keys, all seven required, others ignored).
    // Throws DecodingError for anything else; the error never quotes the body.
    [[nodiscard]] static WebsiteInstallerManifest decode(const QByteArray& json);

    // Proves the manifest names this product's latest version, a sane size and digest, a file on
    // the website's own origin (XeloWebsiteError integrity) and a package or disk image
    // (XeloWebsiteError installerType), in that order.
    void validate(const CorvexaProduct& product,
                  const XeloWebsiteConfiguration& configuration) const;

    // The lower-cased extension of `filename` ("pkg", "dmg", or whatever else it ends in).
    [[nodiscard]] QString fileExtension() const;

    bool operator==(const WebsiteInstallerManifest&) const = default;
};
