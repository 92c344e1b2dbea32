/*
 * Lays out plain text with QTextLayout, one layout for each newline-separated paragraph, wrapping
 * at word boundaries or anywhere, and paints the lines one by one with the chosen horizontal
 * alignment. layoutLines() is the single source for height-for-width, line counting, the cut test
 * and painting, so all of them agree. When a maximum line count is set and the text needs more
 * lines, the last kept line is replaced by the rest of its paragraph elided to the width.
 * followCut() then passes the full text and the cut state to veskToolTipWhenCut.
 */
#include "design/VeskTextBlock.h"

#include "design/VeskTypography.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

// The last line shown of a text that goes on: what is left of its paragraph, ending in an
// ellipsis whether or not the paragraph itself fits.
QString cutLine(const QString& rest, const QFontMetricsF& metrics, double width) {
    // When the remainder is itself wider than the width, normal elision already ends it in an
    // ellipsis.
    const QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
    if (cut != rest)
        return cut;
    // The remainder fits but later lines were dropped, so an ellipsis is appended and the result
    // is elided again in case that makes it too wide.
    return metrics.elidedText(rest.trimmed() + QChar(0x2026), Qt::ElideRight, width);
}

} // namespace

VeskTextBlock::VeskTextBlock(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void VeskTextBlock::setText(const QString& text) {
    // Identical text returns early and skips the relayout and repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    textChanged();
}

void VeskTextBlock::setMaximumLines(int lines) {
    // Negative counts are clamped to 0, which means no limit.
    m_maximumLines = std::max(lines, 0);
    textChanged();
}

void VeskTextBlock::setLineSpacing(double spacing) {
    m_lineSpacing = spacing;
    textChanged();
}

void VeskTextBlock::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    // Alignment does not affect line breaks, so only a repaint is needed.
    update();
}

void VeskTextBlock::setTextColor(const QColor& color) {
    m_color = color;
    update();
}

void VeskTextBlock::textChanged() {
    followCut();
    updateGeometry();
    update();
}

void VeskTextBlock::followCut() {
    // Only a block with a limit can be cut. The test uses the current width, which is why
    // resizeEvent repeats it.
    veskToolTipWhenCut(this, m_text, m_maximumLines > 0 && isCut(width()));
}

void VeskTextBlock::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followCut();
}

double VeskTextBlock::lineHeight() const {
    return QFontMetricsF(m_font).height();
}

QList<VeskTextBlock::Line> VeskTextBlock::layoutLines(double width, bool* cut) const {
    QList<Line> lines;
    if (cut)
        *cut = false;
    const QStringList paragraphs = m_text.split(u'\n');
    const QFontMetricsF metrics(m_font);
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (m_maximumLines > 0 && lines.size() >= m_maximumLines) {
                // One line too many: the last line shown carries the rest, cut with an ellipsis.
                if (cut)
                    *cut = true;
                Line& last = lines.last();
                last.text = cutLine(last.rest, metrics, width);
                last.width = metrics.horizontalAdvance(last.text);
                layout.endLayout();
                return lines;
            }
            // Trimmed so that spaces at a break are not drawn.
            const QString text = paragraph.mid(line.textStart(), line.textLength()).trimmed();
            // rest keeps everything from this line to the end of its paragraph, and cutLine() uses
            // it.
            lines.append({text, line.naturalTextWidth(), paragraph.mid(line.textStart())});
        }
        layout.endLayout();
    }
    return lines;
}

int VeskTextBlock::lineCount(int width) const {
    return int(layoutLines(width).size());
}

bool VeskTextBlock::isCut(int width) const {
    bool cut = false;
    (void)layoutLines(width, &cut);
    return cut;
}

int VeskTextBlock::heightForWidth(int width) const {
    // The width is raised to at least 1 so that a zero width still lays out.
    const auto count = layoutLines(std::max(width, 1)).size();
    if (count == 0)
        return 0;
    // Spacing goes only between lines: 3 lines of height 16 with spacing 4 give 3 × 16 + 2 × 4 =
    // 56.
    return int(std::ceil(count * lineHeight() + (count - 1) * m_lineSpacing));
}

QSize VeskTextBlock::sizeHint() const {
    const double natural = QFontMetricsF(m_font).horizontalAdvance(m_text);
    // The natural single-line width is capped at 400, so long text asks for a wrapping width
    // rather than one long line.
    const int width = int(std::ceil(std::min(natural, 400.0)));
    return {width, heightForWidth(width)};
}

QSize VeskTextBlock::minimumSizeHint() const {
    // The minimum is one line high with no width, which lets the block narrow freely.
    return {0, m_text.isEmpty() ? 0 : int(std::ceil(lineHeight()))};
}

void VeskTextBlock::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void VeskTextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(m_font);
    double y = 0;
    // Lines are laid out again at every paint, using the current width.
    for (const Line& line : layoutLines(width())) {
        double x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - line.width) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width() - line.width;
        // y is the top of the line, and adding the ascent moves the point down to the baseline
        // drawText expects.
        painter.drawText(QPointF(x, y + metrics.ascent()), line.text);
        y += lineHeight() + m_lineSpacing;
    }
}
