#pragma once

#include <QWidget>

// For a panel that comes and goes over the window (a sheet, a notice): focus taken into it goes
// back where it came from when it goes, before Qt would pass it on along the window's tab chain.

// Whether the window's own focus widget is `panel` or inside it; it counts even while another
// window (the browser) is active.
[[nodiscard]] inline bool holdsFocus(const QWidget& panel) {
    const QWidget* focus = panel.window()->focusWidget();
    return focus && (focus == &panel || panel.isAncestorOf(focus));
}

// Gives focus to `target` while it still shows and takes input; false when it does not.
inline bool focusIfShown(QWidget* target) {
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}
