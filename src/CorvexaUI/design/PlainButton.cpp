/*
 * Implements a frameless button whose look comes wholly from child widgets laid out in it. Its
 * size hints come from that layout, its own paint does nothing, and each child widget added is
 * made mouse-transparent so clicks land on the button. An opacity effect, enabled only while the
 * button is down, dims it on press. The focus ring is a separate child kept above the label and
 * shown on focus-in only when KeyboardFocusRing judged the focus to come from the keyboard.
 */
#include "design/PlainButton.h"

#include "design/VeskComponentStyle.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>

// The label's widgets paint over the button, so the ring is a child of its own kept on top.
class PlainButton::Ring : public QWidget {
public:
    Ring(const KeyboardFocusRing& focusRing, QWidget* parent)
        : QWidget(parent)
        , m_focusRing(focusRing) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Starts hidden; only focusInEvent shows it.
        hide();
    }

    double radius = KeyboardFocusRingStyle::plainRadius;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_focusRing.paint(painter, rect(), radius);
    }

private:
    const KeyboardFocusRing& m_focusRing;
};

PlainButton::PlainButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_dimming(new QGraphicsOpacityEffect(this)) {
    m_dimming->setOpacity(VeskPlainButtonStyle::pressedOpacity);
    m_dimming->setEnabled(false);
    setGraphicsEffect(m_dimming);
    m_ring = new Ring(m_focusRing, this);
    QObject::connect(this, &QAbstractButton::pressed, this, &PlainButton::updatePressed);
    QObject::connect(this, &QAbstractButton::released, this, &PlainButton::updatePressed);
}

QSize PlainButton::sizeHint() const {
    return layout() ? layout()->sizeHint() : QSize();
}

QSize PlainButton::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize();
}

bool PlainButton::showsFocusRing() const {
    // Needs both the ring child shown and the keyboard judgement still true; isVisibleTo looks
    // only at the ring relative to this button.
    return m_ring->isVisibleTo(this) && m_focusRing.shows();
}

void PlainButton::setFocusRingRadius(double radius) {
    m_ring->radius = radius;
    m_ring->update();
}

void PlainButton::paintEvent(QPaintEvent*) {}

void PlainButton::childEvent(QChildEvent* event) {
    // The label's widgets never take the mouse, so a click anywhere on the label is ours.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QAbstractButton::childEvent(event);
    // Label widgets added later go on top; the ring stays above them.
    if (event->added() && m_ring && event->child() != m_ring)
        m_ring->raise();
}

void PlainButton::focusInEvent(QFocusEvent* event) {
    // The ring's filter on this button has already decided shows() for this focus-in before this
    // handler runs.
    QAbstractButton::focusInEvent(event);
    if (m_focusRing.shows()) {
        // Geometry is set again here so the ring covers the whole button at the moment it appears.
        m_ring->setGeometry(rect());
        m_ring->raise();
        m_ring->show();
    }
}

void PlainButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    // Hidden on any focus loss; the KeyboardFocusRing clears its own flag through its filter.
    m_ring->hide();
}

void PlainButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    m_ring->setGeometry(rect());
}

void PlainButton::updatePressed() {
    // Runs on both pressed and released, so isDown alone decides whether the dimming is on.
    m_dimming->setEnabled(isDown());
}
