#pragma once

#include <QAccessible>
#include <QWidget>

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

// A plain container that assistive tools read as one whole of `role`, such as the list of tabs
// around the tabs.
class AccessibleGroup : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    explicit AccessibleGroup(QAccessible::Role role, QWidget* parent = nullptr);
};
