#include "design/PlainButton.h"

#include "design/VeskComponentStyle.h"

#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QLayout>

PlainButton::PlainButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_dimming(new QGraphicsOpacityEffect(this)) {
    m_dimming->setOpacity(VeskPlainButtonStyle::pressedOpacity);
    m_dimming->setEnabled(false);
    setGraphicsEffect(m_dimming);
    QObject::connect(this, &QAbstractButton::pressed, this, &PlainButton::updatePressed);
    QObject::connect(this, &QAbstractButton::released, this, &PlainButton::updatePressed);
}

QSize PlainButton::sizeHint() const {
    return layout() ? layout()->sizeHint() : QSize();
}

QSize PlainButton::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize();
}

void PlainButton::paintEvent(QPaintEvent*) {}

void PlainButton::childEvent(QChildEvent* event) {
    // The label's widgets never take the mouse, so a click anywhere on the label is ours.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QAbstractButton::childEvent(event);
}

void PlainButton::updatePressed() {
    m_dimming->setEnabled(isDown());
}
