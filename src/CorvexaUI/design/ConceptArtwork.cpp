/*
 * Draws a cropped region of a packaged concept image, either through paintConceptRegion() or as a
 * widget that has VeskResources prefetch the region's image and paints what image() hands back.
 */
#include "design/ConceptArtwork.h"

#include "design/VeskResources.h"

#include <QPainter>

void paintConceptRegion(QPainter& painter, const QRectF& target, const ConceptArtworkRegion& region,
                        const QImage& image) {
    const QRectF crop = region.rect();
    if (image.isNull() || target.isEmpty() || crop.isEmpty())
        return;
    // Cover scaling: a 200×100 target over a 400×400 crop gives max(0.5, 0.25) = 0.5, so the crop
    // draws 200×200 and 50 points above and below are clipped.
    const double scale = qMax(target.width() / crop.width(), target.height() / crop.height());
    const QSizeF source = region.sourceSize();
    // The whole image is drawn scaled, shifted so the crop's scaled top-left lands where the
    // centred crop belongs.
    const QRectF drawn(
        target.left() + (target.width() - crop.width() * scale) / 2 - crop.x() * scale,
        target.top() + (target.height() - crop.height() * scale) / 2 - crop.y() * scale,
        source.width() * scale, source.height() * scale);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawn, image);
    painter.restore();
}

ConceptArtwork::ConceptArtwork(const Region& region, QWidget* parent)
    : QWidget(parent)
    , m_region(region) {
    VeskResources::shared().prefetch(m_region.imageName());
}

void ConceptArtwork::setRegion(const Region& region) {
    m_region = region;
    VeskResources::shared().prefetch(m_region.imageName());
    update();
}

void ConceptArtwork::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintConceptRegion(painter, rect(), m_region,
                       VeskResources::shared().image(m_region.imageName()));
}
