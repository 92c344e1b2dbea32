/*
 * Builds the sign-in card as a single vertical stack. From top to bottom it holds a section with
 * the title, subtitle, sign-in button and a centred secure-sign-in note; a divider inset from the
 * sides; a section with two centred links; and a strip reserved for the closing rule. The sign-in
 * button and the returning-user link both call the store's connect, and the store link opens the
 * website store. The store's isConnecting flag drives refreshConnecting, which disables and
 * retitles the button, shows its spinner and moves focus between the button and the card. The card
 * paints its own rounded background, closing rule and border.
 */
#include "shell/WelcomeSignInCard.h"

#include "design/FineDivider.h"
#include "design/ShellStyle.h"
#include "design/ShrinkingLabel.h"
#include "design/VeskButton.h"
#include "design/VeskGradient.h"
#include "design/VeskLink.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "store/CorvexaStore.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace WelcomeSignInCardStyle;

namespace {

// A row whose content sits centred in the full width.
QHBoxLayout* centredRow(double spacing, const QList<QWidget*>& items) {
    auto* row = new QHBoxLayout;
    row->setSpacing(int(spacing));
    // Stretches before and after the items take the spare width equally, so the items stay centred
    // as a group.
    row->addStretch();
    for (QWidget* item : items)
        row->addWidget(item, 0, Qt::AlignVCenter);
    row->addStretch();
    return row;
}

} // namespace

WelcomeSignInCard::WelcomeSignInCard(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    // The card expands horizontally, so it takes whatever width its column gives it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addLayout(makeSignInSection());

    auto* divider = new QHBoxLayout;
    divider->setContentsMargins(int(dividerSideMargin), 0, int(dividerSideMargin), 0);
    // The divider sits in its own row with side margins, so it stops short of the card's edges.
    divider->addWidget(new FineDivider);
    stack->addLayout(divider);
    stack->addLayout(makeLinkSection());
    // Room for the closing rule, which the card paints itself so its corners follow the clip.
    stack->addSpacing(int(FineDividerStyle::height));

    QObject::connect(&m_store, &CorvexaStore::isConnectingChanged, this,
                     &WelcomeSignInCard::refreshConnecting);
    // Called once directly so the button's title, enabled state and spinner are set before the
    // store's first change signal.
    refreshConnecting();
}

QLayout* WelcomeSignInCard::makeSignInSection() {
    m_title = new ShrinkingLabel(tr("Welcome to Corvexa"),
                                 veskFont(titleSize, titleWeight, titleTracking),
                                 WelcomePageStyle::minimumTextScale);
    auto* subtitle = veskLabel(tr("Sign in with your Quandrel account."), subtitleSize,
                               QFont::Normal, subtitleColor);
    subtitle->setWordWrap(true);

    // The title is left empty here because the constructor's call to refreshConnecting sets it
    // straight away.
    m_signIn = new VeskButton(QString(), VeskButtonKind::primary, false);
    m_signIn->setTrailingSymbol(QStringLiteral("arrow.up.right.square"), buttonSymbolSize);
    m_signIn->setLabelSpacing(buttonSpacing);
    m_signIn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(m_signIn, &QAbstractButton::clicked, &m_store, &CorvexaStore::connect);

    auto* note =
        veskLabel(tr("Secure sign-in through your browser."), noteSize, QFont::Normal, noteColor);
    auto* shield =
        new VeskSymbolView(QStringLiteral("checkmark.shield"), secureSymbolSize, secureSymbolColor);

    // The top and bottom margins are the side margin plus the extra amount, so this section has
    // more room vertically than horizontally.
    const int vertical = int(margin + extraVerticalMargin);
    auto* section = new QVBoxLayout;
    section->setContentsMargins(int(margin), vertical, int(margin), vertical);
    section->setSpacing(0);
    section->addWidget(m_title);
    section->addSpacing(int(subtitleTopMargin));
    section->addWidget(subtitle);
    section->addSpacing(int(buttonTopMargin));
    section->addWidget(m_signIn);
    section->addSpacing(int(secureTopMargin));
    section->addLayout(centredRow(secureSpacing, {shield, note}));
    return section;
}

QLayout* WelcomeSignInCard::makeLinkSection() {
    // Link titles are shown as written.
    m_storeLink = new VeskLink(QStringLiteral("Explore the store"), linkColor);
    m_returnLink = new VeskLink(QStringLiteral("Return to Corvexa."), linkColor);
    QObject::connect(m_storeLink, &QAbstractButton::clicked, &m_store,
                     &CorvexaStore::openWebsiteStore);
    // Returning users take the same connect path as the main sign-in button.
    QObject::connect(m_returnLink, &QAbstractButton::clicked, &m_store, &CorvexaStore::connect);
    auto* already = veskLabel(tr("Already signed in?"), noteSize, QFont::Normal, noteColor);

    auto* section = new QVBoxLayout;
    section->setContentsMargins(0, int(linkVerticalMargin), 0, int(linkVerticalMargin));
    section->setSpacing(int(linkSpacing));
    section->addLayout(centredRow(0, {m_storeLink}));
    section->addLayout(centredRow(returnSpacing, {already, m_returnLink}));
    return section;
}

// While the sign-in waits its button is disabled. The card holds the focus the button had, or Qt
// would pass it to the next control, and the browser sheet would give it back there.
void WelcomeSignInCard::refreshConnecting() {
    const bool connecting = m_store.isConnecting();
    if (connecting && m_signIn->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_signIn->setEnabled(!connecting);
    // This runs after the button is enabled again, so it can take focus. Focus goes back to it
    // only if the card still holds focus; if the user has moved focus elsewhere in the meantime,
    // it stays there.
    if (!connecting && hasFocus())
        m_signIn->setFocus(Qt::OtherFocusReason);
    m_signIn->setShowsSpinner(connecting);
    m_signIn->setTitle(connecting ? tr("Connecting…") : tr("Continue in browser"));
}

void WelcomeSignInCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!m_store.isConnecting())
        m_signIn->setFocus(event->reason());
}

void WelcomeSignInCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPainterPath shape = VeskShapes::roundedRect(bounds, cornerRadius);
    // The clip keeps both the gradient fill and the closing rule inside the rounded corners.
    painter.setClipPath(shape);
    painter.fillRect(bounds,
                     VeskGradient::between(surface, bounds.topRight(), bounds.bottomLeft()));
    const double rule = FineDividerStyle::height;
    // The rule fills the bottom strip that the constructor reserved with its final spacing.
    paintFineDivider(painter, QRectF(0, bounds.height() - rule, bounds.width(), rule));
    // Clipping is turned off before the border is drawn, so the clip path does not cut the
    // border's stroke.
    painter.setClipping(false);
    VeskShapes::strokeRoundedRectInside(painter, bounds, cornerRadius,
                                        VeskGradient::diagonal(VeskTheme::metal, bounds),
                                        borderWidth);
}
