#pragma once

#include "design/ConceptArtworkRegion.h"

#include <QWidget>

class QImage;
class QPainter;

// Draws `region` of `image` (an image of the region's source size) so that the crop rectangle,
// scaled by the larger of the two ratios, covers `target` with its centre at the target's
// centre; what lies outside `target` is cut off. An empty image draws nothing.
void paintConceptRegion(QPainter& painter, const QRectF& target, const ConceptArtworkRegion& region,
                        const QImage& image);

// One region of a packaged concept image, cropped to fill the widget.
class ConceptArtwork : public QWidget {
    Q_OBJECT

public:
    using Region = ConceptArtworkRegion;

    explicit ConceptArtwork(const Region& region, QWidget* parent = nullptr);

    [[nodiscard]] Region region() const { return m_region; }
    void setRegion(const Region& region);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Region m_region;
};
