#pragma once

#include "design/AccessibleControl.h"
#include "design/KeyboardFocusRing.h"

#include <QAbstractButton>

class QPainter;
class QVariantAnimation;

// Paints the switch across `rect` (39 × 22) with the knob `progress` of the way from the off end
// (0) to the on end (1); the spectrum fill fades in with it.
void paintSpectrumSwitch(QPainter& painter, const QRectF& rect, double progress);

// The on/off switch: a capsule that fills with the spectrum when on, and a white knob that
// slides to the trailing end. A click flips it (toggled(bool)); the knob then slides in 0.16 s.
// setChecked() from code moves it at once. Reached by the keyboard it shows the focus ring around
// the capsule.
class SpectrumSwitch : public QAbstractButton, public AccessibleControl {
    Q_OBJECT

public:
    explicit SpectrumSwitch(QWidget* parent = nullptr);

    // 0 at the off end, 1 at the on end; between them while sliding.
    [[nodiscard]] double knobProgress() const { return m_progress; }
    [[nodiscard]] bool showsFocusRing() const { return m_focusRing.shows(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    void checkStateSet() override;

private:
    void describe();

    double m_progress = 0;
    QVariantAnimation* m_slide;
    KeyboardFocusRing m_focusRing{*this};
};
