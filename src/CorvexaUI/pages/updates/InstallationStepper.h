#pragma once

#include "store/Models.h"

#include <QRectF>
#include <QStringList>
#include <QWidget>

// How one step of the strip looks against the active step.
enum class StepLook { done, current, future };

[[nodiscard]] StepLook stepLook(int index, int activeStep);

// Where the strip's pieces go at a width: one column per step, the track between the first and
// the fourth column's centres, and the progress line over it up to the active step.
struct StepperGeometry {
    double columnWidth = 0;
    QRectF track;
    QRectF line;

    bool operator==(const StepperGeometry&) const = default;
};

[[nodiscard]] StepperGeometry stepperGeometry(double width, int activeStep);

// The four-step strip of the installation card: circles on a line with a label under each,
// drawn from the active step alone. Only the first four labels show.
class InstallationStepper : public QWidget {
    Q_OBJECT

public:
    explicit InstallationStepper(QStringList labels, QWidget* parent = nullptr);

    [[nodiscard]] int activeStep() const { return m_activeStep; }
    void setActiveStep(int activeStep);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintStep(QPainter& painter, int index, const QRectF& column) const;
    void describeActiveStep();

    QStringList m_labels;
    int m_activeStep = 0;
};
