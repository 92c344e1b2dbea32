/*
 * Builds QLinearGradients whose end points are corners or edges of a rectangle in the caller's
 * coordinates, scaling the alpha of every stop by one opacity. diagonal, vertical and horizontal
 * all pass their points to between().
 */
#include "design/VeskGradient.h"

namespace VeskGradient {

QColor withOpacity(QColor color, double opacity) {
    // Multiplies the alpha rather than replacing it: a stop at alpha 0.5 with opacity 0.5 ends at
    // 0.25.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QLinearGradient between(Stops stops, QPointF start, QPointF end, double opacity) {
    QLinearGradient gradient(start, end);
    for (const auto& stop : stops)
        gradient.setColorAt(stop.location, withOpacity(stop.color, opacity));
    return gradient;
}

QLinearGradient diagonal(Stops stops, const QRectF& rect, double opacity) {
    return between(stops, rect.topLeft(), rect.bottomRight(), opacity);
}

QLinearGradient vertical(Stops stops, const QRectF& rect, double opacity) {
    return between(stops, rect.topLeft(), rect.bottomLeft(), opacity);
}

QLinearGradient horizontal(Stops stops, const QRectF& rect, double opacity) {
    return between(stops, rect.topLeft(), rect.topRight(), opacity);
}

} // namespace VeskGradient
