#pragma once

#include "design/VeskTheme.h"

#include <QLinearGradient>
#include <QRectF>
#include <span>

// Linear gradients built on the real rectangle they fill, so that a diagonal runs corner to
// corner of a wide shape instead of tilting as a bounding-box gradient would.
namespace VeskGradient {

using Stops = std::span<const VeskTheme::GradientStop>;

// Top-leading corner to bottom-trailing corner.
[[nodiscard]] QLinearGradient diagonal(Stops stops, const QRectF& rect, double opacity = 1.0);
// Top edge to bottom edge.
[[nodiscard]] QLinearGradient vertical(Stops stops, const QRectF& rect, double opacity = 1.0);
// Leading edge to trailing edge.
[[nodiscard]] QLinearGradient horizontal(Stops stops, const QRectF& rect, double opacity = 1.0);
// Between two points, for drawings in their own coordinates.
[[nodiscard]] QLinearGradient between(Stops stops, QPointF start, QPointF end,
                                      double opacity = 1.0);

[[nodiscard]] QColor withOpacity(QColor color, double opacity);

} // namespace VeskGradient
