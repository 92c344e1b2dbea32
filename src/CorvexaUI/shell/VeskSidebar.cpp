/*
 * Builds the sidebar column from top to bottom: the lockup button, one SidebarRow per page except
 * settings, an expanding gap, the settings row, a divider and the account button. Rows and buttons
 * only ask the store to change the page or open a sheet. The store's pageChanged, productsChanged
 * and accountChanged signals drive refreshSelection, refreshBadge and refreshAccount, and each of
 * these also runs once at construction. m_rows holds every row made by makeRow and is what row()
 * searches. paintEvent draws the selected row's glow on the column itself.
 */
#include "shell/VeskSidebar.h"

#include "design/AccessibleText.h"
#include "design/Avatar.h"
#include "design/BrandLockup.h"
#include "design/FineDivider.h"
#include "design/PlainButton.h"
#include "design/ShellStyle.h"
#include "design/StatusDot.h"
#include "design/VeskGradient.h"
#include "design/VeskShadow.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "shell/SidebarRow.h"
#include "store/CorvexaStore.h"
#include "store/EnumText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A layout holding `widget` inside the given margins.
QHBoxLayout* inset(QWidget* widget, double left, double top, double right, double bottom) {
    auto* layout = new QHBoxLayout;
    // Fractional style margins are truncated to whole pixels.
    layout->setContentsMargins(int(left), int(top), int(right), int(bottom));
    layout->setSpacing(0);
    layout->addWidget(widget);
    return layout;
}

} // namespace

VeskSidebar::VeskSidebar(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , AccessibleControl(QAccessible::PageTabList)
    , m_store(store) {
    using namespace SidebarStyle;
    // The width is fixed by the style; the height takes whatever the window gives.
    setFixedWidth(int(SidebarStyle::width));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(sideMargin), 0, int(sideMargin), 0);
    column->setSpacing(0);
    column->addLayout(inset(makeLockupButton(), lockupSideMargin, lockupTopMargin, lockupSideMargin,
                            lockupBottomMargin));

    auto* pages = new QVBoxLayout;
    pages->setSpacing(int(rowSpacing));
    // Page rows come in allCases order; settings is skipped here and added below the gap.
    for (const CorvexaPage page : allCases<CorvexaPage>())
        if (page != CorvexaPage::settings)
            pages->addWidget(makeRow(page));
    column->addLayout(pages);

    // At least minimumGap tall, growing to push the settings row and the account button to the
    // bottom.
    column->addSpacerItem(
        new QSpacerItem(0, int(minimumGap), QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addLayout(inset(makeRow(CorvexaPage::settings), 0, 0, 0, settingsBottomMargin));
    column->addLayout(inset(new FineDivider, dividerSideMargin, 0, dividerSideMargin, 0));
    column->addWidget(makeAccountButton());

    QObject::connect(&m_store, &CorvexaStore::pageChanged, this, &VeskSidebar::refreshSelection);
    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &VeskSidebar::refreshBadge);
    QObject::connect(&m_store, &CorvexaStore::accountChanged, this, &VeskSidebar::refreshAccount);
    refreshSelection();
    refreshBadge();
    refreshAccount();
}

PlainButton* VeskSidebar::makeLockupButton() {
    // Created without a parent; the sidebar becomes its parent once the layout is installed.
    m_lockup = new PlainButton;
    auto* label = new QHBoxLayout(m_lockup);
    label->setContentsMargins(0, 0, 0, 0);
    auto* lockup = new BrandLockup(true);
    label->addWidget(lockup);
    label->addStretch();
    // The button has no text of its own, so it takes the lockup's accessible name.
    m_lockup->setAccessibleName(lockup->accessibleName());
    QObject::connect(m_lockup, &QAbstractButton::clicked, this,
                     [this] { m_store.setPage(CorvexaPage::products); });
    return m_lockup;
}

SidebarRow* VeskSidebar::makeRow(CorvexaPage page) {
    auto* row = new SidebarRow(page);
    // The check state does not change on click; it comes back through pageChanged and
    // refreshSelection.
    QObject::connect(row, &QAbstractButton::clicked, this, [this, page] { m_store.setPage(page); });
    // Settings is recorded here too, so row() and refreshSelection cover it.
    m_rows.append(row);
    return row;
}

PlainButton* VeskSidebar::makeAccountButton() {
    using namespace SidebarAccountStyle;
    m_account = new PlainButton;
    // The avatar and name start empty; refreshAccount fills them in.
    m_avatar = new Avatar(QString(), avatarSize);
    m_firstName = veskLabel(QString(), nameSize, nameWeight);

    auto* status = new QHBoxLayout;
    status->setSpacing(int(statusSpacing));
    status->addWidget(new StatusDot(dotColor, dotSize), 0, Qt::AlignVCenter);
    status->addWidget(veskLabel(tr("Account connected"), statusSize, QFont::Normal, statusColor));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(textSpacing));
    texts->addWidget(m_firstName);
    texts->addLayout(status);

    auto* label = new QHBoxLayout(m_account);
    label->setContentsMargins(int(sideMargin), int(topMargin), int(sideMargin), int(bottomMargin));
    label->setSpacing(int(spacing));
    label->addWidget(m_avatar, 0, Qt::AlignVCenter);
    label->addLayout(texts);
    label->setAlignment(texts, Qt::AlignVCenter);
    label->addStretch();
    label->addWidget(new VeskSymbolView(QStringLiteral("chevron.down"), chevronSize, chevronColor),
                     0, Qt::AlignVCenter);

    QObject::connect(m_account, &QAbstractButton::clicked, this,
                     [this] { m_store.setSheet(CorvexaSheet::account()); });
    return m_account;
}

SidebarRow* VeskSidebar::row(CorvexaPage page) const {
    for (SidebarRow* candidate : m_rows)
        if (candidate->page() == page)
            return candidate;
    // Null when no row was made for the page.
    return nullptr;
}

void VeskSidebar::refreshSelection() {
    for (SidebarRow* candidate : m_rows)
        candidate->setSelected(candidate->page() == m_store.page());
    update();
}

void VeskSidebar::refreshBadge() {
    SidebarRow* updates = row(CorvexaPage::updates);
    // Both the badge and the spoken description come from the same update count.
    updates->setBadgeCount(m_store.updateCount());
    updates->setAccessibleDescription(updatesReadyText(m_store.updateCount()));
}

void VeskSidebar::refreshAccount() {
    const CorvexaAccount& account = m_store.account();
    // The initials and first name follow every accountChanged.
    m_avatar->setInitials(account.initials());
    m_firstName->setText(account.firstName());
    // The row looks like the user's name; it opens the account sheet.
    m_account->setAccessibleName(accessibleNameFor(tr("Account"), account.firstName()));
    m_account->setAccessibleDescription(tr("Account connected"));
}

void VeskSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), VeskGradient::vertical(SidebarStyle::fill, rect()));
    // The selected row's glow reaches beyond the row, so the column paints it.
    if (SidebarRow* selected = row(m_store.page())) {
        // A band of borderWidth around the row's outline, moved from row coordinates into the
        // sidebar's, since the row's geometry is relative to the sidebar.
        QPainterPathStroker edge;
        edge.setWidth(SidebarRowStyle::borderWidth);
        const QPainterPath ring =
            edge.createStroke(selected->outline()).translated(selected->geometry().topLeft());
        // Painted on the column before the children draw, so the glow lies under the row and can
        // spread past its edges.
        VeskShadow::paint(painter, ring, SidebarRowStyle::selectedGlow);
    }
}
