/*
 * Small painted widgets for the update cards: a one-line text that repaints without a layout pass,
 * a capsule progress bar, a looping spinner, a version badge, a symbol-and-text label and a notice
 * box. The text and the bar compare each new value with the old one and repaint only the strip
 * that changed. The badge instead asks for new geometry, because its size follows its text. The
 * spinner drives its own angle from an animation that runs only between show and hide events.
 * Sizes and colours come from the style namespaces.
 */
#include "pages/updates/UpdatesPieces.h"

#include "design/ShrinkingLabel.h"
#include "design/VeskGradient.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "pages/updates/InstallationCardModel.h"
#include "pages/updates/UpdatesStyle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kFullTurn = 360;
// Sixteenths of a degree, as QPainter::drawArc counts, for a three-quarter arc.
constexpr int kArcSpan = 270 * 16;
constexpr int kDegreeSixteenths = 16;
// Antialiasing and letter spacing can reach a pixel or two past a text's advance.
constexpr int kTextBleed = 2;
} // namespace

LiveText::LiveText(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LiveText::setText(const QString& text) {
    if (text == m_text)
        return;
    // Only the stretch the old or the new text covers needs painting again.
    const QFontMetricsF metrics(m_font);
    // The dirty width is the wider of the old and new advances, so a shrinking text still clears
    // its old tail. Going from 120.3 to 95.0 points repaints 0 to 123: ceil gives 121, plus the
    // 2-point bleed.
    const double covered =
        std::max(metrics.horizontalAdvance(m_text), metrics.horizontalAdvance(text));
    m_text = text;
    setAccessibleName(text);
    // The tooltip is refreshed both here and on resize, since either a new text or a new width can
    // change whether the text is cut.
    veskToolTipWhenCut(this, m_text, isCut());
    update(0, 0, int(std::ceil(covered)) + kTextBleed, height());
}

bool LiveText::isCut() const {
    return QFontMetricsF(m_font).horizontalAdvance(m_text) > width();
}

void LiveText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    veskToolTipWhenCut(this, m_text, isCut());
}

QSize LiveText::sizeHint() const {
    const QFontMetricsF metrics(m_font);
    return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
}

QSize LiveText::minimumSizeHint() const {
    // A zero minimum width lets a layout squeeze the line as far as it needs. The text then elides
    // instead of pushing its neighbours aside.
    return {0, sizeHint().height()};
}

void LiveText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QString shown = QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

DownloadProgressBar::DownloadProgressBar(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is fixed, and sizeHint reports width 0 while the policy is Expanding, so the
    // bar's width is whatever its layout offers.
    setFixedHeight(int(InstallationCardStyle::barHeight));
}

void DownloadProgressBar::setFraction(double fraction) {
    if (fraction == m_fraction)
        return;
    const double before = fillWidth();
    m_fraction = fraction;
    const double after = fillWidth();
    // Only the span between the old and the new end moves, with the rounded cap at either end.
    const double cap = height();
    // The dirty strip runs from one cap length before the shorter end to one point past the longer
    // end. Moving from 100 to 130 on a 5-point-high bar repaints x 95 to 131, which toAlignedRect
    // rounds outward to whole pixels.
    const double from = std::max(0.0, std::min(before, after) - cap);
    const double to = std::max(before, after) + 1;
    update(QRectF(from, 0, to - from, height()).toAlignedRect());
}

double DownloadProgressBar::fillWidth() const {
    // setFraction and paintEvent both go through this method, so the dirty strip and the painted
    // fill use one formula.
    return progressFillWidth(width(), m_fraction);
}

QSize DownloadProgressBar::sizeHint() const {
    return {0, int(InstallationCardStyle::barHeight)};
}

void DownloadProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.fillPath(VeskShapes::capsule(track), InstallationCardStyle::barTrack);
    const QRectF fill(track.topLeft(), QSizeF(fillWidth(), track.height()));
    // The gradient is laid across the fill rectangle, not the track, so its whole range always
    // spans the filled width.
    painter.fillPath(VeskShapes::capsule(fill), VeskGradient::diagonal(VeskTheme::spectrum, fill));
}

ActivitySpinner::ActivitySpinner(QWidget* parent)
    : QWidget(parent)
    , m_turn(new QVariantAnimation(this)) {
    using namespace ActivitySpinnerStyle;
    setFixedSize(int(ActivitySpinnerStyle::size), int(ActivitySpinnerStyle::size));
    // A loop count of -1 repeats forever, one pass from 0 to 360 every turnMs milliseconds. Only
    // show and hide events start and stop it.
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(kFullTurn);
    m_turn->setDuration(turnMs);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

bool ActivitySpinner::isTurning() const {
    return m_turn->state() == QAbstractAnimation::Running;
}

QSize ActivitySpinner::sizeHint() const {
    return {int(ActivitySpinnerStyle::size), int(ActivitySpinnerStyle::size)};
}

void ActivitySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void ActivitySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn->stop();
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
    using namespace ActivitySpinnerStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // A pen is centred on its path, so insetting the arc by half the pen width keeps the whole
    // stroke inside the fixed frame.
    const double inset = lineWidth / 2;
    // drawArc counts angles counter-clockwise, so the start is negated to make a growing angle
    // move the arc clockwise. At 90 degrees the arc starts at -1440 sixteenths, six o'clock, and
    // sweeps 270 degrees counter-clockwise to nine o'clock.
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                    -int(m_angle * kDegreeSixteenths), kArcSpan);
}

namespace {
QFont badgeFont() {
    return veskFont(VersionBadgeStyle::fontSize, QFont::Normal);
}
} // namespace

VersionBadge::VersionBadge(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VersionBadge::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // Unlike LiveText, the badge's size follows its text, so a new text asks the layout for new
    // geometry before repainting.
    updateGeometry();
    update();
}

QSize VersionBadge::sizeHint() const {
    using namespace VersionBadgeStyle;
    const QFontMetricsF metrics(badgeFont());
    // A 60-point advance gives an 80-point-wide hint, with 10 points on each side. The height adds
    // 5 points above and 5 below.
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * sideMargin)),
            int(std::ceil(metrics.height() + 2 * topMargin))};
}

QSize VersionBadge::minimumSizeHint() const {
    // The minimum equals the hint and the policy is Fixed, so a layout has no smaller size to give
    // the badge.
    return sizeHint();
}

void VersionBadge::paintEvent(QPaintEvent*) {
    using namespace VersionBadgeStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    VeskShapes::paintRoundedPanel(painter, face, radius, fill, border, borderWidth);
    painter.setFont(badgeFont());
    painter.setPen(textColor);
    painter.drawText(face, Qt::AlignCenter, m_text);
}

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, double size,
                         QFont::Weight weight, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(new VeskSymbolView(symbol, size, color))
    , m_text(new ShrinkingLabel(text, veskFont(size, weight), 1)) {
    // With a colour, the symbol and the text share it. Without one, the text keeps the foreground
    // it inherits.
    if (color)
        veskForeground(m_text, *color);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(VeskButtonStyle::symbolSpacing));
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // Both children have stretch 0 and the trailing stretch takes the spare width, so the pair
    // stays at the leading edge.
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

QString SymbolLabel::text() const {
    return m_text->text();
}

void SymbolLabel::setText(const QString& text) {
    m_text->setText(text);
}

void SymbolLabel::setKeptEnd(const QString& end) {
    m_text->setKeptEnd(end);
}

NoticeBox::NoticeBox(QWidget* parent)
    : QWidget(parent) {
    using namespace InstallationCardStyle;
    setFixedHeight(int(noticeHeight));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(noticeSideMargin), 0, int(noticeSideMargin), 0);
    row->addWidget(new SymbolLabel(QStringLiteral("waveform"),
                                   tr("Close your DAW before continuing."), noticeSize,
                                   QFont::Normal));
}

void NoticeBox::paintEvent(QPaintEvent*) {
    using namespace InstallationCardStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    VeskShapes::paintRoundedPanel(painter, face, noticeRadius, noticeFill, noticeBorder,
                                  noticeBorderWidth);
}
