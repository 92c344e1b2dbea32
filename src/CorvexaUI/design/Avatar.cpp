/*
 * Paints round initials badges, either into any painter rect through paintAvatar() or as a
 * fixed-size widget whose paintEvent() calls it with the palette's text colour.
 */
#include "design/Avatar.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskGradient.h"
#include "design/VeskShapes.h"
#include "design/VeskTypography.h"

#include <QPainter>
#include <cmath>

void paintAvatar(QPainter& painter, const QRectF& rect, const QString& initials,
                 const QColor& textColor) {
    using namespace AvatarStyle;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(VeskShapes::circle(rect), VeskGradient::diagonal(fill, rect));
    VeskShapes::strokeCircleInside(painter, rect, ring, ringWidth);
    // The font size is a fixed share of the diameter, so a larger badge gets proportionally larger
    // initials.
    painter.setFont(veskFont(rect.width() * fontPerDiameter, weight));
    painter.setPen(textColor);
    painter.drawText(rect, Qt::AlignCenter, initials);
    painter.restore();
}

Avatar::Avatar(const QString& initials, double size, QWidget* parent)
    : QWidget(parent)
    , m_initials(initials)
    , m_size(size) {
    // Rounds up, so a size of 36.5 gets a 37-pixel square and the circle painted at the exact size
    // is never clipped.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setAccessibleName(initials);
}

void Avatar::setInitials(const QString& initials) {
    m_initials = initials;
    // Keeps the spoken name in step with the painted initials; update() schedules the repaint.
    setAccessibleName(initials);
    update();
}

QSize Avatar::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintAvatar(painter, QRectF(0, 0, m_size, m_size), m_initials,
                palette().color(QPalette::WindowText));
}
