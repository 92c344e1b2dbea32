#pragma once

#include "design/AccessibleControl.h"
#include "store/Models.h"

#include <QList>
#include <QWidget>

class Avatar;
class CorvexaStore;
class PlainButton;
class QLabel;
class SidebarRow;

// The signed-in shell's left column: the product lockup, a row per page, the settings row at
// the bottom and the account row under it. Follows the store's page, update count and account.
// Assistive tools read it as the list of the page tabs.
class VeskSidebar : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    explicit VeskSidebar(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] SidebarRow* row(CorvexaPage page) const;
    [[nodiscard]] PlainButton* lockupButton() const { return m_lockup; }
    [[nodiscard]] PlainButton* accountButton() const { return m_account; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] PlainButton* makeLockupButton();
    [[nodiscard]] SidebarRow* makeRow(CorvexaPage page);
    [[nodiscard]] PlainButton* makeAccountButton();
    void refreshSelection();
    void refreshBadge();
    void refreshAccount();

    CorvexaStore& m_store;
    QList<SidebarRow*> m_rows;
    PlainButton* m_lockup = nullptr;
    PlainButton* m_account = nullptr;
    Avatar* m_avatar = nullptr;
    QLabel* m_firstName = nullptr;
};
