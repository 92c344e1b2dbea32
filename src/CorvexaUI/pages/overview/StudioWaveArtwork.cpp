/*
 * Draws the wave artwork from nothing but a size. StudioWave::lines builds lineCount polylines,
 * and StudioWave::paint fills the graphite backdrop and strokes those lines with a single
 * four-stop gradient pen. StudioWaveArtwork is the widget wrapper. Each paint clips to a rounded
 * rectangle and passes the widget's current size, so nothing is cached between paints and a resize
 * simply redraws.
 */
#include "pages/overview/StudioWaveArtwork.h"

#include "design/VeskGradient.h"
#include "design/VeskShapes.h"
#include "design/VeskTheme.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPhaseStep = 0.13;
constexpr double kOffsetStep = 0.018;
constexpr double kAmplitude = 0.22;
constexpr double kFrequency = 8;
constexpr double kLineWidth = 0.7;

constexpr std::array<VeskTheme::GradientStop, 4> kStroke{{
    {0.0, VeskTheme::seafoam},
    {1.0 / 3.0, VeskTheme::blue},
    {2.0 / 3.0, VeskTheme::magenta},
    {1.0, VeskTheme::gold},
}};
} // namespace

double StudioWave::restHeight(int line) {
    return 0.5 + kOffsetStep * (line - (lineCount / 2));
}

QList<QPolygonF> StudioWave::lines(QSizeF size) {
    QList<QPolygonF> result;
    // An empty size yields an empty list, which is also what keeps paint from drawing.
    if (size.isEmpty())
        return result;
    const double w = size.width();
    const double h = size.height();
    for (int k = 0; k < lineCount; ++k) {
        // Each line is shifted 0.13 radians further along the wave than the one before it.
        const double phase = kPhaseStep * k;
        const double rest = restHeight(k);
        QPolygonF line;
        line.reserve(segments + 1);
        line << QPointF(0, rest * h);
        for (int i = 1; i <= segments; ++i) {
            const double t = double(i) / segments;
            // sin(pi * t) is zero at t = 0 and t = 1, so every line starts and ends at its rest
            // height and swings most at mid-width, by up to 0.22 of the height.
            const double swing =
                std::sin(std::numbers::pi * t) * std::sin(kFrequency * t + phase) * kAmplitude;
            line << QPointF(t * w, (swing + rest) * h);
        }
        result << line;
    }
    return result;
}

void StudioWave::paint(QPainter& painter, QSizeF size) {
    if (size.isEmpty())
        return;
    painter.fillRect(QRectF(QPointF(), size), VeskTheme::graphite);
    // The gradient runs from the top-left to the bottom-right corner of the whole drawing, not of
    // each line.
    const QPen pen(
        VeskGradient::between(kStroke, QPointF(0, 0), QPointF(size.width(), size.height())),
        kLineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& line : lines(size))
        painter.drawPolyline(line);
}

StudioWaveArtwork::StudioWaveArtwork(double radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius) {
    // The drawing takes no mouse input, so clicks pass to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StudioWaveArtwork::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(VeskShapes::roundedRect(rect(), m_radius));
    StudioWave::paint(painter, size());
}
