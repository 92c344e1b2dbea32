/*
 * Paints the small reusable parts of studio gear onto a caller's QPainter, each sized only from
 * the rectangle, centre or radius passed in. Each drawing function except glow brackets its work
 * in save and restore, so render hints, pens, brushes, clips and transforms never leak back to the
 * caller. glow saves and restores only around the pen, brush and draw. knob and lamp build on glow
 * for their shadow and halo. The local polar helper places ticks, pointers and needles by angle.
 */
#include "GearDrawing.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A knob sweeps 300 degrees, from lower left round to lower right.
constexpr double kKnobStart = 240;
// Starting at 240 and subtracting up to 300 ends at -60, so turn 0 points lower left, 0.5 straight
// up (90) and 1 lower right.
constexpr double kKnobSweep = 300;
constexpr int kKnobTicks = 11;

// Screen y grows downward, so the sine is negated to make angles run counter-clockwise from the
// positive x axis as on a maths plot.
QPointF polar(QPointF centre, double radius, double degrees) {
    const double radians = degrees * kPi / 180;
    return centre + QPointF(std::cos(radians) * radius, -std::sin(radians) * radius);
}

} // namespace

namespace GearDrawing {

void panel(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom,
           double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(rect.topLeft(), rect.bottomLeft());
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, face);
    // Fine horizontal brushing.
    painter.setClipPath(shape);
    // One brushing line every 2 px of height; a rect under 2 px tall gets none.
    const int lines = int(rect.height() / 2);
    for (int i = 0; i < lines; ++i) {
        // Multiplying by 37 modulo 11 scatters shades 0 to 10 unevenly, giving alphas 2 to 5; for
        // example i = 1 gives 4, so alpha 3.
        const int shade = (i * 37) % 11;
        painter.setPen(QColor(255, 255, 255, 2 + shade / 3));
        const double y = rect.top() + i * 2 + 0.5;
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    // The clip is dropped so the bevel line and the outline stroke are not cut off at the shape's
    // edge.
    painter.setClipping(false);
    painter.setPen(QPen(top.lighter(150), 1.2));
    painter.drawLine(rect.topLeft() + QPointF(radius, 0.6),
                     rect.topRight() + QPointF(-radius, 0.6));
    painter.setPen(QPen(QColor(0, 0, 0, 150), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void knob(QPainter& painter, QPointF centre, double radius, double turn, const QColor& cap,
          const QColor& pointer) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(210, 200, 180, 120), qMax(1.0, radius * 0.05)));
    for (int i = 0; i < kKnobTicks; ++i) {
        // Ticks are evenly spaced over the sweep: i = 0 is at 240, i = 5 at 90, i = 10 at -60.
        const double angle = kKnobStart - kKnobSweep * i / (kKnobTicks - 1);
        painter.drawLine(polar(centre, radius * 1.18, angle), polar(centre, radius * 1.32, angle));
    }
    // A dark glow shifted down a quarter radius works as the knob's drop shadow and must come
    // before the cap.
    glow(painter, centre + QPointF(0, radius * 0.25), radius * 1.4, QColor(0, 0, 0, 160));
    // The gradient centre sits up and to the left of the knob's centre, so the cap looks lit from
    // above left.
    QRadialGradient body(centre - QPointF(radius * 0.35, radius * 0.45), radius * 1.5);
    body.setColorAt(0, cap.lighter(170));
    body.setColorAt(0.45, cap);
    body.setColorAt(1, cap.darker(260));
    painter.setPen(QPen(QColor(0, 0, 0, 180), qMax(1.0, radius * 0.06)));
    painter.setBrush(body);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 40), qMax(1.0, radius * 0.04)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.72, radius * 0.72);
    // For example, turn 0.7 gives 240 - 210 = 30 degrees, just above the right-hand horizontal.
    const double angle = kKnobStart - kKnobSweep * turn;
    QPen mark(pointer, qMax(1.5, radius * 0.14));
    mark.setCapStyle(Qt::RoundCap);
    painter.setPen(mark);
    painter.drawLine(polar(centre, radius * 0.25, angle), polar(centre, radius * 0.86, angle));
    painter.restore();
}

void needleMeter(QPainter& painter, const QRectF& rect, double level, const QColor& backlight) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath window;
    window.addRoundedRect(rect, rect.height() * 0.08, rect.height() * 0.08);
    QRadialGradient light(rect.center() + QPointF(0, rect.height() * 0.35), rect.width() * 0.75);
    light.setColorAt(0, backlight.lighter(115));
    light.setColorAt(0.7, backlight);
    light.setColorAt(1, backlight.darker(190));
    painter.fillPath(window, light);
    painter.setClipPath(window);
    // The pivot sits below the window, so only the upper part of the scale arc and needle fall
    // inside the clip.
    const QPointF pivot(rect.center().x(), rect.bottom() + rect.height() * 0.28);
    const double arc = rect.height() * 0.92;
    QPen scale(QColor(40, 30, 20, 210), qMax(1.0, rect.height() * 0.025));
    painter.setPen(scale);
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so this draws from 50 to 130 degrees, matching
    // the tick range below.
    painter.drawArc(QRectF(pivot.x() - arc, pivot.y() - arc, arc * 2, arc * 2), 50 * 16, 80 * 16);
    for (int i = 0; i <= 10; ++i) {
        const double angle = 130 - 8.0 * i;
        // Ticks 8 to 10 sit at 66, 58 and 50 degrees, the far right, and are drawn red and
        // thicker; odd ticks are shorter than even ones.
        painter.setPen(i >= 8 ? QPen(QColor(190, 40, 30), scale.widthF() * 1.4) : scale);
        painter.drawLine(polar(pivot, arc, angle),
                         polar(pivot, arc * (i % 2 ? 1.05 : 1.09), angle));
    }
    painter.setPen(QPen(QColor(190, 40, 30, 220), scale.widthF() * 2.2));
    // A thick red arc over 50 to 66 degrees marks the same overload zone as the red ticks.
    painter.drawArc(QRectF(pivot.x() - arc, pivot.y() - arc, arc * 2, arc * 2), 50 * 16, 16 * 16);
    QPen needle(QColor(25, 20, 18), qMax(1.0, rect.height() * 0.03));
    needle.setCapStyle(Qt::RoundCap);
    painter.setPen(needle);
    // Level 0 lies at 130 degrees (left) and 1 at 50 (right); level 0.62 gives 130 - 49.6 = 80.4
    // degrees, just right of vertical.
    painter.drawLine(pivot, polar(pivot, arc * 1.1, 130 - 80 * level));
    painter.setClipping(false);
    QLinearGradient glass(rect.topLeft(), rect.bottomLeft());
    glass.setColorAt(0, QColor(255, 255, 255, 60));
    glass.setColorAt(0.4, QColor(255, 255, 255, 0));
    // The glass highlight is bounded by filling the window path itself, so no clip is needed here.
    painter.fillPath(window, glass);
    painter.setPen(QPen(QColor(0, 0, 0, 200), qMax(1.5, rect.height() * 0.05)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(window);
    painter.restore();
}

void screw(QPainter& painter, QPointF centre, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient head(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    head.setColorAt(0, QColor(200, 200, 205));
    head.setColorAt(1, QColor(70, 70, 76));
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.setBrush(head);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(30, 30, 34), qMax(1.0, radius * 0.25)));
    // One short diagonal stroke across the head forms the slot.
    painter.drawLine(centre + QPointF(-radius * 0.6, radius * 0.3),
                     centre + QPointF(radius * 0.6, -radius * 0.3));
    painter.restore();
}

void glow(QPainter& painter, QPointF centre, double radius, const QColor& color) {
    QRadialGradient halo(centre, radius);
    halo.setColorAt(0, color);
    // The outer stop is the same colour at zero alpha, so the halo fades out without shifting hue.
    QColor edge = color;
    edge.setAlpha(0);
    halo.setColorAt(1, edge);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void lamp(QPainter& painter, QPointF centre, double radius, const QColor& color) {
    QColor halo = color;
    // The halo's alpha is forced to 110 whatever alpha the caller's colour has, and it spreads to
    // 3.5 times the bulb radius.
    halo.setAlpha(110);
    glow(painter, centre, radius * 3.5, halo);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient bulb(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.2);
    bulb.setColorAt(0, color.lighter(170));
    bulb.setColorAt(1, color);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.setBrush(bulb);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void ledColumn(QPainter& painter, const QRectF& rect, int segments, double level) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, QColor(8, 9, 12));
    // Each segment gets an equal share of the height, and segment 0 is the bottom one.
    const double gap = rect.height() / segments;
    for (int i = 0; i < segments; ++i) {
        const double position = double(i) / segments;
        // With 8 segments the positions are 0, 0.125 … 0.875, so segment 6 (0.75) is amber,
        // segment 7 (0.875) is red and the rest are seafoam.
        QColor color = position > 0.85   ? QColor(255, 70, 60)
                       : position > 0.65 ? QColor(255, 190, 60)
                                         : QColor(89, 244, 207);
        // A segment is lit when its position is at most level; level 0.5 lights segments 0 to 4
        // and darkens 5 to 7.
        if (position > level)
            color = color.darker(520);
        const QRectF segment(rect.left() + 1, rect.bottom() - (i + 1) * gap + 1, rect.width() - 2,
                             gap - 2);
        painter.fillRect(segment, color);
    }
    painter.restore();
}

void contactShadow(QPainter& painter, const QRectF& rect) {
    painter.save();
    // The shadow is built as a circle as wide as the rect and then squashed vertically.
    QRadialGradient shade(rect.center(), rect.width() / 2);
    shade.setColorAt(0, QColor(0, 0, 0, 170));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.translate(rect.center());
    // Scaling about the rect's centre, by moving it to the origin and back, turns the circle and
    // its gradient into an ellipse exactly filling the rect.
    painter.scale(1, rect.height() / rect.width());
    painter.translate(-rect.center());
    painter.drawEllipse(rect.center(), rect.width() / 2, rect.width() / 2);
    painter.restore();
}

} // namespace GearDrawing
