#pragma once

class QScrollArea;
class QWidget;

// Hides a scroll area's indicators on both axes; scrolling itself is unchanged. Anything that
// is not a scroll area is left alone.
void veskHideScrollIndicators(QWidget* widget);

// Scrolls `area` just enough to show a control inside it whole, with its focus ring, whenever
// keyboard focus lands there from elsewhere: Tab or Backtab from outside the area, focus given
// back after a sheet, a page put in place. Tab between the area's own controls is left to the
// area, which follows it itself; focus that a click or the window coming back brings moves
// nothing.
void veskKeepKeyboardFocusInView(QScrollArea& area);
