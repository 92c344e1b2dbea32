#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// The decorative orbit behind the welcome artworks: a tilted spectrum ring with a violet and a
// cyan glow over a soft violet haze. Its glow spreads far beyond its frame, so the page paints
// it under everything else; being no widget, it is invisible to assistive technologies.
class OrbitAccent {
public:
    // Places the orbit's frame (page coordinates) and redraws it when its size changed.
    void setFrame(const QRectF& frame, double devicePixelRatio);
    [[nodiscard]] QRectF frame() const { return m_frame; }
    // The area the drawing covers, glow included.
    [[nodiscard]] QRectF paintedRect() const;

    void paint(QPainter& painter) const;

private:
    void render(double devicePixelRatio);

    QRectF m_frame;
    QImage m_image;
};
