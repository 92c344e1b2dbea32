/*
 * Draws and sizes a push button whose label is a row of spinner, leading symbol, title and
 * trailing symbol, centred on a face chosen by kind. Every setter that can change the label's
 * width calls relayout, which fixes the height, sets the minimum width and refreshes the tooltip
 * for a cut title. labelWidth sums the items and their gaps; sizeHint adds the side margins. The
 * spinner is a looping animation that only moves the arc's angle and repaints.
 */
#include "design/VeskButton.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskGradient.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbols.h"
#include "design/VeskTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr double kFullTurn = 360;
// Sixteenths of a degree, as QPainter::drawArc counts, for a three-quarter arc.
constexpr int kSpinnerSpan = 270 * 16;
constexpr int kDegreeSixteenths = 16;

const VeskButtonStyle::Size& sizeFor(bool compact) {
    return compact ? VeskButtonStyle::compact : VeskButtonStyle::regular;
}

} // namespace

void paintVeskButtonFace(QPainter& painter, const QRectF& rect, VeskButtonKind kind) {
    // Quiet buttons get no face; only the label and focus ring are drawn.
    if (kind == VeskButtonKind::quiet)
        return;
    using namespace VeskButtonStyle;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath face = VeskShapes::roundedRect(rect, cornerRadius);
    if (kind == VeskButtonKind::primary)
        painter.fillPath(face, VeskGradient::vertical(primaryFill, rect));
    else
        painter.fillPath(face, outlineFill);
    VeskShapes::strokeRoundedRectInside(
        painter, rect, cornerRadius, VeskGradient::diagonal(VeskTheme::metal, rect), borderWidth);
    painter.restore();
}

VeskButton::VeskButton(const QString& title, VeskButtonKind kind, bool compact, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_kind(kind)
    , m_compact(compact)
    , m_labelSpacing(VeskButtonStyle::symbolSpacing) {
    // The accessible name is the whole title, even when the drawn title is cut.
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    relayout();
}

void VeskButton::setTitle(const QString& title) {
    m_title = title;
    setAccessibleName(title);
    relayout();
}

void VeskButton::setKind(VeskButtonKind kind) {
    m_kind = kind;
    update();
}

void VeskButton::setCompact(bool compact) {
    m_compact = compact;
    relayout();
}

void VeskButton::setLeadingSymbol(const QString& symbolName, double size) {
    m_leading = {symbolName, size};
    relayout();
}

void VeskButton::setTrailingSymbol(const QString& symbolName, double size) {
    m_trailing = {symbolName, size};
    relayout();
}

void VeskButton::setLabelSpacing(double spacing) {
    m_labelSpacing = spacing;
    relayout();
}

void VeskButton::setShowsSpinner(bool shows) {
    if (shows == m_showsSpinner)
        return;
    m_showsSpinner = shows;
    // The animation is made on first show and kept afterwards. A loop count of -1 repeats the
    // 0-to-360 turn every spinnerTurnMs until it is stopped.
    if (shows && !m_spinner) {
        m_spinner = new QVariantAnimation(this);
        m_spinner->setStartValue(0.0);
        m_spinner->setEndValue(kFullTurn);
        m_spinner->setDuration(VeskButtonStyle::spinnerTurnMs);
        m_spinner->setLoopCount(-1);
        connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_spinnerAngle = value.toDouble();
            update();
        });
    }
    if (shows)
        m_spinner->start();
    else if (m_spinner)
        m_spinner->stop();
    // The spinner adds its size and a gap to labelWidth, so the hints must be recomputed.
    relayout();
}

void VeskButton::setTitleElides(bool elides) {
    m_titleElides = elides;
    // Maximum lets a layout shrink the button below its size hint, down to minimumSizeHint; Fixed
    // keeps it at the hint.
    setSizePolicy(elides ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Fixed);
    relayout();
}

QString VeskButton::shownTitle() const {
    if (!m_titleElides)
        return m_title;
    const QFontMetricsF metrics(veskFont(fontSize(), VeskButtonStyle::labelWeight));
    const double advance = metrics.horizontalAdvance(m_title);
    // What the symbols and the spinner take, with their gaps, stays; the title gets the rest.
    const double room = width() - 2 * sizeFor(m_compact).sideMargin - (labelWidth() - advance);
    return advance <= room ? m_title : metrics.elidedText(m_title, Qt::ElideRight, room);
}

double VeskButton::fontSize() const {
    return sizeFor(m_compact).fontSize;
}

double VeskButton::symbolSide(const Symbol& symbol) const {
    // A symbol size of 0 uses the label's font size.
    return VeskSymbols::boxSide(symbol.size > 0 ? symbol.size : fontSize());
}

double VeskButton::labelWidth(const QString& title) const {
    const QFontMetricsF metrics(veskFont(fontSize(), VeskButtonStyle::labelWeight));
    double width = metrics.horizontalAdvance(title);
    // Items are counted so that gaps go only between them: a title with one symbol has one gap,
    // and an empty title alone has none.
    int items = title.isEmpty() ? 0 : 1;
    for (const Symbol* symbol : {&m_leading, &m_trailing}) {
        if (!symbol->name.isEmpty()) {
            width += symbolSide(*symbol);
            ++items;
        }
    }
    if (m_showsSpinner) {
        width += VeskButtonStyle::spinnerSize;
        ++items;
    }
    return width + qMax(0, items - 1) * m_labelSpacing;
}

QSize VeskButton::sizeHint() const {
    const auto& size = sizeFor(m_compact);
    // Example: a regular button whose label measures 52.3 gets ceil(52.3 + 40) = 93 by 40.
    return {int(std::ceil(labelWidth() + 2 * size.sideMargin)), int(size.height)};
}

QSize VeskButton::minimumSizeHint() const {
    if (!m_titleElides || m_title.isEmpty())
        return sizeHint();
    // Room for the ellipsis alone.
    const auto& size = sizeFor(m_compact);
    // The narrowest width is the label with its title reduced to one ellipsis, keeping the symbols
    // and spinner.
    return {int(std::ceil(labelWidth(QStringLiteral("\u2026")) + 2 * size.sideMargin)),
            int(size.height)};
}

void VeskButton::relayout() {
    // The height is fixed first, then the minimum width. updateGeometry makes the parent layout
    // read the new hints.
    setFixedHeight(int(sizeFor(m_compact).height));
    setMinimumWidth(minimumSizeHint().width());
    followCut();
    updateGeometry();
    update();
}

void VeskButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // A new width can cut or uncut the title, so the tooltip is refreshed.
    followCut();
}

void VeskButton::followCut() {
    if (m_titleElides)
        veskToolTipWhenCut(this, m_title, isTitleCut());
}

QColor VeskButton::labelColor() const {
    return m_kind == VeskButtonKind::primary ? VeskButtonStyle::primaryLabel : VeskTheme::text;
}

bool VeskButton::hitButton(const QPoint& pos) const {
    // Presses in the corners outside the rounded face do not count.
    return VeskShapes::roundedRect(rect(), VeskButtonStyle::cornerRadius).contains(pos);
}

void VeskButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Disabled dimming takes precedence; it never combines with pressed dimming.
    if (!isEnabled())
        painter.setOpacity(VeskTheme::disabledOpacity);
    else if (isDown())
        painter.setOpacity(VeskButtonStyle::pressedOpacity);
    paintVeskButtonFace(painter, rect(), m_kind);
    paintLabel(painter);
    m_focusRing.paint(painter, rect(), VeskButtonStyle::cornerRadius);
}

void VeskButton::paintLabel(QPainter& painter) const {
    const QFont font = veskFont(fontSize(), VeskButtonStyle::labelWeight);
    const QColor color = labelColor();
    const QString title = shownTitle();
    // Centring uses the shown title, so an elided title is centred too.
    double x = (width() - labelWidth(title)) / 2;
    const double middle = height() / 2.0;
    // Returns a square box, vertically centred, for the next item and moves x past it and one gap.
    const auto place = [&](double side) {
        const QRectF box(x, middle - side / 2, side, side);
        x += side + m_labelSpacing;
        return box;
    };
    if (m_showsSpinner)
        paintSpinner(painter, place(VeskButtonStyle::spinnerSize));
    if (!m_leading.name.isEmpty())
        VeskSymbols::paint(painter, m_leading.name, place(symbolSide(m_leading)), color);
    if (!title.isEmpty()) {
        const double advance = QFontMetricsF(font).horizontalAdvance(title);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(x, 0, advance + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         title);
        x += advance + m_labelSpacing;
    }
    if (!m_trailing.name.isEmpty())
        VeskSymbols::paint(painter, m_trailing.name, place(symbolSide(m_trailing)), color);
}

void VeskButton::paintSpinner(QPainter& painter, const QRectF& box) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(labelColor(), VeskButtonStyle::spinnerLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double inset = VeskButtonStyle::spinnerLineWidth / 2;
    // The arc is inset by half the line width so the stroke stays inside the box. The start angle
    // is negated because Qt counts positive angles counterclockwise, so the arc turns clockwise as
    // the angle grows.
    painter.drawArc(box.adjusted(inset, inset, -inset, -inset),
                    -int(m_spinnerAngle * kDegreeSixteenths), kSpinnerSpan);
    painter.restore();
}
