#include "shell/NoticeToast.h"

#include "design/IconCircle.h"
#include "design/StudioCard.h"
#include "design/VeskShadow.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTheme.h"
#include "design/VeskTypography.h"
#include "design/WindowChromeStyle.h"
#include "store/CorvexaStore.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QToolButton>

namespace Style = WindowChromeStyle;

NoticeToast::NoticeToast(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_text(veskLabel(QString(), Style::toastTextSize, QFont::Normal, std::nullopt, this))
    , m_slide(new QPropertyAnimation(this, "pos", this)) {
    setAccessibleName(tr("Notice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Style::toastInset, Style::toastInset, Style::toastInset,
                            Style::toastInset);
    row->setSpacing(Style::toastSpacing);
    row->addWidget(new IconCircle(QStringLiteral("checkmark"), VeskTheme::cyan, this));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);

    auto* close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setAccessibleName(tr("Close notice"));
    close->setCursor(Qt::ArrowCursor);
    auto* closeSymbol =
        new VeskSymbolView(QStringLiteral("xmark"), Style::toastCloseSize, VeskTheme::secondary);
    auto* closeLayout = new QHBoxLayout(close);
    closeLayout->setContentsMargins(0, 0, 0, 0);
    closeLayout->addWidget(closeSymbol);
    closeSymbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    close->setFixedSize(closeSymbol->sizeHint());
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    QObject::connect(close, &QToolButton::clicked, &m_store, &CorvexaStore::dismissNotification);
    row->addWidget(close, 0, Qt::AlignVCenter);

    castShadow();
    m_slide->setDuration(Style::noticeAnimationMs);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        castShadow();
        if (!m_store.notification())
            hide();
    });
    // A widget carries one effect: it fades while it moves and casts its shadow at rest.
    QObject::connect(m_slide, &QPropertyAnimation::valueChanged, this, [this] {
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect()))
            fade->setOpacity(m_fadingIn
                                 ? m_slide->currentTime() / double(m_slide->duration())
                                 : 1.0 - m_slide->currentTime() / double(m_slide->duration()));
    });
    QObject::connect(&m_store, &CorvexaStore::notificationChanged, this, &NoticeToast::follow);
    hide();
    follow();
}

QString NoticeToast::text() const {
    return isVisible() ? m_text->text() : QString();
}

QPoint NoticeToast::restingPosition() const {
    const int width = parentWidget()->width();
    return {width - Style::toastTrailing - this->width(), Style::toastTop};
}

void NoticeToast::castShadow() {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(Style::toastShadow.color);
    shadow->setBlurRadius(Style::toastShadow.radius * 2);
    shadow->setOffset(Style::toastShadow.offset);
    setGraphicsEffect(shadow);
}

void NoticeToast::slide(QPoint from, QPoint to, bool fadingIn) {
    m_slide->stop();
    m_fadingIn = fadingIn;
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(fadingIn ? 0.0 : 1.0);
    setGraphicsEffect(fade);
    m_slide->setStartValue(from);
    m_slide->setEndValue(to);
    m_slide->start();
}

void NoticeToast::place() {
    const int maximum = Style::toastMaximumWidth;
    setFixedWidth(std::min(maximum, sizeHint().width()));
    setFixedHeight(heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());
    if (m_slide->state() != QAbstractAnimation::Running)
        move(restingPosition());
    raise();
}

void NoticeToast::follow() {
    const auto& notice = m_store.notification();
    const QPoint above(restingPosition().x(), -height());
    if (notice) {
        m_text->setText(*notice);
        const bool appearing = !isVisible();
        show();
        place();
        if (appearing)
            slide(above, restingPosition(), true);
    } else if (isVisible()) {
        slide(pos(), above, false);
    }
}

void NoticeToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStudioCardBackground(painter, QRectF(rect()), true, Style::toastRadius);
    paintStudioCardOverlay(painter, QRectF(rect()), true, Style::toastRadius);
}
