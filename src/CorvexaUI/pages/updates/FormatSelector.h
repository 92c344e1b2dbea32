#pragma once

#include "design/AccessibleControl.h"
#include "design/KeyboardFocusRing.h"

#include "store/Models.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <optional>

class CorvexaStore;
enum class CorvexaIntegrationMode;

// One chip of the format row as the store's state decides it.
struct FormatChipModel {
    XeloPluginFormat format = XeloPluginFormat::audioUnits;
    QString text;
    bool chosen = false;
    // Whether a tap may change it; website chips only show what the installer carries.
    bool enabled = true;

    bool operator==(const FormatChipModel&) const = default;
};

// The chips in format order. Demo mode offers every format, chosen by the preferred ones; website
// mode shows only the selected product's formats (none without a product), all chosen, locked.
[[nodiscard]] QList<FormatChipModel>
formatSelectorModel(CorvexaIntegrationMode mode, const std::optional<XeloPluginFormats>& supported,
                    const XeloPluginFormats& preferred);
// The preferences after a tap on `chip`: its format leaves the preferred set when it was
// chosen, joins it otherwise. Nothing keeps the set from becoming empty.
[[nodiscard]] CorvexaPreferences tappedFormat(CorvexaPreferences preferences,
                                              const FormatChipModel& chip);

// A plugin format chip: a checkmark or a plus before the format's name, on a faint outlined
// rounded rectangle. Checked means chosen; a click does not check it by itself, the row's
// owner decides.
class FormatChip : public QAbstractButton, public AccessibleControl {
    Q_OBJECT

public:
    explicit FormatChip(const FormatChipModel& model, QWidget* parent = nullptr);

    [[nodiscard]] XeloPluginFormat format() const { return m_model.format; }
    [[nodiscard]] const FormatChipModel& model() const { return m_model; }
    void apply(const FormatChipModel& model);
    [[nodiscard]] bool showsFocusRing() const { return m_focusRing.shows(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    FormatChipModel m_model;
    KeyboardFocusRing m_focusRing{*this};
};

// The row of plugin-format chips. In demo mode a tap edits the preferred formats (saved at
// once); in website mode the chips show the selected product's formats and cannot be changed.
class FormatSelector : public QWidget {
    Q_OBJECT

public:
    explicit FormatSelector(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QList<FormatChip*> chips() const { return m_chips; }
    [[nodiscard]] QList<FormatChipModel> model() const;

private:
    void refresh();
    void rebuild(const QList<FormatChipModel>& models);
    void tap(XeloPluginFormat format);

    CorvexaStore& m_store;
    QList<FormatChip*> m_chips;
};
