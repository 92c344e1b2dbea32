#pragma once

#include <QList>
#include <QPolygonF>
#include <QSizeF>
#include <QWidget>

class QPainter;

// The decorative drawing of the overview's story rows: eighteen gradient sine lines over the
// graphite backdrop, computed from the size alone.
namespace StudioWave {
inline constexpr int lineCount = 18;
inline constexpr int segments = 100;

// The lines from first to last, each a polyline of segments + 1 points across the width; no
// lines for an empty size.
[[nodiscard]] QList<QPolygonF> lines(QSizeF size);
// The line's height at rest, as a fraction of the height: where it starts and ends.
[[nodiscard]] double restHeight(int line);

void paint(QPainter& painter, QSizeF size);
} // namespace StudioWave

// The drawing filling the widget, clipped to a rounded rectangle of `radius`.
class StudioWaveArtwork : public QWidget {
    Q_OBJECT

public:
    explicit StudioWaveArtwork(double radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};
