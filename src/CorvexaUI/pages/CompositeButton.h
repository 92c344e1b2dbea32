#pragma once

#include "design/PlainButton.h"
#include "design/VeskTheme.h"

namespace CompositeButtonStyle {
// The ring over the label while the button has the keyboard focus, as the format chips draw it.
inline constexpr QColor focusRing = VeskTheme::seafoam;
inline constexpr double focusRingWidth = 1.5;
} // namespace CompositeButtonStyle

// A plain button whose label is a card or a row of widgets (a metric, a story, a tab). It reads
// out the text it shows, and draws a ring of `radius` around the label while it has focus from
// the keyboard, over the label's own painting.
class CompositeButton : public PlainButton {
    Q_OBJECT

public:
    explicit CompositeButton(double radius, QWidget* parent = nullptr);

    // Whether the focus ring shows.
    [[nodiscard]] bool showsFocusRing() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    class Ring;

    double m_radius;
    Ring* m_ring = nullptr;
};
