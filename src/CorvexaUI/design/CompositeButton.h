#pragma once

#include "design/PlainButton.h"

// A plain button whose label is a card or a row of widgets (a metric, a story, a tab): it takes
// focus from clicks and Tab alike, and its focus ring follows the card's corner radius.
class CompositeButton : public PlainButton {
    Q_OBJECT

public:
    explicit CompositeButton(double radius, QWidget* parent = nullptr);
};
