/*
 * Draws a hairline of the metal gradient, as a painter call or as a fixed-height widget that
 * stretches to the width offered and lets mouse events through.
 */
#include "design/FineDivider.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskGradient.h"

#include <QPainter>

void paintFineDivider(QPainter& painter, const QRectF& rect) {
    painter.fillRect(rect,
                     VeskGradient::diagonal(VeskTheme::metal, rect, FineDividerStyle::opacity));
}

FineDivider::FineDivider(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(qRound(FineDividerStyle::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize FineDivider::sizeHint() const {
    // Width zero: the Expanding policy, not the hint, decides how wide it gets.
    return {0, qRound(FineDividerStyle::height)};
}

void FineDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFineDivider(painter, rect());
}
