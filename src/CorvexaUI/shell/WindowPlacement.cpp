#include "shell/WindowPlacement.h"

#include "design/WindowChromeStyle.h"
#include "shell/CorvexaPreviewRenderer.h"

QRect openingWindowGeometry(const QRect& available) {
    const QSize preview(CorvexaPreviewRenderer::kWidth, CorvexaPreviewRenderer::kHeight);
    const QSize size =
        preview.boundedTo(available.size()).expandedTo(WindowChromeStyle::minimumWindow);
    const QPoint offset((available.width() - size.width()) / 2,
                        (available.height() - size.height()) / 2);
    return {available.topLeft() + offset, size};
}
