/*
 * Builds the header's trailing row: a bell button that switches the store to the updates page, a
 * painted vertical rule, and an avatar button that opens the account sheet. A status dot floats
 * over the bell's top-right corner outside the layout, and an event filter on the bell moves it
 * whenever the bell moves or resizes. Store signals keep the dot's visibility, the bell's
 * accessible description and the avatar's initials current.
 */
#include "design/PageAccountActions.h"

#include "design/AccessibleText.h"
#include "design/Avatar.h"
#include "design/PlainButton.h"
#include "design/ShellStyle.h"
#include "design/StatusDot.h"
#include "design/VeskSymbolView.h"
#include "store/CorvexaStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

using namespace PageAccountActionsStyle;

PageAccountActions::PageAccountActions(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The vertical rule between the two buttons; painted by this widget.
    m_rule = new QWidget;
    // Fixed in size and mouse-transparent: it only reserves the slot whose geometry paintEvent
    // fills.
    m_rule->setFixedSize(int(ruleWidth), int(ruleHeight));
    m_rule->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(spacing));
    row->addWidget(makeBell(), 0, Qt::AlignVCenter);
    // The layout reparents the parentless rule to this widget, so its geometry is in this widget's
    // coordinates, as paintEvent needs.
    row->addWidget(m_rule, 0, Qt::AlignVCenter);
    row->addWidget(makeAvatarButton(), 0, Qt::AlignVCenter);

    // Laid over the bell's corner, not in the row: it takes no room of its own.
    m_dot = new StatusDot(dotColor, dotSize, this);
    // Kept above the row's buttons so the dot paints on top of the bell.
    m_dot->raise();
    // The filter watches the bell alone; the dot gets its first place when the layout first moves
    // or sizes the bell.
    m_bell->installEventFilter(this);

    QObject::connect(&m_store, &CorvexaStore::productsChanged, this,
                     &PageAccountActions::refreshDot);
    QObject::connect(&m_store, &CorvexaStore::accountChanged, this,
                     [this] { m_avatar->setInitials(m_store.account().initials()); });
    // Applied once here because the signals only report later changes.
    refreshDot();
    m_avatar->setInitials(m_store.account().initials());
}

PlainButton* PageAccountActions::makeBell() {
    m_bell = new PlainButton;
    auto* label = new QHBoxLayout(m_bell);
    label->setContentsMargins(0, 0, 0, 0);
    label->addWidget(new VeskSymbolView(QStringLiteral("bell"), bellSize, bellColor));
    m_bell->setToolTip(tr("Show updates"));
    m_bell->setAccessibleName(tr("Show update notifications"));
    QObject::connect(m_bell, &QAbstractButton::clicked, this,
                     [this] { m_store.setPage(CorvexaPage::updates); });
    return m_bell;
}

PlainButton* PageAccountActions::makeAvatarButton() {
    m_avatarButton = new PlainButton;
    auto* label = new QHBoxLayout(m_avatarButton);
    label->setContentsMargins(0, 0, 0, 0);
    m_avatar = new Avatar(QString(), avatarSize);
    label->addWidget(m_avatar);
    m_avatarButton->setAccessibleName(tr("Account"));
    m_avatarButton->setFocusRingRadius(avatarSize / 2);
    QObject::connect(m_avatarButton, &QAbstractButton::clicked, this,
                     [this] { m_store.setSheet(CorvexaSheet::account()); });
    return m_avatarButton;
}

bool PageAccountActions::showsUpdateDot() const {
    return !m_dot->isHidden();
}

void PageAccountActions::refreshDot() {
    // A count of zero or less hides the dot; one or more shows it.
    m_dot->setHidden(m_store.updateCount() < 1);
    m_bell->setAccessibleDescription(updatesReadyText(m_store.updateCount()));
}

void PageAccountActions::placeDot() {
    const QRect bell = m_bell->geometry();
    // Aligns the dot's right edge with the bell's: QRect::right() is left plus width minus one, so
    // a bell at x 0 and width 24 with a dot of 8 puts the dot at x 16, before dotOffset shifts it.
    const QPointF topLeft = QPointF(bell.right() + 1 - dotSize, bell.top()) + dotOffset;
    m_dot->move(topLeft.toPoint());
}

// The dot follows the bell wherever the row puts it.
bool PageAccountActions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_bell && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeDot();
    // The base filter passes the bell's events on, so the bell still handles its moves and
    // resizes.
    return QWidget::eventFilter(watched, event);
}

void PageAccountActions::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(m_rule->geometry(), ruleColor);
}
