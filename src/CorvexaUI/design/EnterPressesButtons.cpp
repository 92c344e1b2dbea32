/*
 * Installs one application-wide event filter that turns Return or keypad Enter on the focused
 * button into a click.
 */
#include "design/EnterPressesButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

bool isEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class EnterWatcher : public QObject {
public:
    explicit EnterWatcher(QCoreApplication& application)
        : QObject(&application) {
        application.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the focus widget's own key press counts, so the event is not handled again as it
        // propagates to parents.
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (!button || !isEnter(key))
            return false;
        // Held down, the key presses once.
        if (!key.isAutoRepeat() && button->isEnabled())
            button->click();
        // Consumed even when repeated or disabled, so the button never sees Enter itself.
        return true;
    }
};

} // namespace

void enterPressesButtons(QCoreApplication& application) {
    static QPointer<EnterWatcher> watcher;
    if (!watcher)
        watcher = new EnterWatcher(application);
}
