#include "design/AccessibleControl.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace {

// A button of ours as assistive tools see it: its control's role, the button's states (a chosen
// tab also reads as selected), and a click for its action.
class AccessibleButton : public QAccessibleWidget {
public:
    AccessibleButton(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {
        if (isTab())
            QObject::connect(button, &QAbstractButton::toggled, button, [button] {
                QAccessible::State changed;
                changed.selected = true;
                QAccessibleStateChangeEvent event(button, changed);
                QAccessible::updateAccessibility(&event);
            });
    }

    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        if (isTab()) {
            state.selectable = true;
            state.selected = button()->isChecked();
        }
        return state;
    }

    [[nodiscard]] QString text(QAccessible::Text kind) const override {
        const QString text = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && text.isEmpty() ? button()->text() : text;
    }

    // A tab is chosen by pressing it; anything else checkable is toggled.
    [[nodiscard]] QStringList actionNames() const override {
        QStringList names;
        if (button()->isEnabled())
            names << (button()->isCheckable() && !isTab() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    // The click decides what a control of a set does when it is the chosen one already: it stays
    // chosen, as under the mouse.
    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    [[nodiscard]] QAbstractButton* button() const {
        return static_cast<QAbstractButton*>(widget());
    }
    [[nodiscard]] bool isTab() const { return role() == QAccessible::PageTab; }
};

QAccessibleInterface* controlInterface(const QString&, QObject* object) {
    const auto* control = dynamic_cast<const AccessibleControl*>(object);
    if (!control)
        return nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return new AccessibleButton(button, control->accessibleRole());
    if (auto* widget = qobject_cast<QWidget*>(object))
        return new QAccessibleWidget(widget, control->accessibleRole());
    return nullptr;
}

} // namespace

AccessibleControl::AccessibleControl(QAccessible::Role role)
    : m_role(role) {
    // Before the first control can be asked for; Qt asks the factories installed last first.
    static const bool installed = [] {
        QAccessible::installFactory(&controlInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

AccessibleControl::~AccessibleControl() = default;

AccessibleGroup::AccessibleGroup(QAccessible::Role role, QWidget* parent)
    : QWidget(parent)
    , AccessibleControl(role) {}
