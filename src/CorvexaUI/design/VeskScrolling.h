#pragma once

class QWidget;

// Hides a scroll area's indicators on both axes; scrolling itself is unchanged. Anything that
// is not a scroll area is left alone.
void veskHideScrollIndicators(QWidget* widget);
