#pragma once

#include "store/Models.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Everything the overview decides, worked out from plain values: the metric titles, which
// product is featured and how its card and release summary read, or the empty state instead.
struct OverviewModel {
    Q_DECLARE_TR_FUNCTIONS(OverviewModel)

public:
    // The install or update button of the featured product.
    struct ProductAction {
        QString label;
        bool enabled = false;

        bool operator==(const ProductAction&) const = default;
    };

    struct Featured {
        CorvexaProduct product;
        QString versionLine;
        // None when the product is installed and up to date.
        std::optional<ProductAction> action;
        QString releaseHeading;
        // The product's name and its latest version.
        QString releaseTitle;
        // Titles of the first three release notes.
        QStringList releaseRows;
        QString formatsLine;
    };

    enum class EmptyAction { openAccount, clearSearch };

    struct EmptyState {
        QString heading;
        QString text;
        QString button;
        EmptyAction action = EmptyAction::openAccount;
    };

    QString productsMetric;
    QString updatesMetric;
    // None shows the empty state.
    std::optional<Featured> featured;
    EmptyState emptyState;

    // `filtered` is the store's filtered list; `products` every owned product.
    [[nodiscard]] static OverviewModel make(const QList<CorvexaProduct>& products,
                                            const QList<CorvexaProduct>& filtered, int updateCount,
                                            const QString& search);

    // The first filtered product with an update, else the first filtered product.
    [[nodiscard]] static std::optional<CorvexaProduct>
    featuredProduct(const QList<CorvexaProduct>& filtered);
    [[nodiscard]] static QString productsMetricTitle(qsizetype count);
    [[nodiscard]] static QString updatesMetricTitle(int updateCount);
    [[nodiscard]] static Featured featuredModel(const CorvexaProduct& product);
    [[nodiscard]] static QString versionLine(const CorvexaProduct& product);
    [[nodiscard]] static std::optional<ProductAction> productAction(const CorvexaProduct& product);
    // Display texts of the formats in plain character order, joined by " · ".
    [[nodiscard]] static QString formatsLine(const XeloPluginFormats& formats);
    // Chosen by whether the search text is empty, nothing else.
    [[nodiscard]] static EmptyState emptyStateFor(const QString& search);

    static constexpr qsizetype kReleaseRows = 3;
};
