/*
 * Sets up a flat push button that opens its menu when pressed, with no drop-down arrow and a
 * palette-set title colour. Painting goes through the style with the focus state removed, and the
 * keyboard focus ring is drawn over the result.
 */
#include "shell/WindowMenuButton.h"

#include "design/VeskTheme.h"
#include "design/VeskTypography.h"
#include "design/WindowChromeStyle.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace Style = WindowChromeStyle;

WindowMenuButton::WindowMenuButton(const QString& title, QMenu* menu, QWidget* parent)
    : QPushButton(title, parent) {
    setFlat(true);
    setMenu(menu);
    setFont(veskFont(Style::menuTextSize, QFont::Medium));
    setCursor(Qt::ArrowCursor);
    auto colours = palette();
    // The title colour is set through the palette, because the stylesheet rules below set no text
    // colour.
    colours.setColor(QPalette::ButtonText, VeskTheme::secondary);
    setPalette(colours);
    setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 2px 6px; background: transparent; }"
                       "QPushButton::menu-indicator { image: none; width: 0; }"));
}

void WindowMenuButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The ring below stands for focus; the style would add its own frame.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
    // The ring is drawn after the control, so it lies over the button's face.
    m_focusRing.paint(painter, rect(), KeyboardFocusRingStyle::plainRadius);
}
