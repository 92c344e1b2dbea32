/*
 * Draws whole pieces of studio gear inside a caller's rectangle by assembling GearDrawing parts,
 * placed with at and part as fractions of that rectangle. Each public piece paints back to front:
 * contact shadow or spotlight, faceplate, and then details such as reels, meters, knobs, lamps and
 * screws. Local helpers draw the tape reels, drum shells and cymbals that only these pieces use.
 * mixingConsole reuses waveformPanel for its screen, and the colour constants are shared across
 * pieces.
 */
#include "StudioGear.h"

#include "GearDrawing.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

using namespace GearDrawing;

namespace {

constexpr double kPi = 3.14159265358979323846;
const QColor kAmber(255, 176, 72);
const QColor kMeterCream(236, 214, 160);
const QColor kSeafoam(89, 244, 207);
const QColor kBrass(232, 187, 105);

// spin rotates the three flange windows in degrees, so two reels with different spins do not look
// identical.
void reel(QPainter& painter, QPointF centre, double radius, double spin) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    glow(painter, centre + QPointF(0, radius * 0.12), radius * 1.15, QColor(0, 0, 0, 170));
    // Tape pack, then the metal flange with three windows.
    QRadialGradient pack(centre, radius * 0.78);
    pack.setColorAt(0, QColor(70, 50, 36));
    pack.setColorAt(0.8, QColor(44, 30, 22));
    pack.setColorAt(1, QColor(24, 16, 12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(pack);
    painter.drawEllipse(centre, radius * 0.78, radius * 0.78);
    QPainterPath flange;
    flange.addEllipse(centre, radius, radius);
    // Three 70-degree pie windows, 120 degrees apart, reaching 0.86 of the radius so a solid outer
    // rim remains.
    for (int i = 0; i < 3; ++i) {
        const double angle = spin + i * 120;
        QPainterPath window;
        window.moveTo(centre);
        window.arcTo(QRectF(centre.x() - radius * 0.86, centre.y() - radius * 0.86, radius * 1.72,
                            radius * 1.72),
                     angle, 70);
        window.closeSubpath();
        QPainterPath hub;
        hub.addEllipse(centre, radius * 0.3, radius * 0.3);
        // Removing the hub circle from each window before cutting keeps a solid hub, so only a
        // ring segment between 0.3 and 0.86 of the radius is cut from the flange.
        flange -= window.subtracted(hub);
    }
    QLinearGradient metal(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    metal.setColorAt(0, QColor(215, 215, 220));
    metal.setColorAt(0.5, QColor(120, 122, 130));
    metal.setColorAt(1, QColor(190, 190, 196));
    painter.setBrush(metal);
    painter.setPen(QPen(QColor(20, 20, 24), qMax(1.0, radius * 0.02)));
    painter.drawPath(flange);
    painter.setBrush(QColor(30, 30, 34));
    painter.drawEllipse(centre, radius * 0.1, radius * 0.1);
    painter.restore();
}

// Fractions outside 0..1 are allowed and land outside the rect.
QPointF at(const QRectF& rect, double x, double y) {
    return {rect.left() + rect.width() * x, rect.top() + rect.height() * y};
}

// A negative x or a width above 1 extends past the rect, which the contact shadows use to reach a
// little beyond the gear's sides.
QRectF part(const QRectF& rect, double x, double y, double width, double height) {
    return {rect.left() + rect.width() * x, rect.top() + rect.height() * y, rect.width() * width,
            rect.height() * height};
}

void drum(QPainter& painter, const QRectF& face, const QColor& shell, double depth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shell as a short cylinder seen slightly from above, then the batter head.
    const QRectF bottom = face.translated(0, depth);
    QPainterPath body;
    body.moveTo(face.left(), face.center().y());
    body.lineTo(bottom.left(), bottom.center().y());
    body.arcTo(bottom, 180, 180);
    body.lineTo(face.right(), face.center().y());
    // The outline closes along the lower half of the top ellipse, which the batter head drawn next
    // then covers.
    body.arcTo(face, 0, -180);
    QLinearGradient wrap(face.topLeft(), face.topRight());
    wrap.setColorAt(0, shell.darker(260));
    wrap.setColorAt(0.35, shell.lighter(130));
    wrap.setColorAt(0.55, shell);
    wrap.setColorAt(1, shell.darker(300));
    painter.setPen(Qt::NoPen);
    painter.fillPath(body, wrap);
    QRadialGradient head(face.center() - QPointF(face.width() * 0.15, face.height() * 0.2),
                         face.width() * 0.7);
    head.setColorAt(0, QColor(240, 232, 214));
    head.setColorAt(1, QColor(150, 140, 124));
    painter.setBrush(head);
    painter.setPen(QPen(QColor(190, 190, 196), qMax(1.5, face.width() * 0.025)));
    painter.drawEllipse(face);
    painter.restore();
}

// The stand line is drawn first, downward from the centre, so the disc covers its top.
void cymbal(QPainter& painter, QPointF centre, double radius, double stand) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 156), qMax(1.5, radius * 0.05)));
    painter.drawLine(centre, centre + QPointF(0, stand));
    // The disc is an ellipse 2·radius wide and 0.36·radius tall, a cymbal seen nearly edge on.
    QRectF disc(centre.x() - radius, centre.y() - radius * 0.18, radius * 2, radius * 0.36);
    QLinearGradient bronze(disc.topLeft(), disc.topRight());
    bronze.setColorAt(0, QColor(120, 84, 36));
    bronze.setColorAt(0.4, QColor(250, 214, 140));
    bronze.setColorAt(0.6, kBrass);
    bronze.setColorAt(1, QColor(110, 76, 34));
    painter.setPen(QPen(QColor(60, 40, 20), 1));
    painter.setBrush(bronze);
    painter.drawEllipse(disc);
    glow(painter, centre + QPointF(-radius * 0.3, 0), radius * 0.5, QColor(255, 240, 200, 90));
    painter.restore();
}

} // namespace

namespace StudioGear {

void tapeMachine(QPainter& painter, const QRectF& rect) {
    // The shadow starts 4% left of the rect and is 108% wide, so it shows on both sides below the
    // base.
    contactShadow(painter, part(rect, -0.04, 0.86, 1.08, 0.22));
    panel(painter, rect, QColor(62, 58, 54), QColor(30, 28, 27), rect.height() * 0.04);
    // The width bound keeps the reels apart and inside the panel: centres at 0.24 and 0.76 are
    // 0.52 of the width apart, while two radii of 0.2 add up to only 0.4.
    const double radius = qMin(rect.height() * 0.34, rect.width() * 0.2);
    reel(painter, at(rect, 0.24, 0.4), radius, 20);
    reel(painter, at(rect, 0.76, 0.4), radius, 75);
    // Tape path across the head block.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 40, 28), qMax(1.5, rect.height() * 0.012)));
    // The tape leaves each reel at the bottom of its tape pack (0.78 of the radius) and runs down
    // to the head block at 80% height.
    painter.drawLine(at(rect, 0.24, 0.4) + QPointF(0, radius * 0.78), at(rect, 0.4, 0.8));
    painter.drawLine(at(rect, 0.4, 0.8), at(rect, 0.6, 0.8));
    painter.drawLine(at(rect, 0.6, 0.8), at(rect, 0.76, 0.4) + QPointF(0, radius * 0.78));
    painter.restore();
    // The head block is painted after the tape lines, so it covers the points where they meet.
    panel(painter, part(rect, 0.38, 0.72, 0.24, 0.14), QColor(150, 150, 156), QColor(70, 70, 76),
          3);
    needleMeter(painter, part(rect, 0.43, 0.12, 0.14, 0.22), 0.62, kMeterCream);
    knob(painter, at(rect, 0.5, 0.5), rect.height() * 0.06, 0.7, QColor(70, 66, 62), kBrass);
    lamp(painter, at(rect, 0.07, 0.9), rect.height() * 0.018, QColor(255, 70, 50));
    lamp(painter, at(rect, 0.93, 0.9), rect.height() * 0.018, kSeafoam);
    for (const QPointF corner :
         {at(rect, 0.03, 0.05), at(rect, 0.97, 0.05), at(rect, 0.03, 0.95), at(rect, 0.97, 0.95)})
        screw(painter, corner, rect.height() * 0.015);
}

void fetCompressor(QPainter& painter, const QRectF& rect) {
    contactShadow(painter, part(rect, -0.02, 0.88, 1.04, 0.2));
    panel(painter, rect, QColor(44, 45, 50), QColor(16, 17, 20), rect.height() * 0.03);
    // Four screws on the rack ears at 20% and 80% of the height on each side.
    for (const double x : {0.025, 0.975})
        for (const double y : {0.2, 0.8})
            screw(painter, at(rect, x, y), rect.height() * 0.03);
    needleMeter(painter, part(rect, 0.07, 0.2, 0.27, 0.6), 0.45, kMeterCream);
    const double radius = rect.height() * 0.13;
    const double turns[] = {0.35, 0.6, 0.8, 0.5};
    // Knobs sit at x = 0.44, 0.565, 0.69 and 0.815, each with its own fixed turn.
    for (int i = 0; i < 4; ++i)
        knob(painter, at(rect, 0.44 + i * 0.125, 0.45), radius, turns[i], QColor(36, 36, 40),
             QColor(240, 240, 240));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 220, 225, 90), qMax(1.0, rect.height() * 0.012)));
    // Each label line spans 0.06 of the width centred under its knob, 0.41 to 0.47 for the first.
    for (int i = 0; i < 4; ++i)
        painter.drawLine(at(rect, 0.41 + i * 0.125, 0.78), at(rect, 0.47 + i * 0.125, 0.78));
    painter.restore();
    // Four lamps stacked at 0.26, 0.42, 0.58 and 0.74 of the height; only the second is lit amber,
    // and the others are dark.
    for (int i = 0; i < 4; ++i)
        lamp(painter, at(rect, 0.93, 0.26 + i * 0.16), rect.height() * 0.025,
             i == 1 ? QColor(255, 150, 40) : QColor(60, 40, 30));
}

void tubeCompressor(QPainter& painter, const QRectF& rect) {
    contactShadow(painter, part(rect, -0.02, 0.88, 1.04, 0.2));
    panel(painter, rect, QColor(92, 70, 48), QColor(42, 30, 22), rect.height() * 0.03);
    // Two glowing tubes behind a window.
    const QRectF window = part(rect, 0.38, 0.14, 0.24, 0.46);
    painter.fillRect(window, QColor(12, 8, 6));
    // Each tube gets a wide orange glow with a small hot core just below it, and then a faint
    // outline 0.07 wide centred on x.
    for (const double x : {0.44, 0.56}) {
        glow(painter, at(rect, x, 0.4), rect.height() * 0.22, QColor(255, 130, 40, 170));
        glow(painter, at(rect, x, 0.42), rect.height() * 0.06, QColor(255, 220, 150, 230));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(part(rect, x - 0.035, 0.18, 0.07, 0.4), 8, 8);
        painter.restore();
    }
    needleMeter(painter, part(rect, 0.06, 0.18, 0.26, 0.5), 0.55, kAmber.lighter(120));
    needleMeter(painter, part(rect, 0.68, 0.18, 0.26, 0.5), 0.4, kAmber.lighter(120));
    const double radius = rect.height() * 0.075;
    // Six knobs from x = 0.12 to 0.88, their turns rising from 0.2 to 0.8 in steps of 0.12.
    for (int i = 0; i < 6; ++i)
        knob(painter, at(rect, 0.12 + i * 0.152, 0.82), radius, 0.2 + 0.12 * i, QColor(60, 44, 30),
             kBrass);
}

void drumKit(QPainter& painter, const QRectF& rect) {
    // A spotlit stage, cymbals high, kick drum in front.
    glow(painter, at(rect, 0.5, 0.45), rect.width() * 0.55, QColor(171, 114, 255, 70));
    glow(painter, at(rect, 0.5, 0.55), rect.width() * 0.3, QColor(255, 176, 72, 60));
    contactShadow(painter, part(rect, 0.08, 0.82, 0.84, 0.2));
    const double h = rect.height();
    cymbal(painter, at(rect, 0.16, 0.2), h * 0.3, h * 0.7);
    cymbal(painter, at(rect, 0.84, 0.16), h * 0.34, h * 0.74);
    cymbal(painter, at(rect, 0.07, 0.52), h * 0.17, h * 0.4);
    const QColor shell(170, 40, 60);
    // Drum sizes come from the height alone, so the shells keep their proportions however wide the
    // rect is; at() gives the face's top-left corner.
    drum(painter, QRectF(at(rect, 0.3, 0.3), QSizeF(h * 0.36, h * 0.16)), shell, h * 0.16);
    drum(painter, QRectF(at(rect, 0.52, 0.28), QSizeF(h * 0.38, h * 0.17)), shell, h * 0.17);
    drum(painter, QRectF(at(rect, 0.72, 0.5), QSizeF(h * 0.46, h * 0.2)), shell, h * 0.24);
    drum(painter, QRectF(at(rect, 0.13, 0.58), QSizeF(h * 0.4, h * 0.15)), shell.darker(120),
         h * 0.14);
    // Kick drum, seen from the front.
    const QPointF kick = at(rect, 0.47, 0.66);
    const double kr = h * 0.3;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient hoop(kick, kr);
    // Below 0.86 the hoop gradient is a flat dark shell colour, and the head drawn at 0.84 covers
    // that part, leaving only the lit rim ring.
    hoop.setColorAt(0.86, shell.darker(150));
    hoop.setColorAt(0.93, shell.lighter(130));
    hoop.setColorAt(1, shell.darker(300));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hoop);
    painter.drawEllipse(kick, kr, kr);
    QRadialGradient head(kick - QPointF(kr * 0.3, kr * 0.3), kr * 1.1);
    head.setColorAt(0, QColor(38, 36, 40));
    head.setColorAt(1, QColor(14, 14, 16));
    painter.setBrush(head);
    painter.drawEllipse(kick, kr * 0.84, kr * 0.84);
    painter.setPen(QPen(kBrass, qMax(1.5, kr * 0.04)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(kick, kr * 0.5, kr * 0.5);
    painter.restore();
}

void mixingConsole(QPainter& painter, const QRectF& rect) {
    // Monitors and a screen over a sloped desk of channel strips.
    const QRectF desk = part(rect, 0.0, 0.52, 1.0, 0.48);
    glow(painter, at(rect, 0.5, 0.3), rect.width() * 0.45, QColor(34, 140, 255, 60));
    for (const double x : {0.04, 0.82}) {
        const QRectF speaker = part(rect, x, 0.06, 0.14, 0.42);
        panel(painter, speaker, QColor(40, 40, 44), QColor(18, 18, 20), 6);
        // Each speaker gets a small cone at 30% of its height (radius 0.11 of the height) and a
        // larger one at 72% (radius 0.2).
        for (const auto& [y, size] : {std::pair{0.3, 0.11}, std::pair{0.72, 0.2}}) {
            const QPointF centre = at(speaker, 0.5, y);
            const double r = speaker.height() * size;
            QRadialGradient cone(centre, r);
            cone.setColorAt(0, QColor(90, 90, 96));
            cone.setColorAt(0.7, QColor(20, 20, 22));
            cone.setColorAt(1, QColor(140, 140, 146));
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(cone);
            painter.drawEllipse(centre, r, r);
            painter.restore();
        }
    }
    const QRectF screen = part(rect, 0.3, 0.08, 0.4, 0.36);
    panel(painter, screen, QColor(20, 22, 28), QColor(10, 11, 14), 6);
    // The waveform is inset 8 px inside the screen panel so its bezel stays visible.
    waveformPanel(painter, screen.adjusted(8, 8, -8, -8));
    panel(painter, desk, QColor(58, 56, 60), QColor(22, 22, 26), 8);
    const int strips = 16;
    for (int i = 0; i < strips; ++i) {
        // Sixteen strips share 94% of the desk width after a 3% left margin; each is 0.006
        // narrower than its share, leaving a gap between strips.
        const QRectF strip =
            part(desk, 0.03 + i * 0.94 / strips, 0.08, 0.94 / strips - 0.006, 0.84);
        painter.fillRect(strip, QColor(30, 30, 34));
        // Three knobs per strip, the top one reddish; (i + k) % 5 varies the turns between 0.3 and
        // 0.7 across strips.
        for (int k = 0; k < 3; ++k)
            knob(painter, at(strip, 0.5, 0.12 + k * 0.16), strip.width() * 0.26,
                 0.3 + 0.1 * ((i + k) % 5), k == 0 ? QColor(120, 60, 50) : QColor(50, 50, 56),
                 QColor(240, 240, 240));
        const QRectF slot = part(strip, 0.46, 0.6, 0.08, 0.36);
        painter.fillRect(slot, QColor(6, 6, 8));
        // The fader's place along its slot varies between 0.3 and 0.7 with the strip index; the
        // cap is 8 px tall, centred on that point.
        const double fader = 0.3 + 0.4 * std::fabs(std::sin(i * 0.7));
        painter.fillRect(QRectF(strip.left() + strip.width() * 0.22,
                                slot.top() + slot.height() * fader - 4, strip.width() * 0.56, 8),
                         QColor(210, 210, 214));
        // The LED level runs from 0.3 to 0.9, varying with the strip index on a different rhythm
        // from the faders.
        ledColumn(painter, part(strip, 0.78, 0.6, 0.14, 0.36), 8,
                  0.3 + 0.6 * std::fabs(std::cos(i * 1.3)));
    }
}

void meterBridge(QPainter& painter, const QRectF& rect) {
    panel(painter, rect, QColor(48, 46, 44), QColor(20, 19, 18), rect.height() * 0.05);
    const int meters = 4;
    // The four meters share 88% of the width after a 6% margin, and each window takes the middle
    // 88% of its share.
    const double width = rect.width() * 0.88 / meters;
    for (int i = 0; i < meters; ++i) {
        const QRectF window(rect.left() + rect.width() * 0.06 + i * width + width * 0.06,
                            rect.top() + rect.height() * 0.18, width * 0.88, rect.height() * 0.64);
        // Levels rise 0.3, 0.45, 0.6, 0.75 from left to right, and the backlight alternates
        // between amber and cream.
        needleMeter(painter, window, 0.3 + 0.15 * i, i % 2 ? kMeterCream : kAmber.lighter(125));
    }
}

void waveformPanel(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect);
    QLinearGradient wave(rect.topLeft(), rect.topRight());
    wave.setColorAt(0, QColor(89, 244, 207));
    wave.setColorAt(0.5, QColor(34, 140, 255));
    wave.setColorAt(1, QColor(240, 90, 218));
    // One 2.5 px bar every 4 px of width; a rect narrower than 4 px gets none.
    const int bars = int(rect.width() / 4);
    for (int i = 0; i < bars; ++i) {
        const double t = double(i) / bars;
        // The level stays between 0.15 and 0.9, since the product of sine and cosine never exceeds
        // 1 in size; at t = 0 the sine is 0, so the first bar is the 0.15 minimum.
        const double level =
            0.15 + 0.75 * std::fabs(std::sin(t * kPi * 7) * std::cos(t * kPi * 2.3));
        const double h = rect.height() * 0.8 * level;
        // Every bar is filled with the one gradient spanning the whole width, so each bar takes
        // its colour from its position.
        painter.fillRect(QRectF(rect.left() + i * 4, rect.center().y() - h / 2, 2.5, h), wave);
    }
    painter.restore();
}

} // namespace StudioGear
