/*
 * Paints a frameless button as its title text followed, when a symbol name is set, by a tinted
 * symbol square. The title, font and symbol size fix the size hint, which is also the minimum.
 * Each setter that can change the size goes through changed() to refresh the accessible name,
 * geometry and paint, while a colour change only repaints.
 */
#include "design/VeskLink.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskSymbols.h"
#include "design/VeskTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

QFont linkFont() {
    return veskFont(VeskLinkStyle::fontSize, VeskLinkStyle::weight);
}

} // namespace

VeskLink::VeskLink(const QString& title, const QColor& color, const QString& symbol,
                   QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_color(color)
    , m_symbol(symbol) {
    // With a fixed policy, layouts give the link exactly its text plus symbol.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    changed();
}

void VeskLink::setTitle(const QString& title) {
    m_title = title;
    changed();
}

void VeskLink::setColor(const QColor& color) {
    m_color = color;
    update();
}

void VeskLink::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    changed();
}

void VeskLink::changed() {
    setAccessibleName(m_title);
    updateGeometry();
    update();
}

double VeskLink::titleWidth() const {
    return QFontMetricsF(linkFont()).horizontalAdvance(m_title);
}

double VeskLink::symbolSide() const {
    return VeskSymbols::boxSide(VeskLinkStyle::symbolSize);
}

QSize VeskLink::sizeHint() const {
    double width = titleWidth();
    if (!m_symbol.isEmpty())
        width += VeskLinkStyle::spacing + symbolSide();
    // Height is the taller of the text line and the symbol box, so neither is clipped vertically.
    const double height = qMax(QFontMetricsF(linkFont()).height(), symbolSide());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize VeskLink::minimumSizeHint() const {
    return sizeHint();
}

void VeskLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Disabled takes precedence over pressed, and either one dims the whole drawing, text and
    // symbol alike.
    if (!isEnabled())
        painter.setOpacity(VeskTheme::disabledOpacity);
    else if (isDown())
        painter.setOpacity(VeskPlainButtonStyle::pressedOpacity);
    const double width = titleWidth();
    painter.setFont(linkFont());
    painter.setPen(m_color);
    // The rectangle is one unit wider than the measured advance, giving the text slack at its end.
    painter.drawText(QRectF(0, 0, width + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    m_focusRing.paint(painter, rect(), VeskLinkStyle::focusRingRadius);
    if (m_symbol.isEmpty())
        return;
    const double side = symbolSide();
    // The symbol sits after the title and the spacing, centred vertically: a height of 20 and a
    // side of 16 put its top at 2.
    const QRectF box(width + VeskLinkStyle::spacing, (height() - side) / 2, side, side);
    VeskSymbols::paint(painter, m_symbol, box, m_color);
}
