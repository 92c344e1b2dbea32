#pragma once

#include "design/VeskTheme.h"

#include <QObject>
#include <QRectF>

class QPainter;
class QWidget;

namespace KeyboardFocusRingStyle {
inline constexpr QColor color = VeskTheme::seafoam;
inline constexpr double width = 1.5;
// For controls whose shape has no corner radius of its own (a symbol, a small label).
inline constexpr double plainRadius = 4;
// Room a scrolled page leaves past a control it brings into view, so the ring stays clear of the
// view's edge.
inline constexpr int viewMargin = 2;
} // namespace KeyboardFocusRingStyle

// Whether a control shows its focus ring: only while focus that reached it with the user on the
// keyboard lasts, or since a Tab that left focus on it. Qt moves focus with a Tab reason also after
// a click, when the clicked control hides, so the reason alone does not tell; the last key or
// pointer press does. The ring follows its owner's focus events itself and repaints the owner, or
// the widget that draws the ring for it; it is decided before the owner's own focusInEvent runs.
// Any pointer press hides it, also one that leaves focus where it is.
class KeyboardFocusRing : public QObject {
public:
    explicit KeyboardFocusRing(QWidget& owner);
    // For a ring that `canvas` draws around its focus proxy `owner`.
    KeyboardFocusRing(QWidget& owner, QWidget& canvas);

    [[nodiscard]] bool shows() const { return m_shows; }

    // Whether focus that arrives now for `reason` is the keyboard's, the focus a ring shows for.
    [[nodiscard]] static bool isKeyboardFocus(Qt::FocusReason reason);

    // Strokes the ring inside `rect` when it shows.
    void paint(QPainter& painter, const QRectF& rect, double radius) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hide();

    QWidget& m_owner;
    QWidget& m_canvas;
    bool m_shows = false;
};
