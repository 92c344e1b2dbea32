/*
 * Turns the store's product lists, update count and search text into the texts and choices the
 * overview shows. make() fills the two metric titles from the full list and the count, and picks
 * the featured product from the filtered list only. It always fills the empty state too, so the
 * page can show it without asking again. Each helper is static and works on plain values.
 */
#include "pages/overview/OverviewModel.h"

#include <algorithm>

OverviewModel OverviewModel::make(const QList<CorvexaProduct>& products,
                                  const QList<CorvexaProduct>& filtered, int updateCount,
                                  const QString& search) {
    OverviewModel model;
    model.productsMetric = productsMetricTitle(products.size());
    model.updatesMetric = updatesMetricTitle(updateCount);
    if (const auto product = featuredProduct(filtered))
        model.featured = featuredModel(*product);
    model.emptyState = emptyStateFor(search);
    return model;
}

std::optional<CorvexaProduct>
OverviewModel::featuredProduct(const QList<CorvexaProduct>& filtered) {
    // An update wins over list order: filtered [A, B] with only B updatable features B, and [A, B]
    // with neither updatable features A.
    const auto withUpdate = std::find_if(filtered.cbegin(), filtered.cend(),
                                         [](const CorvexaProduct& p) { return p.hasUpdate(); });
    if (withUpdate != filtered.cend())
        return *withUpdate;
    if (filtered.isEmpty())
        return std::nullopt;
    return filtered.first();
}

QString OverviewModel::productsMetricTitle(qsizetype count) {
    const QString number = QString::number(count);
    // Singular only for exactly one; zero reads "0 Products".
    return count == 1 ? tr("%1 Product").arg(number) : tr("%1 Products").arg(number);
}

QString OverviewModel::updatesMetricTitle(int updateCount) {
    // Zero has its own wording instead of "0 Updates ready".
    if (updateCount == 0)
        return tr("All up to date");
    const QString number = QString::number(updateCount);
    return updateCount == 1 ? tr("%1 Update ready").arg(number)
                            : tr("%1 Updates ready").arg(number);
}

OverviewModel::Featured OverviewModel::featuredModel(const CorvexaProduct& product) {
    // The four empty members are filled below; the braces follow the member order of Featured.
    Featured featured{product, versionLine(product), productAction(product), {}, {}, {}, {}};
    featured.releaseHeading =
        product.hasUpdate() ? tr("Ready for an upgrade") : tr("Your latest release");
    featured.releaseTitle = tr("%1 %2").arg(product.name, product.latestVersion);
    // std::min keeps first() within the list, since it needs a count no larger than the size: five
    // notes give three rows, one note gives one.
    for (const XeloReleaseNote& note :
         product.releaseNotes.first(std::min(kReleaseRows, product.releaseNotes.size())))
        featured.releaseRows << note.title;
    featured.formatsLine = formatsLine(product.supportedFormats);
    return featured;
}

QString OverviewModel::versionLine(const CorvexaProduct& product) {
    if (!product.installedVersion)
        return tr("Available %1").arg(product.latestVersion);
    // Two blanks either side of the dot, as drawn.
    return tr("Installed %1  \u00B7  Latest %2")
        .arg(*product.installedVersion, product.latestVersion);
}

std::optional<OverviewModel::ProductAction>
OverviewModel::productAction(const CorvexaProduct& product) {
    // Not installed gives Install, and any update gives Update now whatever the install state; the
    // button is enabled only when a download is available.
    if (product.isInstalled() && !product.hasUpdate())
        return std::nullopt;
    return ProductAction{product.hasUpdate() ? tr("Update now") : tr("Install"),
                         product.downloadAvailable};
}

QString OverviewModel::formatsLine(const XeloPluginFormats& formats) {
    QStringList names;
    for (const XeloPluginFormat format : formats)
        names << rawValue(format);
    // Plain character order: "AAX" < "Audio Units" < "VST3".
    std::sort(names.begin(), names.end());
    return names.join(QStringLiteral(" \u00B7 "));
}

OverviewModel::EmptyState OverviewModel::emptyStateFor(const QString& search) {
    if (search.isEmpty())
        return {tr("Your studio starts here"),
                tr("Your purchases will appear after they\u2019re linked to this account."),
                tr("Open my account"), EmptyAction::openAccount};
    return {tr("No products found"), tr("Try another product name."), tr("Clear search"),
            EmptyAction::clearSearch};
}
