#pragma once

#include <QWidget>

class QPainter;

// Paints the gold hairline rule across `rect`.
void paintFineDivider(QPainter& painter, const QRectF& rect);

// A 1-point rule of the metal gradient, as wide as it is offered.
class FineDivider : public QWidget {
    Q_OBJECT

public:
    explicit FineDivider(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
