#pragma once

#include "design/AccessibleControl.h"
#include "design/KeyboardFocusRing.h"
#include "store/Models.h"

#include <QAbstractButton>
#include <QPainterPath>

// One page's row in the sidebar: its symbol and title, and on the updates row the count of
// pending updates. Checked while its page is shown; only the sidebar changes that. Assistive tools
// read it as one page tab of the sidebar.
class SidebarRow : public QAbstractButton, public AccessibleControl {
    Q_OBJECT

public:
    explicit SidebarRow(CorvexaPage page, QWidget* parent = nullptr);

    [[nodiscard]] CorvexaPage page() const { return m_page; }
    [[nodiscard]] bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    // The number shown on the badge; 0 hides the badge.
    [[nodiscard]] int badgeCount() const { return m_badgeCount; }
    void setBadgeCount(int count);
    // Where the badge sits, empty while it is hidden.
    [[nodiscard]] QRectF badgeRect() const;
    // The rounded shape of the row, for the sidebar to paint its glow around.
    [[nodiscard]] QPainterPath outline() const;
    [[nodiscard]] bool showsFocusRing() const { return m_focusRing.shows(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] static QString symbolName(CorvexaPage page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    void paintSelection(QPainter& painter) const;
    void paintBadge(QPainter& painter) const;
    [[nodiscard]] QFont titleFont() const;

    CorvexaPage m_page;
    int m_badgeCount = 0;
    KeyboardFocusRing m_focusRing{*this};
};
