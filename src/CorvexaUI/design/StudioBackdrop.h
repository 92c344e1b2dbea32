#pragma once

#include <QWidget>

class QPainter;

// Paints the window background: graphite under a faint blue-to-magenta wash.
void paintStudioBackdrop(QPainter& painter, const QRectF& rect);

// The window background as a widget. It takes no clicks: controls laid over it get them all.
class StudioBackdrop : public QWidget {
    Q_OBJECT

public:
    explicit StudioBackdrop(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
