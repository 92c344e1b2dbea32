/*
 * Draws a decorative tilted ring once into a cached image and blits that image on each paint.
 * setFrame re-renders only when the frame size or device pixel ratio changes, so moving the frame
 * just shifts where paint draws the cache. render layers a blurred haze of the ellipse, then a
 * blurred glow of the tilted ring's outline, then the sharp ring. softLayer draws the two soft
 * layers at a reduced resolution, and they are scaled up into place.
 */
#include "shell/OrbitAccent.h"

#include "design/ShellStyle.h"
#include "design/VeskGradient.h"
#include "design/VeskShadow.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>
#include <functional>

using namespace OrbitAccentStyle;

namespace {

// Rotating about the centre rather than the origin keeps the tilted ring over its frame.
QTransform tiltAbout(QPointF centre) {
    QTransform tilt;
    tilt.translate(centre.x(), centre.y());
    tilt.rotate(rotationDegrees);
    tilt.translate(-centre.x(), -centre.y());
    return tilt;
}

QPen ringPen(const QRectF& frame) {
    QPen pen(QBrush(VeskGradient::diagonal(VeskTheme::spectrum, frame)), lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(miterLimit);
    return pen;
}

// Soft layers look the same drawn at a fraction of the resolution and scaled up, and their
// wide blurs then cost a small part of the time.
QImage softLayer(QSizeF area, double resolution, const std::function<void(QPainter&)>& draw) {
    // For example, an area of 300×200 at resolution 0.5 gives a 150×100 image, with ceil rounding
    // partial pixels up. The pixel ratio lets `draw` work in logical units.
    const QSizeF pixels = area * resolution;
    QImage image(QSize(int(std::ceil(pixels.width())), int(std::ceil(pixels.height()))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(resolution);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

} // namespace

QRectF OrbitAccent::paintedRect() const {
    // Pads the frame by hazeSpread on every side so the haze and glow are not cut off.
    return m_frame.adjusted(-hazeSpread, -hazeSpread, hazeSpread, hazeSpread);
}

void OrbitAccent::setFrame(const QRectF& frame, double devicePixelRatio) {
    // The null check covers the first call, when the size may already match but nothing has been
    // rendered.
    const bool resized = frame.size() != m_frame.size() ||
                         !qFuzzyCompare(devicePixelRatio, m_image.devicePixelRatio());
    m_frame = frame;
    if (resized || m_image.isNull())
        render(devicePixelRatio);
}

void OrbitAccent::render(double devicePixelRatio) {
    if (m_frame.isEmpty()) {
        m_image = QImage();
        return;
    }
    const QSizeF pixels = paintedRect().size() * devicePixelRatio;
    m_image = QImage(QSize(int(std::ceil(pixels.width())), int(std::ceil(pixels.height()))),
                     QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_image.fill(Qt::transparent);

    QPainter painter(&m_image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // In image coordinates, the frame sits hazeSpread in from the corner, inside the padding.
    const QRectF frame(QPointF(hazeSpread, hazeSpread), m_frame.size());
    QPainterPath ellipse;
    ellipse.addEllipse(frame);

    // Back to front: the haze, then each glow under the ring it surrounds.
    const QRectF area(QPointF(), paintedRect().size());
    painter.drawImage(
        area, softLayer(area.size(), hazeResolution * devicePixelRatio, [&](QPainter& layer) {
            VeskShadow::paint(layer, ellipse, {haze, hazeBlur, {0, 0}});
        }));
    QPainterPathStroker stroker(ringPen(frame));
    // The stroke outline of the untilted ellipse, tilted afterwards, so the glow hugs the ring
    // exactly as it is drawn below.
    const QPainterPath ring = tiltAbout(frame.center()).map(stroker.createStroke(ellipse));
    painter.drawImage(
        area, softLayer(area.size(), glowResolution * devicePixelRatio, [&](QPainter& layer) {
            VeskShadow::paint(layer, ring, cyanGlow);
            VeskShadow::paint(layer, ring, violetGlow);
        }));
    painter.setTransform(tiltAbout(frame.center()));
    painter.setPen(ringPen(frame));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(frame);
}

void OrbitAccent::paint(QPainter& painter) const {
    if (!m_image.isNull())
        painter.drawImage(paintedRect().topLeft(), m_image);
}
