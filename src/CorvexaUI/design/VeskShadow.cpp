/*
 * Renders a blurred silhouette of a path into an offscreen alpha mask at device resolution, tints
 * it with the shadow colour and draws it back at the shadow's offset. The mask is padded by the
 * spread on every side so the blur has room to fade out. The blur runs three passes, each a
 * horizontal box pass over every row followed by a vertical one over every column of the 8-bit
 * alpha.
 */
#include "design/VeskShadow.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <vector>

namespace {

// Three box passes approximate a Gaussian whose deviation is the box radius.
constexpr int kBoxPasses = 3;
// Padding per unit of radius: a radius of 4 gives a spread of ceil(12) + 1 = 13 on each side.
constexpr double kSpreadPerRadius = 3.0;

// Running-sum box blur along one row or column, where a stride of 1 walks a row and bytesPerLine
// walks a column. Samples outside [0, count) count as zero, so edges fade toward transparent.
// Results go to scratch first so that the running sum reads only unblurred input.
void boxBlurLine(uchar* data, int count, int stride, int radius, std::vector<int>& scratch) {
    scratch.assign(count, 0);
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? data[i * stride] : 0;
    for (int i = 0; i < count; ++i) {
        // Integer average over the window: a radius of 2 gives a window of 5, and a sum of 255
        // averages to 51.
        scratch[i] = sum / window;
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        sum -= leaving >= 0 ? data[leaving * stride] : 0;
        sum += entering < count ? data[entering * stride] : 0;
    }
    for (int i = 0; i < count; ++i)
        data[i * stride] = static_cast<uchar>(scratch[i]);
}

void blurAlpha(QImage& alpha, int radius) {
    std::vector<int> scratch;
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            boxBlurLine(alpha.scanLine(y), alpha.width(), 1, radius, scratch);
        for (int x = 0; x < alpha.width(); ++x)
            boxBlurLine(alpha.bits() + x, alpha.height(), int(alpha.bytesPerLine()), radius,
                        scratch);
    }
}

} // namespace

namespace VeskShadow {

void paint(QPainter& painter, const QPainterPath& shape, const VeskShadowStyle& style) {
    if (shape.isEmpty() || style.color.alpha() == 0)
        return;
    // The mask is sized in device pixels so it stays sharp on a high-DPI target, and the ratio set
    // on the result maps it back to logical size.
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double spread = std::ceil(style.radius * kSpreadPerRadius) + 1;
    const QRectF area = shape.boundingRect().adjusted(-spread, -spread, spread, spread);

    QImage alpha((area.size() * scale).toSize(), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter silhouette(&alpha);
        silhouette.setRenderHint(QPainter::Antialiasing);
        silhouette.scale(scale, scale);
        silhouette.translate(-area.topLeft());
        silhouette.fillPath(shape, Qt::black);
    }
    // Radius in device pixels. A radius that rounds to 0 skips the blur and leaves a hard-edged
    // silhouette.
    const int radius = qRound(style.radius * scale);
    if (radius > 0)
        blurAlpha(alpha, radius);

    QImage tinted(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(style.color);
    {
        QPainter mask(&tinted);
        // DestinationIn keeps the solid colour only where the mask has alpha, scaled by that
        // alpha.
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.drawImage(0, 0, alpha);
    }
    tinted.setDevicePixelRatio(scale);
    // The offset is applied only when drawing, so it moves the shadow without changing the padded
    // area it was rendered in.
    painter.drawImage(area.topLeft() + style.offset, tinted);
}

} // namespace VeskShadow
