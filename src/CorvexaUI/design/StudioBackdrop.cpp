#include "design/StudioBackdrop.h"

#include "design/VeskGradient.h"
#include "design/VeskTheme.h"

#include <QPainter>

void paintStudioBackdrop(QPainter& painter, const QRectF& rect) {
    painter.fillRect(rect, VeskTheme::graphite);
    painter.fillRect(rect, VeskGradient::diagonal(VeskTheme::backdropWash, rect));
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
