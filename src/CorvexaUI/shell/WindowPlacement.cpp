#include "shell/WindowPlacement.h"

#include "design/WindowChromeStyle.h"
#include "shell/CorvexaPreviewRenderer.h"

#include <algorithm>

QRect openingWindowGeometry(const QRect& available) {
    const QSize preview(CorvexaPreviewRenderer::kWidth, CorvexaPreviewRenderer::kHeight);
    const QSize size =
        preview.boundedTo(available.size()).expandedTo(WindowChromeStyle::minimumWindow);
    // Where the minimum is larger than the free area, the window hangs past its right or bottom
    // edge: the top-left corner, with the window bar's buttons, stays on the screen.
    const QPoint offset(std::max(0, (available.width() - size.width()) / 2),
                        std::max(0, (available.height() - size.height()) / 2));
    return {available.topLeft() + offset, size};
}
