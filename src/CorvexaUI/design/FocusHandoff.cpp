#include "design/FocusHandoff.h"

#include <QApplication>
#include <QEvent>

namespace {

// Shown now, counting a block that is hiding around it: the block's own flag is already set.
bool isShown(const QWidget* widget) {
    return widget && widget->isEnabled() && widget->isVisibleTo(widget->window()) &&
           !widget->window()->isHidden();
}

bool takesTabFocus(const QWidget* widget) {
    return isShown(widget) && (widget->focusPolicy() & Qt::TabFocus);
}

bool holdsFocus(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

FocusHandoff::FocusHandoff(const QList<QWidget*>& members, QWidget* fallback, QObject* parent)
    : QObject(parent)
    , m_fallback(fallback) {
    for (QWidget* member : members) {
        m_members.append(member);
        member->installEventFilter(this);
    }
}

bool FocusHandoff::eventFilter(QObject* watched, QEvent* event) {
    // A minimized window hides and shows its widgets spontaneously; focus stays where it is.
    if (event->spontaneous())
        return false;
    // The hide event comes before Qt looks for the next control, so a focus set here stands.
    if (event->type() == QEvent::Hide)
        memberHides(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::Show)
        memberShows(static_cast<QWidget*>(watched));
    return false;
}

void FocusHandoff::memberHides(QWidget* member) {
    if (!holdsFocus(member))
        return;
    if (QWidget* next = successorOf(member))
        next->setFocus(Qt::OtherFocusReason);
}

void FocusHandoff::memberShows(QWidget* member) {
    QWidget* parked = holder();
    if (!m_fallback && parked && parked->hasFocus() && takesTabFocus(member))
        member->setFocus(Qt::OtherFocusReason);
}

QWidget* FocusHandoff::successorOf(QWidget* member) const {
    const auto at = m_members.indexOf(member);
    for (auto index = at + 1; index < m_members.size(); ++index)
        if (takesTabFocus(m_members[index]))
            return m_members[index];
    for (auto index = at - 1; index >= 0; --index)
        if (takesTabFocus(m_members[index]))
            return m_members[index];
    QWidget* last = m_fallback ? m_fallback.data() : holder();
    return isShown(last) ? last : nullptr;
}

QWidget* FocusHandoff::holder() const {
    return m_members.isEmpty() || !m_members.first() ? nullptr : m_members.first()->parentWidget();
}
