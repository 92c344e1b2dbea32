#pragma once

#include "design/KeyboardFocusRing.h"

#include <QPushButton>

class QMenu;

// A menu's button in the window bar: its title in the bar's status style and the menu below
// it. Reached by the keyboard it shows the design's focus ring, not the toolkit's focus frame.
class WindowMenuButton : public QPushButton {
    Q_OBJECT

public:
    WindowMenuButton(const QString& title, QMenu* menu, QWidget* parent = nullptr);

    [[nodiscard]] bool showsFocusRing() const { return m_focusRing.shows(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeyboardFocusRing m_focusRing{*this};
};
