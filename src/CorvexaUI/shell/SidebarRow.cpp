/*
 * A checkable button for one sidebar page, painted by hand: selection fill and spectrum border,
 * the page's symbol, its title, an optional count badge and then the keyboard focus ring.
 * Selection and badge changes call updateGeometry, because the title weight and the badge both
 * change sizeHint. Clicking never toggles the check state; only setSelected changes it.
 */
#include "shell/SidebarRow.h"

#include "design/ShellStyle.h"
#include "design/VeskGradient.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbols.h"
#include "design/VeskTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

using namespace SidebarRowStyle;

SidebarRow::SidebarRow(CorvexaPage page, QWidget* parent)
    : QAbstractButton(parent)
    , AccessibleControl(QAccessible::PageTab)
    , m_page(page) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only the height is fixed; the width stretches to the column.
    setFixedHeight(int(rowHeight));
    setAccessibleName(title(page));
}

QString SidebarRow::symbolName(CorvexaPage page) {
    switch (page) {
    case CorvexaPage::overview:
        return QStringLiteral("house");
    case CorvexaPage::products:
        return QStringLiteral("square.3.layers.3d");
    case CorvexaPage::updates:
        return QStringLiteral("arrow.down.circle");
    case CorvexaPage::news:
        return QStringLiteral("newspaper");
    case CorvexaPage::settings:
        return QStringLiteral("gearshape");
    }
    // Fallback for a value outside the listed pages; the symbol lookup gets an empty name.
    return {};
}

void SidebarRow::setSelected(bool selected) {
    setChecked(selected);
    // A selected title uses a different weight, which can change its width in sizeHint.
    updateGeometry();
    update();
}

void SidebarRow::setBadgeCount(int count) {
    // Negative counts clamp to 0, which hides the badge.
    m_badgeCount = qMax(0, count);
    updateGeometry();
    update();
}

// The page decides the selection: a click asks the store, and the sidebar checks the row back.
void SidebarRow::nextCheckState() {}

QFont SidebarRow::titleFont() const {
    return veskFont(titleSize, isSelected() ? selectedWeight : regularWeight);
}

QRectF SidebarRow::badgeRect() const {
    if (m_badgeCount <= 0)
        return {};
    // Placed at the right margin and centred vertically. For example, width 200, sideMargin 12,
    // badgeSize 20 and rowHeight 40 give (168, 10, 20, 20).
    return {width() - sideMargin - badgeSize, (rowHeight - badgeSize) / 2, badgeSize, badgeSize};
}

QPainterPath SidebarRow::outline() const {
    return VeskShapes::roundedRect(rect(), cornerRadius);
}

QSize SidebarRow::sizeHint() const {
    // Measured with the current title font, so the width changes with selection.
    double width = 2 * sideMargin + symbolFrameWidth + spacing +
                   QFontMetricsF(titleFont()).horizontalAdvance(title(m_page));
    if (m_badgeCount > 0)
        width += spacing + badgeSize;
    return {int(std::ceil(width)), int(rowHeight)};
}

QSize SidebarRow::minimumSizeHint() const {
    // Keeps only the margins and the symbol frame, so a narrow row can cut its title.
    return {int(2 * sideMargin + symbolFrameWidth), int(rowHeight)};
}

bool SidebarRow::hitButton(const QPoint& pos) const {
    // Presses in the cut-off corners outside the rounded shape do not count.
    return outline().contains(pos);
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pressed opacity dims everything painted after it.
    if (isDown())
        painter.setOpacity(VeskPlainButtonStyle::pressedOpacity);
    if (isSelected())
        paintSelection(painter);

    const double middle = rowHeight / 2;
    const double side = VeskSymbols::boxSide(symbolSize);
    QRectF symbolBox(0, 0, side, side);
    symbolBox.moveCenter({sideMargin + symbolFrameWidth / 2, middle});
    VeskSymbols::paint(painter, symbolName(m_page), symbolBox,
                       isSelected() ? selectedSymbol : SidebarRowStyle::symbol);

    const double titleX = sideMargin + symbolFrameWidth + spacing;
    // The title stops one spacing before the badge, or at the right margin when there is no badge.
    const double titleEnd = m_badgeCount > 0 ? badgeRect().left() - spacing : width() - sideMargin;
    painter.setFont(titleFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(titleX, 0, titleEnd - titleX, rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title(m_page));

    if (m_badgeCount > 0)
        paintBadge(painter);
    // Painted last, so it sits over the selection and the badge.
    m_focusRing.paint(painter, rect(), cornerRadius);
}

void SidebarRow::paintSelection(QPainter& painter) const {
    const QRectF bounds = rect();
    painter.fillPath(outline(), VeskGradient::diagonal(selectedFill, bounds));
    VeskShapes::strokeRoundedRectInside(painter, bounds, cornerRadius,
                                        VeskGradient::diagonal(VeskTheme::spectrum, bounds),
                                        borderWidth);
}

void SidebarRow::paintBadge(QPainter& painter) const {
    const QRectF badge = badgeRect();
    painter.fillPath(VeskShapes::circle(badge), badgeFill);
    painter.setFont(veskFont(badgeFontSize, badgeWeight));
    painter.setPen(badgeText);
    painter.drawText(badge, Qt::AlignCenter, QString::number(m_badgeCount));
}
