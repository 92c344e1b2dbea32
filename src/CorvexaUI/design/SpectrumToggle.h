#pragma once

#include <QWidget>

class SpectrumSwitch;

// A labelled switch row: the label, flexible space, then the switch. Only the switch toggles;
// clicking the label does nothing.
class SpectrumToggle : public QWidget {
    Q_OBJECT

public:
    // `label` may be any widget (a title over a description, say); the row takes ownership.
    explicit SpectrumToggle(QWidget* label, bool on = false, QWidget* parent = nullptr);
    // A plain-text label in the inherited text style.
    explicit SpectrumToggle(const QString& text, bool on = false, QWidget* parent = nullptr);

    [[nodiscard]] bool isOn() const;
    // Moves the switch at once, without announcing a user flip.
    void setOn(bool on);

    [[nodiscard]] SpectrumSwitch* switchButton() const { return m_switch; }
    [[nodiscard]] QWidget* label() const { return m_label; }

Q_SIGNALS:
    // Only when the user flips the switch, with the new value.
    void flipped(bool on);

private:
    QWidget* m_label;
    SpectrumSwitch* m_switch;
};
