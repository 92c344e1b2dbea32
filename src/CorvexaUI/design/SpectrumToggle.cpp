#include "design/SpectrumToggle.h"

#include "design/SpectrumSwitch.h"
#include "design/VeskComponentStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel* plainLabel(const QString& text) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// What the label reads: its text, or its title's when it is a title over a description.
QString labelText(const QWidget* label) {
    if (const auto* text = qobject_cast<const QLabel*>(label))
        return text->text();
    if (const auto* title = label ? label->findChild<const QLabel*>() : nullptr)
        return title->text();
    return {};
}

} // namespace

SpectrumToggle::SpectrumToggle(QWidget* label, bool on, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_switch(new SpectrumSwitch) {
    m_switch->setChecked(on);
    // A screen reader announces the preference the switch changes, not just "on".
    m_switch->setAccessibleName(labelText(m_label));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(SpectrumToggleStyle::spacing));
    if (m_label)
        row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &SpectrumSwitch::clicked, this, &SpectrumToggle::flipped);
}

SpectrumToggle::SpectrumToggle(const QString& text, bool on, QWidget* parent)
    : SpectrumToggle(plainLabel(text), on, parent) {}

bool SpectrumToggle::isOn() const {
    return m_switch->isChecked();
}

void SpectrumToggle::setOn(bool on) {
    if (on != isOn())
        m_switch->setChecked(on);
}
