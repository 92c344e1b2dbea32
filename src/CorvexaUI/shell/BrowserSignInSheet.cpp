#include "shell/BrowserSignInSheet.h"

#include "design/AccessibleControl.h"
#include "design/FocusReturn.h"
#include "design/ModalCover.h"
#include "design/StudioCard.h"
#include "design/VeskButton.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTheme.h"
#include "design/VeskTypography.h"
#include "design/WindowChromeStyle.h"
#include "website/XeloSystemBrowserAuthenticator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Style = WindowChromeStyle;

BrowserSignInSheet::BrowserSignInSheet(XeloSystemBrowserAuthenticator& authenticator,
                                       QWidget* parent)
    : QWidget(parent)
    , m_authenticator(&authenticator)
    , m_card(new StudioCard(true, Style::browserCardRadius, this)) {
    m_card->setFixedWidth(Style::browserCardWidth);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(Style::browserCardInset, Style::browserCardInset,
                               Style::browserCardInset, Style::browserCardInset);
    column->setSpacing(Style::browserCardSpacing);
    column->addWidget(new VeskSymbolView(QStringLiteral("arrow.up.right.square"),
                                         Style::browserSymbolSize, VeskTheme::seafoam),
                      0, Qt::AlignHCenter);
    const QString titleText = tr("Continue in your browser");
    auto* title =
        veskLabel(titleText, Style::browserTitleSize, QFont::DemiBold, VeskTheme::text, m_card);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    const QString explanation = tr("Sign in with your Quandrel account in the browser window "
                                   "that opened. Corvexa continues here when you are done.");
    auto* text =
        veskLabel(explanation, Style::browserTextSize, QFont::Normal, VeskTheme::secondary, m_card);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addSpacing(Style::browserButtonGap);
    m_cancel = new VeskButton(tr("Cancel"), VeskButtonKind::outline, false, m_card);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    QObject::connect(m_cancel, &QAbstractButton::clicked, &authenticator,
                     &XeloSystemBrowserAuthenticator::cancel);
    presentAsDialog(*m_card, titleText, explanation);

    QObject::connect(&authenticator, &XeloSystemBrowserAuthenticator::waitingForBrowserChanged,
                     this, &BrowserSignInSheet::follow);
    follow();
}

void BrowserSignInSheet::follow() {
    const bool waiting = m_authenticator && m_authenticator->isWaitingForBrowser();
    if (!waiting) {
        // The window comes back into reach first, so that tools hear focus land in it.
        delete m_cover;
        giveFocusBack();
    }
    setVisible(waiting);
    if (waiting) {
        place();
        raise();
        if (!m_cover)
            m_cover = new ModalCover(*this);
        takeFocus();
    }
}

// Keys must not reach the controls under the scrim. The window's own focus widget counts even
// while the browser is the active window.
void BrowserSignInSheet::takeFocus() {
    QWidget* focus = window()->focusWidget();
    if (focus && !isAncestorOf(focus))
        m_focusBefore = focus;
    m_cancel->setFocus(Qt::OtherFocusReason);
}

// Before the sheet hides, or Qt would pass focus on along the window's tab chain.
void BrowserSignInSheet::giveFocusBack() {
    if (holdsFocus(*this) && !focusIfShown(m_focusBefore))
        m_cancel->clearFocus();
}

void BrowserSignInSheet::place() {
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

// The sheet is modal: with focus inside it, every key is the sheet's, so the window's own
// shortcuts (the menu's F10, say) stay asleep behind it.
bool BrowserSignInSheet::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void BrowserSignInSheet::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Style::sheetScrim);
}

void BrowserSignInSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_authenticator) {
        m_authenticator->cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab never leaves the sheet, whose one control is "Cancel".
bool BrowserSignInSheet::focusNextPrevChild(bool next) {
    m_cancel->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
