/*
 * Paints an antialiased filled circle in a fixed square that ignores the mouse and repaints when
 * its colour changes.
 */
#include "design/StatusDot.h"

#include "design/VeskShapes.h"

#include <QPainter>
#include <cmath>

StatusDot::StatusDot(const QColor& color, double size, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_size(size) {
    // Rounds up so a fractional diameter fits: 7.5 gives an 8×8 widget.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StatusDot::setColor(const QColor& color) {
    m_color = color;
    update();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(VeskShapes::circle(QRectF(0, 0, m_size, m_size)), m_color);
}
