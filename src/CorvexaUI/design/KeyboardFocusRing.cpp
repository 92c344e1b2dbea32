#include "design/KeyboardFocusRing.h"

#include "design/VeskShapes.h"

#include <QFocusEvent>
#include <QPainter>

void KeyboardFocusRing::focusIn(const QFocusEvent& event) {
    const auto reason = event.reason();
    m_shows = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
              reason == Qt::ShortcutFocusReason;
}

void KeyboardFocusRing::paint(QPainter& painter, const QRectF& rect, double radius) const {
    if (!m_shows)
        return;
    painter.save();
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing);
    VeskShapes::strokeRoundedRectInside(painter, rect, radius, KeyboardFocusRingStyle::color,
                                        KeyboardFocusRingStyle::width);
    painter.restore();
}
