#include "design/ShrinkingLabel.h"

#include "design/VeskTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

ShrinkingLabel::ShrinkingLabel(const QString& text, const QFont& font, double minimumScale,
                               QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_minimumScale(minimumScale) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void ShrinkingLabel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateScale();
    updateGeometry();
    update();
}

double ShrinkingLabel::naturalWidth() const {
    return QFontMetricsF(m_font).horizontalAdvance(m_text);
}

bool ShrinkingLabel::isCut() const {
    return naturalWidth() * m_scale > width() + 0.5;
}

QSize ShrinkingLabel::sizeHint() const {
    return {int(std::ceil(naturalWidth())), int(std::ceil(QFontMetricsF(m_font).height()))};
}

QSize ShrinkingLabel::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void ShrinkingLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateScale();
}

void ShrinkingLabel::updateScale() {
    const double natural = naturalWidth();
    m_scale = natural > 0 ? std::clamp(width() / natural, m_minimumScale, 1.0) : 1.0;
    veskToolTipWhenCut(this, m_text, isCut());
}

void ShrinkingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(palette().color(QPalette::WindowText));
    // Scaled about the leading edge's middle, so the line stays centred in its height.
    const double middle = height() / 2.0;
    painter.translate(0, middle);
    painter.scale(m_scale, m_scale);
    const double room = width() / m_scale;
    const QString shown = QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, room + 0.5);
    painter.drawText(QRectF(0, -middle / m_scale, room + 1, height() / m_scale),
                     Qt::AlignLeft | Qt::AlignVCenter, shown);
}
