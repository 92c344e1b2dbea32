#pragma once

#include <QPainterPath>
#include <QRectF>

class QBrush;
class QPainter;

// Shapes shared by the painted components.
namespace VeskShapes {

[[nodiscard]] QPainterPath roundedRect(const QRectF& rect, double radius);
[[nodiscard]] QPainterPath capsule(const QRectF& rect);
[[nodiscard]] QPainterPath circle(const QRectF& rect);

// Strokes the outline inside the shape's own bounds: the rectangle is inset by half the line
// width first, so the stroke never grows the shape.
void strokeRoundedRectInside(QPainter& painter, const QRectF& rect, double radius,
                             const QBrush& brush, double lineWidth);
// A rounded panel: the fill, then its border stroked inside it.
void paintRoundedPanel(QPainter& painter, const QRectF& rect, double radius, const QBrush& fill,
                       const QBrush& border, double lineWidth);
void strokeCircleInside(QPainter& painter, const QRectF& rect, const QBrush& brush,
                        double lineWidth);

} // namespace VeskShapes
