#pragma once

#include "design/KeyboardFocusRing.h"
#include "design/PlainButton.h"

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
    KeyboardFocusRing m_focusRing;
    Ring* m_ring = nullptr;
};
