#pragma once

#include "design/VeskTheme.h"

#include <QRectF>

class QFocusEvent;
class QPainter;

namespace KeyboardFocusRingStyle {
inline constexpr QColor color = VeskTheme::seafoam;
inline constexpr double width = 1.5;
// For controls whose shape has no corner radius of its own (a symbol, a small label).
inline constexpr double plainRadius = 4;
} // namespace KeyboardFocusRingStyle

// Whether a control shows its focus ring: only while focus that reached it with the user on the
// keyboard lasts. Qt moves focus with a Tab reason also after a click, when the clicked control
// hides, so the reason alone does not tell; the last key or pointer press does.
class KeyboardFocusRing {
public:
    KeyboardFocusRing();

    // Feed from focusInEvent and focusOutEvent; the owner repaints afterwards.
    void focusIn(const QFocusEvent& event);
    void focusOut() { m_shows = false; }
    [[nodiscard]] bool shows() const { return m_shows; }

    // Strokes the ring inside `rect` when it shows.
    void paint(QPainter& painter, const QRectF& rect, double radius) const;

private:
    bool m_shows = false;
};
