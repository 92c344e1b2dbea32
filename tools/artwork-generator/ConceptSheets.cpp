/*
 * Composes the four packaged concept images by painting studio gear into fixed crop rectangles
 * taken from ConceptImages. Each public function starts from the shared dark room backdrop, opens
 * one painter on it and paints back to front. A coloured stage light goes under a crop first, and
 * then a StudioGear piece is drawn inside that crop shrunk by inset. Later calls cover earlier
 * ones, so the order of calls in each function is also the stacking order.
 */
#include "ConceptSheets.h"

#include "GearDrawing.h"
#include "StudioGear.h"
#include "design/ArtworkStyle.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

// A gear piece sits inside its crop with a little air around it.
QRectF inset(const QRect& crop, double horizontal, double vertical) {
    // Takes the given fraction of the crop's width off both left and right, and of its height off
    // top and bottom. For example, a 400x200 crop with 0.08 and 0.3 loses 32 px per side across
    // and 60 px per side down, leaving 336x80.
    return QRectF(crop).adjusted(crop.width() * horizontal, crop.height() * vertical,
                                 -crop.width() * horizontal, -crop.height() * vertical);
}

// A dark room: a cool-to-warm wall, a faint acoustic-panel grid, a vignette.
QImage room(QSize size) {
    // Every pixel is covered by the opaque wall gradient straight after, so the uninitialised
    // buffer never shows.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(), size);
    QLinearGradient wall(all.topLeft(), all.bottomRight());
    wall.setColorAt(0, QColor(20, 24, 34));
    wall.setColorAt(0.5, QColor(16, 17, 22));
    wall.setColorAt(1, QColor(30, 20, 30));
    painter.fillRect(all, wall);
    // Grid lines every 48 px at alpha 7, barely visible over the wall.
    painter.setPen(QPen(QColor(255, 255, 255, 7), 1));
    for (int x = 0; x < size.width(); x += 48)
        painter.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 48)
        painter.drawLine(0, y, size.width(), y);
    // The radius follows the width only, and the vignette stays fully clear out to 55% of it
    // before darkening to alpha 150 at the edge.
    QRadialGradient vignette(all.center(), all.width() * 0.7);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 150));
    painter.fillRect(all, vignette);
    return image;
}

// A soft coloured wash behind a crop so each picture reads as lit.
void stageLight(QPainter& painter, const QRect& crop, const QColor& color) {
    // The wash reaches 0.62 of the crop width from its centre, so it spills a little past a square
    // crop's sides.
    GearDrawing::glow(painter, QRectF(crop).center(), crop.width() * 0.62, color);
}

void abstractCorner(QPainter& painter, const QRect& crop) {
    // The blue wash goes down first so the waveform bars paint over it.
    stageLight(painter, crop, QColor(34, 140, 255, 50));
    StudioGear::waveformPanel(painter, inset(crop, 0.08, 0.3));
}

} // namespace

namespace ConceptSheets {

using namespace ConceptImages;

QImage productArtwork() {
    QImage image = room(productSize);
    QPainter painter(&image);
    // The generic corner is painted first, so any gear crop that overlaps it covers it.
    abstractCorner(painter, generic);
    stageLight(painter, productMagnatrel, QColor(255, 176, 72, 55));
    StudioGear::tapeMachine(painter, inset(productMagnatrel, 0.08, 0.1));
    stageLight(painter, productQx12, QColor(81, 221, 255, 45));
    StudioGear::fetCompressor(painter, inset(productQx12, 0.05, 0.2));
    stageLight(painter, productGlowmere, QColor(255, 135, 10, 55));
    StudioGear::tubeCompressor(painter, inset(productGlowmere, 0.06, 0.16));
    // The drum kit gets no stage light here because drumKit paints its own spotlight glows.
    StudioGear::drumKit(painter, inset(productBramblekit, 0.04, 0.06));
    return image;
}

QImage welcomeArtwork() {
    QImage image = room(otherSize);
    QPainter painter(&image);
    abstractCorner(painter, generic);
    stageLight(painter, welcomeMagnatrel, QColor(255, 176, 72, 50));
    StudioGear::tapeMachine(painter, inset(welcomeMagnatrel, 0.16, 0.09));
    stageLight(painter, welcomeQx12, QColor(81, 221, 255, 45));
    StudioGear::fetCompressor(painter, inset(welcomeQx12, 0.05, 0.14));
    stageLight(painter, welcomeGlowmere, QColor(255, 135, 10, 50));
    StudioGear::tubeCompressor(painter, inset(welcomeGlowmere, 0.05, 0.12));
    return image;
}

QImage updateArtwork() {
    QImage image = room(otherSize);
    QPainter painter(&image);
    stageLight(painter, installationMagnatrel, QColor(89, 244, 207, 40));
    // One crop is shared by two pieces: the tape machine takes the left 55%, and the meter bridge
    // takes the right 42% starting at 58%, centred vertically over the middle 60% of the height,
    // leaving a 3% gap.
    const QRectF wide = inset(installationMagnatrel, 0.04, 0.08);
    // A tape machine beside its meter bridge: the update scene.
    StudioGear::tapeMachine(painter,
                            QRectF(wide.left(), wide.top(), wide.width() * 0.55, wide.height()));
    StudioGear::meterBridge(painter, QRectF(wide.left() + wide.width() * 0.58,
                                            wide.top() + wide.height() * 0.2, wide.width() * 0.42,
                                            wide.height() * 0.6));
    return image;
}

QImage studioArtwork() {
    QImage image = room(otherSize);
    QPainter painter(&image);
    // The console fills nearly the whole scene and is drawn first, so the meter and drum crops
    // paint on top of it.
    StudioGear::mixingConsole(painter, inset(studioScene, 0.02, 0.04));
    stageLight(painter, meter, QColor(255, 176, 72, 45));
    StudioGear::meterBridge(painter, inset(meter, 0.04, 0.1));
    StudioGear::drumKit(painter, inset(drums, 0.02, 0.04));
    return image;
}

} // namespace ConceptSheets
