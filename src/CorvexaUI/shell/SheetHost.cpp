#include "shell/SheetHost.h"

#include "design/FocusReturn.h"
#include "design/ModalCover.h"
#include "design/WindowChromeStyle.h"
#include "pages/library/VeskDetailSheet.h"
#include "store/CorvexaStore.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QPainter>

namespace Style = WindowChromeStyle;

SheetHost::SheetHost(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&m_store, &CorvexaStore::sheetChanged, this, &SheetHost::follow);
    hide();
    follow();
}

void SheetHost::follow() {
    const auto& wanted = m_store.sheet();
    if (!wanted) {
        // The window comes back into reach first, so that tools hear focus land in it.
        delete m_cover;
        giveFocusBack();
    }
    if (m_sheet && (!wanted || wanted->id() != m_sheet->sheet().id())) {
        // Focus in the sheet that goes waits on the host rather than wander off behind it.
        if (m_sheet->isAncestorOf(window()->focusWidget()))
            setFocus(Qt::OtherFocusReason);
        delete m_sheet;
    }
    if (!wanted) {
        hide();
        return;
    }
    // Only a sheet coming up takes note of its opener: one that replaces another (a product's
    // release notes) goes back to the first.
    if (isHidden()) {
        QWidget* focus = window()->focusWidget();
        m_opener = focus && focus != this && !isAncestorOf(focus) ? focus : nullptr;
    }
    const bool created = !m_sheet;
    if (!m_sheet) {
        m_sheet = new VeskDetailSheet(m_store, *wanted, this);
        auto* shadow = new QGraphicsDropShadowEffect(m_sheet);
        shadow->setColor(Style::sheetShadow.color);
        shadow->setBlurRadius(Style::sheetShadow.radius * 2);
        shadow->setOffset(Style::sheetShadow.offset);
        m_sheet->setGraphicsEffect(shadow);
        m_sheet->show();
    }
    place();
    show();
    raise();
    if (!m_cover)
        m_cover = new ModalCover(*this);
    if (created || !isAncestorOf(window()->focusWidget()))
        focusFirstControl();
}

// Where a screen reader names the sheet and the control; the ring shows if the keyboard
// opened it.
void SheetHost::focusFirstControl() {
    const QList<QWidget*> controls = m_sheet->focusableControls();
    if (controls.isEmpty())
        setFocus(Qt::OtherFocusReason);
    else
        controls.first()->setFocus(Qt::OtherFocusReason);
}

// While the sheet still holds focus: deleted or hidden, it would pass focus on along the tab
// chain, away from where the user was.
void SheetHost::giveFocusBack() {
    if (!holdsFocus(*this))
        return;
    focusIfShown(m_opener);
    m_opener = nullptr;
}

void SheetHost::place() {
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    if (m_sheet) {
        const QSize size = m_sheet->size();
        m_sheet->move((width() - size.width()) / 2, (height() - size.height()) / 2);
    }
}

// The sheet is modal: with focus inside it, every key is the sheet's, so the window's own
// shortcuts (the menu's F10, say) stay asleep behind it.
bool SheetHost::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void SheetHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Style::sheetScrim);
}

void SheetHost::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_store.setSheet(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab moves among the sheet's controls and never to the window behind it.
bool SheetHost::focusNextPrevChild(bool next) {
    if (m_sheet)
        return m_sheet->moveFocus(next);
    return QWidget::focusNextPrevChild(next);
}
