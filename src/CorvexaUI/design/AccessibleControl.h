#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// Mixed into a control class to give assistive tools the role the control plays where Qt would
// guess one from its base class: a sidebar row is one page tab of a set, not a check box. Acting
// on a button with such a role through an assistive tool does exactly what a click does, so the
// program hears of it as it hears of a click; Qt's own "Toggle" flips only the checked state.
class AccessibleControl {
public:
    explicit AccessibleControl(QAccessible::Role role);
    virtual ~AccessibleControl();

    [[nodiscard]] QAccessible::Role accessibleRole() const { return m_role; }

private:
    QAccessible::Role m_role;
};

// Gives a widget of a plain class the role it plays to assistive tools, such as the list of tabs
// around the tabs; the same as mixing AccessibleControl into its class.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

// Deletes `face`, the accessible interface of a widget that stays, so that Qt makes a new one
// when it is next asked for. Qt's cache watches a widget's end once for every interface it takes
// for it, until the widget goes: the watch goes with the interface here, or each one deleted
// would leave one more behind.
void dropAccessibleInterface(QAccessibleInterface* face);

// Makes `panel` read out to assistive tools as a dialog called `title`, with `description`
// as its longer text; calling it again renames it. A screen reader names the dialog as focus
// enters it.
void presentAsDialog(QWidget& panel, const QString& title, const QString& description = {});
