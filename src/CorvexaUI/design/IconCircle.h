#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// Paints a symbol on a faint disc with a ring, all in `color`, centred in `rect`.
void paintIconCircle(QPainter& painter, const QRectF& rect, const QString& symbol,
                     const QColor& color);

// A 34-point round badge holding one symbol.
class IconCircle : public QWidget {
    Q_OBJECT

public:
    IconCircle(const QString& symbol, const QColor& color, QWidget* parent = nullptr);

    [[nodiscard]] QString symbol() const { return m_symbol; }
    [[nodiscard]] QColor color() const { return m_color; }
    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_color;
};
