#pragma once

#include "store/Models.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

// One region of a packaged concept image: which image and which crop rectangle in it.
class ConceptArtworkRegion {
public:
    enum class Kind { product, welcome, installation, studio, meter, drums };

    [[nodiscard]] static ConceptArtworkRegion product(XeloPluginArtwork artwork);
    [[nodiscard]] static ConceptArtworkRegion welcome(XeloPluginArtwork artwork);
    [[nodiscard]] static ConceptArtworkRegion installation(XeloPluginArtwork artwork);
    [[nodiscard]] static ConceptArtworkRegion studio();
    [[nodiscard]] static ConceptArtworkRegion meter();
    [[nodiscard]] static ConceptArtworkRegion drums();

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The product kind; generic for the three studio regions.
    [[nodiscard]] XeloPluginArtwork artwork() const { return m_artwork; }

    // The crop rectangle, in the image's pixels; its width over its height is the aspect
    // ratio pages give a product picture.
    [[nodiscard]] QRectF rect() const;
    [[nodiscard]] QString imageName() const;
    // The image's nominal size, in the same units as rect().
    [[nodiscard]] QSizeF sourceSize() const;

    bool operator==(const ConceptArtworkRegion&) const = default;

private:
    ConceptArtworkRegion(Kind kind, XeloPluginArtwork artwork)
        : m_kind(kind)
        , m_artwork(artwork) {}

    [[nodiscard]] bool usesProductImage() const;

    Kind m_kind;
    XeloPluginArtwork m_artwork;
};
