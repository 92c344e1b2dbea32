#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// Small drawing parts shared by the pieces of studio gear: panels, knobs, meters, screws,
// lights. Every size is relative to what the caller passes.
namespace GearDrawing {

// A brushed faceplate with a bevel: light top edge, dark bottom edge.
void panel(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom,
           double radius);
// A round knob with a pointer at `turn` (0 fully left, 1 fully right) and a tick ring.
void knob(QPainter& painter, QPointF centre, double radius, double turn, const QColor& cap,
          const QColor& pointer);
// A backlit needle meter in `rect`, needle at `level` (0..1).
void needleMeter(QPainter& painter, const QRectF& rect, double level, const QColor& backlight);
// A countersunk screw head.
void screw(QPainter& painter, QPointF centre, double radius);
// A soft round light, fading to nothing at `radius`.
void glow(QPainter& painter, QPointF centre, double radius, const QColor& color);
// A small lit lamp with a halo.
void lamp(QPainter& painter, QPointF centre, double radius, const QColor& color);
// A vertical row of LED segments lit up to `level` (0..1).
void ledColumn(QPainter& painter, const QRectF& rect, int segments, double level);
// A soft shadow under a piece of gear standing on a surface.
void contactShadow(QPainter& painter, const QRectF& rect);

} // namespace GearDrawing
