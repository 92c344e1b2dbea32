/*
 * Paints the product mark in three layers, in order a filled disc, a glowing gradient ring and a
 * stroked letterform, either into any painter rect or as a fixed square widget that lets mouse
 * events through. paintCorvexaMark() saves and restores the painter around the layers, so its
 * antialiasing hint stays inside.
 */
#include "design/CorvexaMark.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskGradient.h"
#include "design/VeskShadow.h"
#include "design/VeskShapes.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace {

QPainterPath letterform() {
    using namespace CorvexaMarkStyle;
    QPainterPath path;
    // Two open subpaths: a three-point arch, then a bar started by moveTo() so it is not joined to
    // the arch.
    path.moveTo(letterArch[0]);
    path.lineTo(letterArch[1]);
    path.lineTo(letterArch[2]);
    path.moveTo(letterBar[0]);
    path.lineTo(letterBar[1]);
    return path;
}

void paintRing(QPainter& painter, const QRectF& rect) {
    using namespace CorvexaMarkStyle;
    const double half = ringWidth / 2;
    QPainterPath ring;
    // Inset by half the width so the centred stroke stays inside rect; the stroker turns that
    // stroke into a filled outline for the glow.
    ring.addEllipse(rect.adjusted(half, half, -half, -half));
    QPainterPathStroker stroker;
    stroker.setWidth(ringWidth);
    VeskShadow::paint(painter, stroker.createStroke(ring), ringGlow);
    VeskShapes::strokeCircleInside(painter, rect, VeskGradient::diagonal(VeskTheme::spectrum, rect),
                                   ringWidth);
}

void paintLetterform(QPainter& painter, const QRectF& rect) {
    using namespace CorvexaMarkStyle;
    const QRectF surface = rect.adjusted(letterInset, letterInset, -letterInset, -letterInset);
    // Letter points lie in a letterBox square; scaling by the shorter side keeps them square
    // inside the inset surface.
    const double scale = qMin(surface.width(), surface.height()) / letterBox;
    painter.save();
    painter.translate(surface.topLeft());
    painter.scale(scale, scale);
    // The gradient runs in letter coordinates, since the painter is already transformed.
    QPen pen(VeskGradient::between(letterStroke, {0, 0}, {letterBox, letterBox}), letterLineWidth);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(letterMiterLimit);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(letterform());
    painter.restore();
}

} // namespace

void paintCorvexaMark(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(VeskShapes::circle(rect), VeskTheme::panelDeep);
    paintRing(painter, rect);
    paintLetterform(painter, rect);
    painter.restore();
}

CorvexaMark::CorvexaMark(double size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize CorvexaMark::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void CorvexaMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCorvexaMark(painter, QRectF(0, 0, m_size, m_size));
}
