/*
 * Shows the store's current notification as a toast near the parent's top trailing corner. The
 * store's notificationChanged drives follow, which fills the label through showText, sizes and
 * positions the toast through place, and animates it in or out through slide. While a slide runs,
 * a temporary opacity effect fades the toast. When the slide finishes, castShadow puts the shadow
 * back and, if the store has no notice left, focus is returned and the toast hides. Application
 * focus changes record where focus came from and tell the store to hold the notice while the
 * pointer or focus is inside.
 */
#include "shell/NoticeToast.h"

#include "design/FocusReturn.h"
#include "design/IconCircle.h"
#include "design/PlainButton.h"
#include "design/StudioCard.h"
#include "design/VeskShadow.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTheme.h"
#include "design/VeskTypography.h"
#include "design/WindowChromeStyle.h"
#include "store/CorvexaStore.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace Style = WindowChromeStyle;

namespace {

// A word wider than a whole line would be cut off where the line ends; it ends in an ellipsis
// instead, and the words after it (a version, what happened) wrap on below.
QString fitWords(const QString& text, const QFontMetricsF& metrics, double line) {
    // Splitting on single spaces keeps empty parts for runs of spaces, and join restores them
    // unchanged; only words wider than the line are elided.
    QStringList words = text.split(u' ');
    for (QString& word : words)
        if (metrics.horizontalAdvance(word) > line)
            word = metrics.elidedText(word, Qt::ElideRight, line);
    return words.join(u' ');
}

} // namespace

NoticeToast::NoticeToast(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , AccessibleControl(QAccessible::AlertMessage)
    , m_store(store)
    , m_text(veskLabel(QString(), Style::toastTextSize, QFont::Normal, std::nullopt, this))
    , m_slide(new QPropertyAnimation(this, "pos", this)) {
    setAccessibleName(tr("Notice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Style::toastInset, Style::toastInset, Style::toastInset,
                            Style::toastInset);
    row->setSpacing(Style::toastSpacing);
    m_icon = new IconCircle(QStringLiteral("checkmark"), VeskTheme::cyan, this);
    row->addWidget(m_icon);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);

    m_close = new PlainButton(this);
    m_close->setAccessibleName(tr("Close notice"));
    m_close->setCursor(Qt::ArrowCursor);
    auto* closeSymbol =
        new VeskSymbolView(QStringLiteral("xmark"), Style::toastCloseSize, VeskTheme::secondary);
    auto* closeLayout = new QHBoxLayout(m_close);
    closeLayout->setContentsMargins(0, 0, 0, 0);
    closeLayout->addWidget(closeSymbol);
    // Sized to the symbol's own hint, so the button adds no padding around the cross.
    m_close->setFixedSize(closeSymbol->sizeHint());
    // Closing only asks the store to dismiss; the slide out starts when the store's
    // notificationChanged reaches follow.
    QObject::connect(m_close, &QAbstractButton::clicked, &m_store,
                     &CorvexaStore::dismissNotification);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    // The cast yields null for an application without widgets, and then no focus is recorded or
    // held.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QObject::connect(application, &QApplication::focusChanged, this,
                         &NoticeToast::noteFocusFrom);
        QObject::connect(application, &QApplication::focusChanged, this,
                         &NoticeToast::holdWhileInUse);
    }

    castShadow();
    m_slide->setDuration(Style::noticeAnimationMs);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    // A finished slide with no notice in the store was the slide out, so focus goes back before
    // the toast hides.
    QObject::connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        castShadow();
        if (!m_store.notification()) {
            giveFocusBack();
            hide();
        }
    });
    // A widget carries one effect: it fades while it moves and casts its shadow at rest.
    QObject::connect(m_slide, &QPropertyAnimation::valueChanged, this, [this] {
        // The cast fails once castShadow has replaced the fade, so late values leave the shadow
        // alone. With a duration of, say, 200 ms, at 50 ms the opacity is 0.25 fading in and 0.75
        // fading out.
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect()))
            fade->setOpacity(m_fadingIn
                                 ? m_slide->currentTime() / double(m_slide->duration())
                                 : 1.0 - m_slide->currentTime() / double(m_slide->duration()));
    });
    QObject::connect(&m_store, &CorvexaStore::notificationChanged, this, &NoticeToast::follow);
    // Starts hidden so that follow sees a notice already in the store as appearing and slides it
    // in.
    hide();
    follow();
}

QString NoticeToast::text() const {
    // m_notice keeps the last notice after the toast hides, but text() reports it only while the
    // toast is visible.
    return isVisible() ? m_notice : QString();
}

double NoticeToast::lineWidth() const {
    // The used width is both insets, both gaps (icon to text, text to close) and the two fixed
    // widgets. For example, with inset 12, spacing 10, icon 24, close 16 and maximum 400, used is
    // 84 and the line is 316.
    const int used =
        2 * Style::toastInset + 2 * Style::toastSpacing + m_icon->width() + m_close->width();
    return Style::toastMaximumWidth - used;
}

void NoticeToast::showText(const QString& notice) {
    // The full notice is kept for text(), the accessible name and the tooltip, while the label
    // shows the fitted words.
    m_notice = notice;
    // A point of slack for the label's own rounding of the line.
    const QString shown = fitWords(notice, QFontMetricsF(m_text->font()), lineWidth() - 1);
    m_text->setText(shown);
    m_text->setAccessibleName(notice);
    veskToolTipWhenCut(m_text, notice, shown != notice);
}

void NoticeToast::announce() {
    // Sent on every follow that has a notice, so a replacement text is announced as well.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void NoticeToast::noteFocusFrom(QWidget* old, QWidget* now) {
    // Records the old widget only when focus crosses from outside into the toast, so moves between
    // the toast's own controls keep the first record. The QPointer goes null if that widget is
    // deleted.
    if (now && isAncestorOf(now) && old && old != this && !isAncestorOf(old))
        m_focusBefore = old;
}

void NoticeToast::giveFocusBack() {
    if (holdsFocus(*this))
        focusIfShown(m_focusBefore);
}

// Someone who tabbed to the toast or points at it may still be reading it.
void NoticeToast::holdWhileInUse() {
    // Runs on every application focus change and on pointer enter and leave. A hidden toast never
    // holds the notice.
    m_store.setNoticeHeld(isVisible() && (m_pointerInside || holdsFocus(*this)));
}

void NoticeToast::enterEvent(QEnterEvent* event) {
    m_pointerInside = true;
    holdWhileInUse();
    QWidget::enterEvent(event);
}

void NoticeToast::leaveEvent(QEvent* event) {
    m_pointerInside = false;
    holdWhileInUse();
    QWidget::leaveEvent(event);
}

// Clears the pointer flag and the hold, so a toast shown again does not start out held.
void NoticeToast::hideEvent(QHideEvent* event) {
    m_pointerInside = false;
    m_store.setNoticeHeld(false);
    QWidget::hideEvent(event);
}

QPoint NoticeToast::restingPosition() const {
    // Needs a parent. For example, with a parent 1000 wide, trailing 16 and a toast 360 wide, x is
    // 624.
    const int width = parentWidget()->width();
    return {width - Style::toastTrailing - this->width(), Style::toastTop};
}

void NoticeToast::castShadow() {
    // setGraphicsEffect deletes the effect it replaces, so the fade from slide goes away here.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(Style::toastShadow.color);
    shadow->setBlurRadius(Style::toastShadow.radius * 2);
    shadow->setOffset(Style::toastShadow.offset);
    setGraphicsEffect(shadow);
}

void NoticeToast::slide(QPoint from, QPoint to, bool fadingIn) {
    // Stopping first lets a new slide restart from `from` even while one is running.
    m_slide->stop();
    m_fadingIn = fadingIn;
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(fadingIn ? 0.0 : 1.0);
    // The fade replaces the shadow for the length of the slide.
    setGraphicsEffect(fade);
    m_slide->setStartValue(from);
    m_slide->setEndValue(to);
    m_slide->start();
}

void NoticeToast::place() {
    const int maximum = Style::toastMaximumWidth;
    // Capped at the maximum width. Height comes from heightForWidth when the layout reports one
    // for the wrapping label, and from sizeHint otherwise.
    setFixedWidth(std::min(maximum, sizeHint().width()));
    setFixedHeight(heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());
    // A running slide keeps its path; only a toast at rest is snapped to its corner.
    if (m_slide->state() != QAbstractAnimation::Running)
        move(restingPosition());
    // Kept above sibling widgets so the page does not cover it.
    raise();
}

void NoticeToast::follow() {
    const auto& notice = m_store.notification();
    // Same x as at rest, one toast height above the parent's top edge, where slides start and end.
    const QPoint above(restingPosition().x(), -height());
    if (notice) {
        showText(*notice);
        // Read before show(), because afterwards the toast is always visible.
        const bool appearing = !isVisible();
        show();
        place();
        // Only a first appearance slides. A new notice over a shown one just changes the text and
        // is announced.
        if (appearing)
            slide(above, restingPosition(), true);
        announce();
    } else if (isVisible()) {
        // Focus leaves while the toast is still visible, before the slide out and the hide.
        giveFocusBack();
        slide(pos(), above, false);
    }
}

void NoticeToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Background first, then the overlay, both clipped to the toast's corner radius.
    paintStudioCardBackground(painter, QRectF(rect()), true, Style::toastRadius);
    paintStudioCardOverlay(painter, QRectF(rect()), true, Style::toastRadius);
}
