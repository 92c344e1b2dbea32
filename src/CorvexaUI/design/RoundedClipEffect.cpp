/*
 * Renders the source to a premultiplied image and keeps only the pixels inside a rounded rectangle
 * over the effect's bounds, by filling that shape in DestinationIn mode. It optionally strokes a
 * border over the result, then draws the image back at the source offset.
 */
#include "design/RoundedClipEffect.h"

#include "design/VeskShapes.h"

#include <QPainter>

RoundedClipEffect::RoundedClipEffect(double radius, std::optional<QColor> border,
                                     double borderWidth, QObject* parent)
    : QGraphicsEffect(parent)
    , m_radius(radius)
    , m_border(border)
    , m_borderWidth(borderWidth) {}

void RoundedClipEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    if (source.isNull())
        return;
    // Painter clipping has hard edges; masking the rendered picture keeps the corners smooth.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF bounds = boundingRectFor(sourceBoundingRect(Qt::LogicalCoordinates));
    {
        QPainter mask(&image);
        mask.setRenderHint(QPainter::Antialiasing);
        // The image's origin lies at `offset` in logical coordinates, so the mask painter shifts
        // back to draw the bounds in that space.
        mask.translate(-offset);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.fillPath(VeskShapes::roundedRect(bounds, m_radius), Qt::black);
        if (m_border) {
            mask.setCompositionMode(QPainter::CompositionMode_SourceOver);
            VeskShapes::strokeRoundedRectInside(mask, bounds, m_radius, *m_border, m_borderWidth);
        }
    }
    painter->drawImage(offset, image);
}
