#pragma once

#include "design/VeskTheme.h"

#include <QRectF>

class QFocusEvent;
class QPainter;

namespace KeyboardFocusRingStyle {
inline constexpr QColor color = VeskTheme::seafoam;
inline constexpr double width = 1.5;
} // namespace KeyboardFocusRingStyle

// Whether a control shows its focus ring: only while focus that came from the keyboard (Tab,
// Backtab, a shortcut) lasts, so a click leaves the control looking as it did.
class KeyboardFocusRing {
public:
    // Feed from focusInEvent and focusOutEvent; the owner repaints afterwards.
    void focusIn(const QFocusEvent& event);
    void focusOut() { m_shows = false; }
    [[nodiscard]] bool shows() const { return m_shows; }

    // Strokes the ring inside `rect` when it shows.
    void paint(QPainter& painter, const QRectF& rect, double radius) const;

private:
    bool m_shows = false;
};
