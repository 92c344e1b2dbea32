/*
 * Sets up a PlainButton to take Tab and click focus with a rounded ring.
 */
#include "design/CompositeButton.h"

CompositeButton::CompositeButton(double radius, QWidget* parent)
    : PlainButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFocusRingRadius(radius);
}
