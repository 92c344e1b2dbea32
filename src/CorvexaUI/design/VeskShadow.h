#pragma once

#include "design/VeskComponentStyle.h"

#include <QPainterPath>

class QPainter;

// Soft shadows and glows for painted shapes: the shape's silhouette, blurred, in the shadow's
// colour, moved by its offset. The shadow spreads about three radii beyond the shape, so the
// widget that paints it needs that room or the shadow is cut at its edge.
namespace VeskShadow {

void paint(QPainter& painter, const QPainterPath& shape, const VeskShadowStyle& style);

} // namespace VeskShadow
