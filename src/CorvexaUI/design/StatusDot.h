/*
 * A small round indicator whose colour can change after construction while its diameter stays
 * fixed.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A filled circle of `size` points.
class StatusDot : public QWidget {
    Q_OBJECT

public:
    StatusDot(const QColor& color, double size, QWidget* parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_size;
};
