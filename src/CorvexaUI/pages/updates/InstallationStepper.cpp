/*
 * Draws a row of step circles on a track with a label under each, all derived from the active
 * step. stepperGeometry splits the width into one column per step and lays a gradient line over
 * the track up to the active step; paintStep draws each circle by its stepLook. setActiveStep
 * repaints and rewrites the accessible description only when the step changes.
 */
#include "pages/updates/InstallationStepper.h"

#include "design/VeskGradient.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbols.h"
#include "design/VeskTypography.h"
#include "pages/updates/UpdatesStyle.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

using namespace InstallationStepperStyle;

namespace {
// A square box sized for the checkmark and centred on the circle.
QRectF symbolBox(const QRectF& circle) {
    const double side = VeskSymbols::boxSide(checkmarkSize);
    QRectF box(0, 0, side, side);
    box.moveCenter(circle.center());
    return box;
}
} // namespace

// With activeStep 2, steps 0 and 1 are done, 2 is current and 3 is future; with 4, every step is
// done.
StepLook stepLook(int index, int activeStep) {
    if (index < activeStep)
        return StepLook::done;
    return index == activeStep ? StepLook::current : StepLook::future;
}

// The track starts at the first column's centre and runs width minus one column. The line covers
// activeStep / (steps − 1) of it: step 2 of 4 covers two thirds, step 0 none, and step 4 is
// clamped to the whole track.
StepperGeometry stepperGeometry(double width, int activeStep) {
    StepperGeometry geometry;
    geometry.columnWidth = width * columnShare;
    const double trackWidth = width - geometry.columnWidth;
    const double fraction = std::min(activeStep / double(steps - 1), 1.0);
    geometry.track = QRectF(geometry.columnWidth / 2, lineTop, trackWidth, lineHeight);
    geometry.line = QRectF(geometry.track.topLeft(), QSizeF(trackWidth * fraction, lineHeight));
    return geometry;
}

InstallationStepper::InstallationStepper(QStringList labels, QWidget* parent)
    : QWidget(parent)
    , m_labels(std::move(labels)) {
    // Labels past the fourth have no column to stand in.
    m_labels = m_labels.mid(0, steps);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_labels.join(QStringLiteral(", ")));
    // Set here so a screen reader has a description before any setActiveStep call.
    describeActiveStep();
}

void InstallationStepper::setActiveStep(int activeStep) {
    // An unchanged step skips both the description update and the repaint.
    if (activeStep == m_activeStep)
        return;
    m_activeStep = activeStep;
    describeActiveStep();
    update();
}

// Only the circles' look tells which step is under way; a screen reader reads it from here.
void InstallationStepper::describeActiveStep() {
    // A step at or past the last column means the strip is finished, as with 4 from a complete
    // phase.
    if (m_activeStep >= steps) {
        setAccessibleDescription(tr("All steps done"));
        return;
    }
    const QString step = tr("Step %1 of %2").arg(m_activeStep + 1).arg(steps);
    // Falls back to "Step n of m" when there is no label for the active step.
    setAccessibleDescription(
        m_activeStep < m_labels.size() ? tr("%1: %2").arg(step, m_labels[m_activeStep]) : step);
}

QSize InstallationStepper::sizeHint() const {
    // A width of 0 leaves the width to the layout under the Expanding policy; only the height is
    // fixed.
    return {0, int(stripHeight)};
}

QSize InstallationStepper::minimumSizeHint() const {
    return sizeHint();
}

void InstallationStepper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto geometry = stepperGeometry(width(), m_activeStep);
    painter.fillRect(geometry.track, track);
    // At step 0 the line has no width, so no gradient is painted.
    if (geometry.line.width() > 0)
        painter.fillRect(geometry.line, VeskGradient::diagonal(VeskTheme::spectrum, geometry.line));
    for (int index = 0; index < steps; ++index)
        paintStep(painter, index,
                  QRectF(index * geometry.columnWidth, 0, geometry.columnWidth, height()));
}

void InstallationStepper::paintStep(QPainter& painter, int index, const QRectF& column) const {
    const StepLook look = stepLook(index, m_activeStep);
    // Each circle sits at the top of its column, centred horizontally.
    const QRectF circle(column.center().x() - circleSize / 2, 0, circleSize, circleSize);
    switch (look) {
    case StepLook::done:
        painter.fillPath(VeskShapes::circle(circle), doneFill);
        VeskShapes::strokeCircleInside(painter, circle, doneRing, doneRingWidth);
        VeskSymbols::paint(painter, QStringLiteral("checkmark"), symbolBox(circle), checkmark);
        break;
    case StepLook::current:
        painter.fillPath(VeskShapes::circle(circle), currentFill);
        VeskShapes::strokeCircleInside(painter, circle, currentRing, currentRingWidth);
        break;
    case StepLook::future:
        painter.fillPath(VeskShapes::circle(circle), futureFill);
        VeskShapes::strokeCircleInside(painter, circle, futureRing, futureRingWidth);
        break;
    }
    // Columns without a label draw only their circle.
    if (index >= m_labels.size())
        return;
    const bool current = look == StepLook::current;
    const QFont font =
        veskFont(labelSize, current ? currentLabelWeight : labelWeight, labelTracking);
    painter.setFont(font);
    painter.setPen(current ? currentLabel : label);
    // One line of text right under the circle, as wide as the column so the label centres on it.
    const QRectF text(column.left(), circle.bottom() + labelSpacing, column.width(),
                      QFontMetricsF(font).height());
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, m_labels[index]);
}
