/*
 * Turns products and counts into the plain values the library's widgets show: the toolbar's
 * update-all button, the empty placeholder, a card's status and actions, a card's sizes, and the
 * detail sheet's rows and action. Each function returns a fresh value built from its arguments,
 * with user-facing texts translated under the "ProductLibrary" context.
 */
#include "pages/library/LibraryModels.h"

#include "design/ConceptArtworkRegion.h"
#include "design/VeskTypography.h"
#include "pages/library/LibraryStyle.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Free functions have no QObject::tr, so this gives every text here one translation context.
QString tr(const char* text) {
    return QCoreApplication::translate("ProductLibrary", text);
}

QString versioned(const QString& version) {
    return QStringLiteral("v") + version;
}

} // namespace

UpdateAllModel updateAllModel(int updateCount) {
    // Zero and negative counts both disable the button; a count of 3 gives "Update all · 3",
    // enabled.
    if (updateCount <= 0)
        return {tr("All up to date"), false};
    return {tr("Update all · %1").arg(updateCount), true};
}

LibraryEmptyStateModel libraryEmptyStateModel(bool ownsProducts) {
    // Owning products means a filter emptied the list, so the button clears the search; with
    // nothing owned, it leads to the account instead.
    if (ownsProducts)
        return {tr("No products found"), tr("Try another search or choose All products."),
                tr("Clear search"), true};
    return {tr("Your studio starts here"),
            tr("Your purchases will appear after they’re linked to this account."),
            tr("Open my account"), false};
}

ProductCardModel productCardModel(const CorvexaProduct& product) {
    ProductCardModel model;
    model.accented = product.hasUpdate();
    // This branch dereferences installedVersion, so it relies on hasUpdate() being true only when
    // a version is installed.
    if (product.hasUpdate()) {
        model.status = ProductCardModel::Status::updateAvailable;
        // Installed 1.9 and latest 1.10 give "v1.9 → v1.10".
        model.statusText = versioned(*product.installedVersion) + QStringLiteral(" → ") +
                           versioned(product.latestVersion);
        model.actions = {
            {tr("Update"), false, VeskButtonKind::primary, LibraryAction::prepareUpdate},
            {tr("Details"), true, VeskButtonKind::quiet, LibraryAction::openDetails},
        };
    } else if (product.isInstalled()) {
        model.status = ProductCardModel::Status::installed;
        // The translated prefix already ends in "v", so versioned() is not used here.
        model.statusText = tr("Installed · v") + *product.installedVersion;
        model.actions = {
            {tr("Open details"), false, VeskButtonKind::outline, LibraryAction::openDetails}};
    } else {
        model.status = ProductCardModel::Status::readyToInstall;
        model.statusText = tr("Ready to install");
        // Without a download, an uninstalled product's only action sends the user to the website
        // account.
        if (product.downloadAvailable)
            model.actions = {
                {tr("Install"), false, VeskButtonKind::outline, LibraryAction::prepareUpdate}};
        else
            model.actions = {{tr("View account"), false, VeskButtonKind::outline,
                              LibraryAction::openWebsiteAccount}};
    }
    return model;
}

ProductCardLayout productCardLayout(double cardWidth, XeloPluginArtwork artwork) {
    using namespace ProductCardStyle;
    const QRectF crop = ConceptArtworkRegion::product(artwork).rect();
    // At or above wideFrom the card switches to the wide name size, and the tracking follows that
    // size by the shared rule.
    const bool wide = cardWidth >= wideFrom;
    const double nameSize = wide ? wideNameSize : regularNameSize;
    // The artwork takes a share of the card's width but never less than minimumArtworkWidth; its
    // ratio is the crop's width over its height.
    return {std::max(cardWidth * artworkShare, minimumArtworkWidth), crop.width() / crop.height(),
            nameSize, veskTracking(nameSize)};
}

ProductDetailModel productDetailModel(const CorvexaProduct& product) {
    ProductDetailModel model;
    // The rows' labels and values are shown verbatim, not as localizable texts.
    model.rows = {
        {QStringLiteral("Installed"), product.installedVersion
                                          ? versioned(*product.installedVersion)
                                          : QStringLiteral("Ready to install")},
        {QStringLiteral("Latest version"), versioned(product.latestVersion)},
        {QStringLiteral("Download"),
         QString::number(product.downloadMegabytes) + QStringLiteral(" MB · macOS")},
    };
    // A missing download outranks every other state; the other branches keep the default
    // prepareUpdate action and change only the title.
    if (!product.downloadAvailable) {
        model.actionTitle = tr("Open website account");
        model.action = LibraryAction::openWebsiteAccount;
    } else if (product.hasUpdate()) {
        model.actionTitle = tr("Update product");
    } else if (product.isInstalled()) {
        model.actionTitle = tr("Reinstall");
    } else {
        model.actionTitle = tr("Install product");
    }
    return model;
}

QString releaseNotesHeading(const CorvexaProduct& product) {
    // The version is used raw, without the "v" prefix: a name followed by " 1.10".
    return product.name + QStringLiteral(" ") + product.latestVersion;
}
