/*
 * Holds two alternative children, each covering the whole container, and shows one of them: the
 * wide child while its sizeHint width is at most the current width, otherwise the narrow one.
 * choose() runs from the constructor and from every resize. It places the chosen child over rect()
 * and swaps visibility only when the choice changes or the chosen child is hidden.
 */
#include "design/VeskHorizontalFit.h"

#include <QResizeEvent>

VeskHorizontalFit::VeskHorizontalFit(QWidget* wide, QWidget* narrow, QWidget* parent)
    : QWidget(parent)
    , m_wide(wide)
    , m_narrow(narrow) {
    m_wide->setParent(this);
    m_narrow->setParent(this);
    // Starts hidden to match the initial false of m_showsWide, and choose() then shows whichever
    // child fits.
    m_wide->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    choose();
}

bool VeskHorizontalFit::wideFits(int width) const {
    return m_wide->sizeHint().width() <= width;
}

QWidget* VeskHorizontalFit::chosen(int width) const {
    return wideFits(width) ? m_wide : m_narrow;
}

// The ideal size is the wide one's; the container can shrink to what the narrow one needs.
QSize VeskHorizontalFit::sizeHint() const {
    const QSize wide = m_wide->sizeHint();
    // Height follows the child chosen for the current width: at width 300 with a wide hint of 400
    // it reports width 400 and the narrow child's height.
    return {wide.width(), chosen(width())->sizeHint().height()};
}

QSize VeskHorizontalFit::minimumSizeHint() const {
    return m_narrow->minimumSizeHint();
}

bool VeskHorizontalFit::hasHeightForWidth() const {
    return m_wide->hasHeightForWidth() || m_narrow->hasHeightForWidth();
}

int VeskHorizontalFit::heightForWidth(int width) const {
    QWidget* shown = chosen(width);
    return shown->hasHeightForWidth() ? shown->heightForWidth(width) : shown->sizeHint().height();
}

void VeskHorizontalFit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    choose();
}

void VeskHorizontalFit::choose() {
    const bool wide = wideFits(width());
    QWidget* shown = wide ? m_wide : m_narrow;
    QWidget* hidden = wide ? m_narrow : m_wide;
    shown->setGeometry(rect());
    // The visibility test covers a first choice of narrow, where wide equals m_showsWide yet
    // narrow was never shown. updateGeometry() lets the parent layout pick up the new child's
    // hints.
    if (wide != m_showsWide || !shown->isVisibleTo(this)) {
        m_showsWide = wide;
        hidden->hide();
        shown->show();
        updateGeometry();
    }
}
