/*
 * Draws one symbol, sized from a font size, centred in the widget and fixed to its square size
 * hint, and lets mouse events pass through to whatever lies beneath. Name and colour changes only
 * repaint, while a size change also updates the geometry.
 */
#include "design/VeskSymbolView.h"

#include "design/VeskSymbols.h"

#include <QPainter>
#include <cmath>

VeskSymbolView::VeskSymbolView(const QString& symbolName, double size, std::optional<QColor> color,
                               QWidget* parent)
    : QWidget(parent)
    , m_symbolName(symbolName)
    , m_size(size)
    , m_color(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VeskSymbolView::setSymbolName(const QString& symbolName) {
    m_symbolName = symbolName;
    update();
}

void VeskSymbolView::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

void VeskSymbolView::setSize(double size) {
    m_size = size;
    updateGeometry();
    update();
}

QSize VeskSymbolView::sizeHint() const {
    const int side = int(std::ceil(VeskSymbols::boxSide(m_size)));
    return {side, side};
}

void VeskSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without an explicit colour, the palette's window text colour is read at paint time, so the
    // symbol follows the inherited palette.
    const QColor color = m_color.value_or(palette().color(QPalette::WindowText));
    const double side = VeskSymbols::boxSide(m_size);
    QRectF box(0, 0, side, side);
    // The symbol is centred rather than placed top-left, so a widget stretched past its hint keeps
    // the symbol in the middle.
    box.moveCenter(QRectF(rect()).center());
    VeskSymbols::paint(painter, m_symbolName, box, color);
}
