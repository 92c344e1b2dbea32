#include "design/CompositeButton.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QPainter>

class CompositeButton::Ring : public QWidget {
public:
    Ring(const KeyboardFocusRing& focusRing, double radius, QWidget* parent)
        : QWidget(parent)
        , m_focusRing(focusRing)
        , m_radius(radius) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_focusRing.paint(painter, rect(), m_radius);
    }

private:
    const KeyboardFocusRing& m_focusRing;
    double m_radius;
};

CompositeButton::CompositeButton(double radius, QWidget* parent)
    : PlainButton(parent)
    , m_radius(radius) {
    setFocusPolicy(Qt::StrongFocus);
    m_ring = new Ring(m_focusRing, m_radius, this);
}

bool CompositeButton::showsFocusRing() const {
    return m_ring->isVisibleTo(this);
}

// Only keyboard focus shows the ring; a click leaves the card as it was.
void CompositeButton::focusInEvent(QFocusEvent* event) {
    PlainButton::focusInEvent(event);
    m_focusRing.focusIn(*event);
    if (m_focusRing.shows()) {
        m_ring->setGeometry(rect());
        m_ring->raise();
        m_ring->show();
    }
}

void CompositeButton::focusOutEvent(QFocusEvent* event) {
    PlainButton::focusOutEvent(event);
    m_focusRing.focusOut();
    m_ring->hide();
}

void CompositeButton::resizeEvent(QResizeEvent* event) {
    PlainButton::resizeEvent(event);
    m_ring->setGeometry(rect());
}

void CompositeButton::childEvent(QChildEvent* event) {
    PlainButton::childEvent(event);
    // Label widgets added later go on top; the ring stays above them.
    if (event->added() && m_ring && event->child() != m_ring)
        m_ring->raise();
}
