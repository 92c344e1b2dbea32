/*
 * Paints and animates the on/off switch. paintSpectrumSwitch() draws the capsule, the spectrum
 * fill faded by progress, and the knob at that fraction of its travel. The switch passes it
 * m_progress, which a user's flip animates through m_slide and setChecked() from code sets at
 * once.
 */
#include "design/SpectrumSwitch.h"

#include "design/VeskComponentStyle.h"
#include "design/VeskGradient.h"
#include "design/VeskShadow.h"
#include "design/VeskShapes.h"

#include <QPainter>
#include <QVariantAnimation>

void paintSpectrumSwitch(QPainter& painter, const QRectF& rect, double progress) {
    using namespace SpectrumToggleStyle;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath capsule = VeskShapes::capsule(rect);
    painter.fillPath(capsule, offFill);
    if (progress > 0) {
        // The fill is drawn at the painter's opacity times progress, and the division restores it;
        // this runs only above zero, so it never divides by zero.
        painter.setOpacity(painter.opacity() * progress);
        painter.fillPath(capsule, VeskGradient::diagonal(VeskTheme::spectrum, rect));
        painter.setOpacity(painter.opacity() / progress);
    }
    // The knob's travel runs from the leading inset at 0 to the trailing inset at 1; it is the
    // width minus the knob and both insets.
    const double travel = rect.width() - knobSize - 2 * knobInset;
    const QRectF knob(rect.left() + knobInset + travel * progress, rect.center().y() - knobSize / 2,
                      knobSize, knobSize);
    const QPainterPath knobShape = VeskShapes::circle(knob);
    VeskShadow::paint(painter, knobShape, knobShadow);
    painter.fillPath(knobShape, knobColor);
    painter.restore();
}

SpectrumSwitch::SpectrumSwitch(QWidget* parent)
    : QAbstractButton(parent)
    , AccessibleControl(QAccessible::CheckBox)
    , m_slide(new QVariantAnimation(this)) {
    setCheckable(true);
    setFixedSize(sizeHint());
    m_slide->setDuration(SpectrumToggleStyle::slideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });
    describe();
}

QSize SpectrumSwitch::sizeHint() const {
    return {int(SpectrumToggleStyle::width), int(SpectrumToggleStyle::height)};
}

void SpectrumSwitch::nextCheckState() {
    // A user's flip slides the knob; the change itself is immediate.
    const double from = m_progress;
    setChecked(!isChecked());
    m_slide->stop();
    m_slide->setStartValue(from);
    m_slide->setEndValue(isChecked() ? 1.0 : 0.0);
    m_slide->start();
    describe();
}

void SpectrumSwitch::checkStateSet() {
    // Stopping the slide keeps a running animation from moving the knob away from the end just
    // set.
    m_slide->stop();
    m_progress = isChecked() ? 1.0 : 0.0;
    describe();
    update();
}

// The name is the row's label, which SpectrumToggle gives the switch.
void SpectrumSwitch::describe() {
    setAccessibleDescription(isChecked() ? tr("On") : tr("Off"));
}

void SpectrumSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(VeskTheme::disabledOpacity);
    paintSpectrumSwitch(painter, rect(), m_progress);
    m_focusRing.paint(painter, rect(), height() / 2.0);
}
