#pragma once

#include "design/VeskButton.h"
#include "store/Models.h"

#include <QList>
#include <QString>

// What the library page, its product cards and the product detail show, computed from plain
// values so that every rule can be checked without a widget.

// What a control does when pressed.
enum class LibraryAction { prepareUpdate, openDetails, openWebsiteAccount };

// The update-all button of the toolbar.
struct UpdateAllModel {
    QString title;
    bool enabled = false;

    bool operator==(const UpdateAllModel&) const = default;
};
[[nodiscard]] UpdateAllModel updateAllModel(int updateCount);

// The placeholder shown instead of an empty grid.
struct LibraryEmptyStateModel {
    QString title;
    QString description;
    QString buttonTitle;
    // Clear search: search to "" then the filter to all; otherwise the website account.
    bool clearsSearch = false;

    bool operator==(const LibraryEmptyStateModel&) const = default;
};
// `ownsProducts`: the unfiltered product list is not empty.
[[nodiscard]] LibraryEmptyStateModel libraryEmptyStateModel(bool ownsProducts);

// One control of a card's action row.
struct ProductCardAction {
    QString title;
    // A text link rather than a button.
    bool isLink = false;
    VeskButtonKind kind = VeskButtonKind::outline;
    LibraryAction action = LibraryAction::openDetails;

    bool operator==(const ProductCardAction&) const = default;
};

struct ProductCardModel {
    enum class Status { updateAvailable, installed, readyToInstall };

    // The card wears the accented look exactly when its product has an update.
    bool accented = false;
    Status status = Status::readyToInstall;
    // "v1.9 → v1.10", "Installed · v1.10" or "Ready to install".
    QString statusText;
    QList<ProductCardAction> actions;

    bool operator==(const ProductCardModel&) const = default;
};
[[nodiscard]] ProductCardModel productCardModel(const CorvexaProduct& product);

// Sizes of a card that follow from its width.
struct ProductCardLayout {
    double artworkWidth = 0;
    // Width over height of the artwork kind's packaged crop, also for a remote picture.
    double artworkAspectRatio = 1;
    double nameSize = 0;
    double nameTracking = 0;

    bool operator==(const ProductCardLayout&) const = default;
};
[[nodiscard]] ProductCardLayout productCardLayout(double cardWidth, XeloPluginArtwork artwork);

// The product content of the detail sheet.
struct ProductDetailModel {
    struct Row {
        QString label;
        QString value;
        bool operator==(const Row&) const = default;
    };
    QList<Row> rows;
    QString actionTitle;
    LibraryAction action = LibraryAction::prepareUpdate;

    bool operator==(const ProductDetailModel&) const = default;
};
[[nodiscard]] ProductDetailModel productDetailModel(const CorvexaProduct& product);

// The release-notes heading: the name, one blank, the latest version.
[[nodiscard]] QString releaseNotesHeading(const CorvexaProduct& product);
