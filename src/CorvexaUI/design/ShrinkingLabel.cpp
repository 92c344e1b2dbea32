/*
 * Draws one line scaled between m_minimumScale and 1 to fit its width, and elides it when even the
 * least scale is too wide. updateScale() recomputes the scale and the tooltip on each resize and
 * each change of text or kept end. shownText() and paintEvent() read that stored scale.
 */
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

void ShrinkingLabel::setKeptEnd(const QString& end) {
    if (end == m_keptEnd)
        return;
    m_keptEnd = end;
    updateScale();
    updateGeometry();
    update();
}

QString ShrinkingLabel::keptEnd() const {
    // A kept end that the text does not end with counts as none, so the whole text may be elided.
    return m_text.endsWith(m_keptEnd) ? m_keptEnd : QString();
}

QString ShrinkingLabel::shownText() const {
    if (!isCut())
        return m_text;
    const QFontMetricsF metrics(m_font);
    // Half a point of slack, as isCut() allows.
    const double room = width() / m_scale + 0.5;
    const QString end = keptEnd();
    const QString head = m_text.chopped(end.size());
    // The head is elided into the room left after the kept end's width, then the end is appended
    // whole.
    return metrics.elidedText(head, Qt::ElideRight, room - metrics.horizontalAdvance(end)) + end;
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
    // Room for the kept end after an ellipsis; a line without one may shrink to nothing.
    const QString end = keptEnd();
    const int least =
        end.isEmpty()
            ? 0
            : int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(QChar(0x2026) + end)));
    return {least, sizeHint().height()};
}

void ShrinkingLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateScale();
}

void ShrinkingLabel::updateScale() {
    const double natural = naturalWidth();
    // Example: natural width 200 at width 150 with least 0.7 gives 0.75; at width 100 it clamps to
    // 0.7, and 140 > 100.5 so the line is cut. Empty text keeps scale 1.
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
    // The rectangle spans the widget in scaled units, centred on the translated middle, one point
    // wider than the room shownText() elided to.
    painter.drawText(QRectF(0, -middle / m_scale, room + 1, height() / m_scale),
                     Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
