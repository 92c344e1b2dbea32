/*
 * Builds rounded, capsule and circular paths, and strokes outlines so that the line stays within
 * the given rectangle. The inside-stroke helpers inset the rectangle by half the line width and
 * shrink the radius by the same amount, so the outer edge of the stroke follows the unstroked
 * shape. paintRoundedPanel fills and then strokes using the same rect and radius.
 */
#include "design/VeskShapes.h"

#include <QPainter>

namespace VeskShapes {

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    // The radius is clamped to half the shorter side: a 40 by 20 rect with radius 15 uses 10,
    // which is a capsule.
    const double fitting = qMin(radius, qMin(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, fitting, fitting);
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    return roundedRect(rect, qMin(rect.width(), rect.height()) / 2);
}

QPainterPath circle(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

namespace {

QPen insidePen(const QBrush& brush, double lineWidth) {
    QPen pen(brush, lineWidth);
    // Miter joins keep the corners of a zero-radius stroke square instead of Qt's default bevel.
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QRectF insetByHalf(const QRectF& rect, double lineWidth) {
    const double half = lineWidth / 2;
    return rect.adjusted(half, half, -half, -half);
}

} // namespace

void strokeRoundedRectInside(QPainter& painter, const QRectF& rect, double radius,
                             const QBrush& brush, double lineWidth) {
    // save() and restore() return the caller's pen, brush and render hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(insidePen(brush, lineWidth));
    // The radius shrinks with the inset so the outer edge of the stroke lines up with the original
    // curve: a line width of 2 and a radius of 8 stroke a radius-7 path on a rect inset by 1.
    painter.drawPath(roundedRect(insetByHalf(rect, lineWidth), qMax(0.0, radius - lineWidth / 2)));
    painter.restore();
}

void strokeCircleInside(QPainter& painter, const QRectF& rect, const QBrush& brush,
                        double lineWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(insidePen(brush, lineWidth));
    painter.drawEllipse(insetByHalf(rect, lineWidth));
    painter.restore();
}

} // namespace VeskShapes

void VeskShapes::paintRoundedPanel(QPainter& painter, const QRectF& rect, double radius,
                                   const QBrush& fill, const QBrush& border, double lineWidth) {
    painter.fillPath(roundedRect(rect, radius), fill);
    strokeRoundedRectInside(painter, rect, radius, border, lineWidth);
}
