/*
 * Paints a round badge of one colour: a faint filled disc, a symbol centred on it and a ring
 * stroked inside the disc's edge. The IconCircle widget keeps a symbol and a colour, is sized to
 * exactly the disc, lets mouse presses pass through it, and repaints through the same free
 * function whenever a setter runs.
 */
#include "design/IconCircle.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskGradient.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbols.h"

#include <QPainter>

void paintIconCircle(QPainter& painter, const QRectF& rect, const QString& symbol,
                     const QColor& color) {
    using namespace IconCircleStyle;
    // The disc always takes the style diameter, whatever the size of `rect`, and is only centred
    // in it.
    QRectF disc(0, 0, diameter, diameter);
    disc.moveCenter(rect.center());
    // Saved and restored so the antialiasing hint does not stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(VeskShapes::circle(disc), VeskGradient::withOpacity(color, fillOpacity));
    const double side = VeskSymbols::boxSide(symbolSize);
    QRectF box(0, 0, side, side);
    box.moveCenter(disc.center());
    VeskSymbols::paint(painter, symbol, box, color);
    VeskShapes::strokeCircleInside(painter, disc, VeskGradient::withOpacity(color, ringOpacity),
                                   ringWidth);
    painter.restore();
}

IconCircle::IconCircle(const QString& symbol, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(color) {
    setFixedSize(int(IconCircleStyle::diameter), int(IconCircleStyle::diameter));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconCircle::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void IconCircle::setColor(const QColor& color) {
    m_color = color;
    update();
}

void IconCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintIconCircle(painter, rect(), m_symbol, m_color);
}
