#include "design/AccessibleDialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

namespace {

// Marks the widgets that are dialogs; the factory reads it.
constexpr char kDialogProperty[] = "corvexaAccessibleDialog";

QAccessibleInterface* dialogFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(kDialogProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
}

} // namespace

void presentAsDialog(QWidget& panel, const QString& title, const QString& description) {
    QAccessible::installFactory(dialogFactory);
    if (!panel.property(kDialogProperty).toBool()) {
        panel.setProperty(kDialogProperty, true);
        // A face made before the mark would keep the plain role.
        if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&panel);
            plain && plain->role() != QAccessible::Dialog)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
    }
    panel.setAccessibleName(title);
    panel.setAccessibleDescription(description);
}
