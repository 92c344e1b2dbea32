/*
 * Maps each region kind and product artwork to an image name, a crop rectangle from ConceptImages
 * and that image's nominal size. rect() and imageName() must agree: wherever usesProductImage() is
 * true, the crop is a product rectangle, so a change to one switch needs the matching change in
 * the other. The static factories are the only way to make a region, since the constructor is
 * private.
 */
#include "design/ConceptArtworkRegion.h"

#include "design/ArtworkStyle.h"

namespace {

// Generic artwork, and any value outside the enumerators, falls through to the generic crop at the
// image's top-left corner.
QRect productRect(XeloPluginArtwork artwork) {
    switch (artwork) {
    case XeloPluginArtwork::magnatrel:
        return ConceptImages::productMagnatrel;
    case XeloPluginArtwork::qx12:
        return ConceptImages::productQx12;
    case XeloPluginArtwork::glowmere:
        return ConceptImages::productGlowmere;
    case XeloPluginArtwork::bramblekit:
        return ConceptImages::productBramblekit;
    case XeloPluginArtwork::generic:
        break;
    }
    return ConceptImages::generic;
}

QRect welcomeRect(XeloPluginArtwork artwork) {
    switch (artwork) {
    case XeloPluginArtwork::magnatrel:
        return ConceptImages::welcomeMagnatrel;
    case XeloPluginArtwork::qx12:
        return ConceptImages::welcomeQx12;
    case XeloPluginArtwork::glowmere:
        return ConceptImages::welcomeGlowmere;
    case XeloPluginArtwork::bramblekit:
        // Bramblekit has no welcome crop of its own and takes its product crop, which is why
        // usesProductImage() sends it to the product image.
        return ConceptImages::productBramblekit;
    case XeloPluginArtwork::generic:
        break;
    }
    return ConceptImages::generic;
}

} // namespace

ConceptArtworkRegion ConceptArtworkRegion::product(XeloPluginArtwork artwork) {
    return {Kind::product, artwork};
}

ConceptArtworkRegion ConceptArtworkRegion::welcome(XeloPluginArtwork artwork) {
    return {Kind::welcome, artwork};
}

ConceptArtworkRegion ConceptArtworkRegion::installation(XeloPluginArtwork artwork) {
    return {Kind::installation, artwork};
}

ConceptArtworkRegion ConceptArtworkRegion::studio() {
    // The studio regions carry generic artwork, which only artwork() reports; rect() ignores it
    // for them.
    return {Kind::studio, XeloPluginArtwork::generic};
}

ConceptArtworkRegion ConceptArtworkRegion::meter() {
    return {Kind::meter, XeloPluginArtwork::generic};
}

ConceptArtworkRegion ConceptArtworkRegion::drums() {
    return {Kind::drums, XeloPluginArtwork::generic};
}

QRectF ConceptArtworkRegion::rect() const {
    switch (m_kind) {
    case Kind::product:
        return productRect(m_artwork);
    case Kind::welcome:
        return welcomeRect(m_artwork);
    case Kind::installation:
        // Only magnatrel has an installation crop in the update image; every other artwork reuses
        // its product crop.
        return m_artwork == XeloPluginArtwork::magnatrel ? ConceptImages::installationMagnatrel
                                                         : productRect(m_artwork);
    case Kind::studio:
        return ConceptImages::studioScene;
    case Kind::meter:
        return ConceptImages::meter;
    case Kind::drums:
        return ConceptImages::drums;
    }
    // Reached only for a Kind value outside the enumerators.
    return ConceptImages::generic;
}

// Every installation kind but magnatrel, and the bramblekit welcome, borrow the product crop.
bool ConceptArtworkRegion::usesProductImage() const {
    switch (m_kind) {
    case Kind::product:
        return true;
    case Kind::welcome:
        return m_artwork == XeloPluginArtwork::bramblekit;
    case Kind::installation:
        return m_artwork != XeloPluginArtwork::magnatrel;
    default:
        return false;
    }
}

QString ConceptArtworkRegion::imageName() const {
    if (usesProductImage())
        return QLatin1String(ConceptImages::product);
    switch (m_kind) {
    case Kind::welcome:
        return QLatin1String(ConceptImages::welcome);
    case Kind::installation:
        return QLatin1String(ConceptImages::update);
    default:
        return QLatin1String(ConceptImages::studio);
    }
}

QSizeF ConceptArtworkRegion::sourceSize() const {
    // Compares by name, so the product image gets 1586×992 and the welcome, update and studio
    // images 1585×992.
    return imageName() == QLatin1String(ConceptImages::product) ? ConceptImages::productSize
                                                                : ConceptImages::otherSize;
}
