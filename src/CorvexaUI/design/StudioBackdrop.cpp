#include "design/StudioBackdrop.h"

#include "design/VeskGradient.h"
#include "design/VeskTheme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Qt's raster engine splits a fill of more than about 96 pixel rows across its thread pool,
// which it starts on first use; for the whole window that start cost more than the fill.
// Bands of at most 64 pixel rows stay on the painting thread and give the same pixels.
constexpr int kBandPixelRows = 64;
} // namespace

void paintStudioBackdrop(QPainter& painter, const QRectF& rect) {
    const auto wash = VeskGradient::diagonal(VeskTheme::backdropWash, rect);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal band = std::max<qreal>(1.0, std::floor(kBandPixelRows / std::ceil(ratio)));
    for (qreal top = rect.top(); top < rect.bottom(); top += band) {
        const QRectF strip(rect.left(), top, rect.width(), std::min(band, rect.bottom() - top));
        painter.fillRect(strip, VeskTheme::graphite);
        painter.fillRect(strip, wash);
    }
}

StudioBackdrop::StudioBackdrop(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StudioBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintStudioBackdrop(painter, rect());
}
