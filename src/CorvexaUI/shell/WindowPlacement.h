#pragma once

#include <QRect>

// Where the window opens on a screen whose free area is `available`: at the size the previews
// show, or the free area's size where that is smaller, never below the window's minimum, centred
// on the free area; a window larger than the free area keeps its top-left corner inside it.
[[nodiscard]] QRect openingWindowGeometry(const QRect& available);
