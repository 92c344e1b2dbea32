#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <optional>

// Clips a widget and everything inside it to a rounded rectangle with smooth corners, and
// optionally draws a thin border inside the edge over it all. For cards whose pictures run
// into the corners.
class RoundedClipEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    RoundedClipEffect(double radius, std::optional<QColor> border, double borderWidth,
                      QObject* parent = nullptr);

protected:
    void draw(QPainter* painter) override;

private:
    double m_radius;
    std::optional<QColor> m_border;
    double m_borderWidth;
};
