#include "design/AccessibleControl.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>
#include <QtGui/private/qaccessiblecache_p.h>
#include <optional>

namespace {

// Holds the role setAccessibleRole() gives a widget of a plain class.
constexpr char kRoleProperty[] = "corvexaAccessibleRole";

// A button of ours as assistive tools see it: its control's role, the button's states (a chosen
// tab also reads as selected), and a click for its action.
class AccessibleButton : public QAccessibleWidget {
public:
    AccessibleButton(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {
        if (isTab())
            m_selectionNotice =
                QObject::connect(button, &QAbstractButton::toggled, button, [button] {
                    QAccessible::State changed;
                    changed.selected = true;
                    QAccessibleStateChangeEvent event(button, changed);
                    QAccessible::updateAccessibility(&event);
                });
    }
    // The button outlives its face: a sheet over it swaps the face for another and back.
    ~AccessibleButton() override { QObject::disconnect(m_selectionNotice); }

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

    QMetaObject::Connection m_selectionNotice;
};

// The role a widget was given, by its class or by setAccessibleRole(); none for the others.
std::optional<QAccessible::Role> roleOf(QObject* object) {
    if (const auto* control = dynamic_cast<const AccessibleControl*>(object))
        return control->accessibleRole();
    const QVariant given = object->property(kRoleProperty);
    if (given.isValid())
        return QAccessible::Role(given.toInt());
    return std::nullopt;
}

QAccessibleInterface* controlInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const auto role = roleOf(object);
    if (!role)
        return nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return new AccessibleButton(button, *role);
    return new QAccessibleWidget(static_cast<QWidget*>(object), *role);
}

// Before the first control can be asked for; Qt asks the factories installed last first.
void installControlInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&controlInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

AccessibleControl::AccessibleControl(QAccessible::Role role)
    : m_role(role) {
    installControlInterfaces();
}

AccessibleControl::~AccessibleControl() = default;

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    installControlInterfaces();
    if (widget.property(kRoleProperty) == QVariant(int(role)))
        return;
    widget.setProperty(kRoleProperty, int(role));
    // A face made before the role was given keeps the role it was made with.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
        made && made->role() != role)
        dropAccessibleInterface(made);
}

void dropAccessibleInterface(QAccessibleInterface* face) {
    QObject* object = face->object();
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
    if (object)
        QObject::disconnect(object, &QObject::destroyed, QAccessibleCache::instance(), nullptr);
}

void presentAsDialog(QWidget& panel, const QString& title, const QString& description) {
    setAccessibleRole(panel, QAccessible::Dialog);
    panel.setAccessibleName(title);
    panel.setAccessibleDescription(description);
}
