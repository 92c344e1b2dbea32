#pragma once

#include "store/Models.h"
#include "website/XeloWebsiteConfiguration.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// The "snapshot" answer as the website sends it.
struct WebsiteSnapshot {
    struct Account {
        QString name;
        QString email;
    };

    struct Note {
        QString title;
        QString detail;
    };

    struct Product {
        QString id;
        QString name;
        QString tagline;
        QString description;
        QString latestVersion;
        qint64 downloadMegabytes = 0;
        QString artwork;
        std::optional<QString> artworkUrl;
        QString receiptId;
        bool downloadAvailable = false;
        QStringList formats;
        QList<Note> releaseNotes;

        // The domain product; links other than https and unknown formats are dropped.
        [[nodiscard]] CorvexaProduct mapped(std::optional<QString> installedVersion) const;
    };

    struct News {
        QString id;
        QString category;
        QString title;
        QString subtitle;
        QStringList body;
        QString artwork;
        std::optional<QString> imageUrl;
        std::optional<QString> url;

        // The domain story; a link off the website's own origin is dropped.
        [[nodiscard]] XeloNewsArticle mapped(const XeloWebsiteConfiguration& configuration) const;
    };

    // URL members keep the text as written, because their scheme is compared case-sensitively.
    Account account;
    QList<Product> products;
    QList<News> news;

    // Throws DecodingError for a missing required key, a mistyped value or an unparsable URL.
    [[nodiscard]] static WebsiteSnapshot decoded(const QByteArray& body);
};
