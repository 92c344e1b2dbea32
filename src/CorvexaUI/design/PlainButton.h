#pragma once

#include "design/KeyboardFocusRing.h"

#include <QAbstractButton>

class QGraphicsOpacityEffect;

// A frameless button whose label is ordinary widgets laid out inside it. The whole rectangle
// takes clicks (the label's widgets let them through), the label dims while pressed, and a ring
// of the focus ring radius goes around the label while the button has focus from the keyboard.
class PlainButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PlainButton(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // Whether the focus ring shows.
    [[nodiscard]] bool showsFocusRing() const;
    void setFocusRingRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Ring;

    void updatePressed();

    // Before the dimming effect, whose adding as a child already reaches childEvent.
    KeyboardFocusRing m_focusRing{*this};
    Ring* m_ring = nullptr;
    QGraphicsOpacityEffect* m_dimming;
};
