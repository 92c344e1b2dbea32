#pragma once

#include <QWidget>

class QPainter;

// Paints the product mark in the square `rect`: a dark disc, a glowing spectrum ring and the
// gold letterform. Vector drawn, sharp at every size.
void paintCorvexaMark(QPainter& painter, const QRectF& rect);

// The product mark in a `size` × `size` square.
class CorvexaMark : public QWidget {
    Q_OBJECT

public:
    explicit CorvexaMark(double size, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
};
