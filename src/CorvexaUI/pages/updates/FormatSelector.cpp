/*
 * Builds the plugin-format chip row from store state. formatSelectorModel turns the integration
 * mode, the selected product's supported formats and the preferred formats into one
 * FormatChipModel per format. FormatChip paints a model, and FormatSelector keeps its chips in
 * step with the current models. Each relevant store signal runs refresh, which recomputes the
 * models, rebuilds the chips only when the sequence of formats differs, and then applies each
 * model to its chip. A tap recomputes the model and hands new preferences to the store; the chip
 * itself changes only when refresh next runs.
 */
#include "pages/updates/FormatSelector.h"

#include "design/VeskShapes.h"
#include "design/VeskSymbols.h"
#include "design/VeskTypography.h"
#include "pages/updates/UpdatesStyle.h"
#include "store/CorvexaStore.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

using namespace FormatSelectorStyle;

namespace {

QFont chipFont() {
    return veskFont(fontSize, weight);
}

double symbolSide() {
    return VeskSymbols::boxSide(fontSize);
}

} // namespace

QList<FormatChipModel> formatSelectorModel(CorvexaIntegrationMode mode,
                                           const std::optional<XeloPluginFormats>& supported,
                                           const XeloPluginFormats& preferred) {
    const bool website = mode == CorvexaIntegrationMode::website;
    QList<FormatChipModel> chips;
    for (const auto format : allCases<XeloPluginFormat>()) {
        // In website mode a format is skipped when there is no product or the product does not
        // support it; demo mode keeps every format.
        if (website && !(supported && supported->contains(format)))
            continue;
        // Website chips are always chosen and never enabled. For example, a product that supports
        // two formats gives two chips, both checked and locked.
        chips.append({format, rawValue(format), website || preferred.contains(format), !website});
    }
    return chips;
}

// The preferences are taken by value and the modified copy is returned; the caller's copy is
// untouched.
CorvexaPreferences tappedFormat(CorvexaPreferences preferences, const FormatChipModel& chip) {
    if (chip.chosen)
        preferences.formats.erase(chip.format);
    else
        preferences.formats.insert(chip.format);
    return preferences;
}

FormatChip::FormatChip(const FormatChipModel& model, QWidget* parent)
    : QAbstractButton(parent)
    , AccessibleControl(QAccessible::CheckBox) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(chipFont());
    apply(model);
}

void FormatChip::apply(const FormatChipModel& model) {
    // The empty-text check lets the constructor's first call go through even when the model equals
    // a default FormatChipModel.
    if (model == m_model && !text().isEmpty())
        return;
    m_model = model;
    setText(model.text);
    setAccessibleName(model.text);
    // The checked state mirrors the model for accessibility; painting reads m_model.chosen
    // instead.
    setChecked(model.chosen);
    setEnabled(model.enabled);
    // The text decides the width in sizeHint, so the layout must ask again.
    updateGeometry();
    update();
}

QSize FormatChip::sizeHint() const {
    // Width is the symbol box, plus the spacing, plus the text's advance, plus both side margins,
    // rounded up. The height is always chipHeight.
    const double label =
        symbolSide() + chipLabelSpacing + QFontMetricsF(chipFont()).horizontalAdvance(m_model.text);
    return {int(std::ceil(label + 2 * chipSideMargin)), int(chipHeight)};
}

QSize FormatChip::minimumSizeHint() const {
    // The chip never shrinks below its natural size.
    return sizeHint();
}

void FormatChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disabled state wins over pressed, so locked website chips always draw faded.
    if (!isEnabled())
        painter.setOpacity(VeskTheme::disabledOpacity);
    else if (isDown())
        painter.setOpacity(VeskPlainButtonStyle::pressedOpacity);
    const QRectF face(rect());
    VeskShapes::paintRoundedPanel(painter, face, cornerRadius, fill,
                                  m_model.chosen ? chosenBorder : border, borderWidth);

    const double side = symbolSide();
    const QRectF box(chipSideMargin, (height() - side) / 2, side, side);
    VeskSymbols::paint(painter,
                       m_model.chosen ? QStringLiteral("checkmark") : QStringLiteral("plus"), box,
                       m_model.chosen ? chosenSymbol : symbol);
    painter.setFont(chipFont());
    painter.setPen(label);
    const double x = box.right() + chipLabelSpacing;
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_model.text);
    // Drawn last, so the focus ring sits above the panel and the label.
    m_focusRing.paint(painter, face, cornerRadius);
}

FormatSelector::FormatSelector(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(spacing));
    // The trailing stretch keeps the chips packed to the left; rebuild inserts chips before it.
    row->addStretch(1);
    // Only what the chips are computed from; the download's progress never reaches the row.
    QObject::connect(&m_store, &CorvexaStore::preferencesChanged, this, &FormatSelector::refresh);
    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &FormatSelector::refresh);
    QObject::connect(&m_store, &CorvexaStore::selectedProductIDChanged, this,
                     &FormatSelector::refresh);
    refresh();
}

QList<FormatChipModel> FormatSelector::model() const {
    std::optional<XeloPluginFormats> supported;
    if (const auto product = m_store.selectedProduct())
        supported = product->supportedFormats;
    return formatSelectorModel(m_store.integrationMode(), supported, m_store.preferences().formats);
}

void FormatSelector::refresh() {
    const auto models = model();
    // Only the formats and their order are compared. A change of text, chosen or enabled state
    // alone is handled by apply, without a rebuild.
    const bool sameFormats = models.size() == m_chips.size() &&
                             std::equal(models.begin(), models.end(), m_chips.begin(),
                                        [](const FormatChipModel& model, FormatChip* chip) {
                                            return model.format == chip->format();
                                        });
    if (!sameFormats)
        rebuild(models);
    // Right after a rebuild this apply finds an equal model and returns early.
    for (qsizetype i = 0; i < models.size(); ++i)
        m_chips[i]->apply(models[i]);
}

void FormatSelector::rebuild(const QList<FormatChipModel>& models) {
    // Runs only when the formats shown change, so the chip under the mouse survives its tap.
    qDeleteAll(m_chips);
    m_chips.clear();
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (const auto& model : models) {
        auto* chip = new FormatChip(model, this);
        QObject::connect(chip, &QAbstractButton::clicked, this,
                         [this, format = model.format] { tap(format); });
        // count() - 1 is the stretch's position, so each new chip goes just before it.
        row->insertWidget(row->count() - 1, chip);
        m_chips.append(chip);
    }
}

void FormatSelector::tap(XeloPluginFormat format) {
    // Only an enabled chip for that format changes the preferences, judged by the model recomputed
    // now rather than the one the chip holds.
    for (const auto& chip : model())
        if (chip.format == format && chip.enabled)
            m_store.setPreferences(tappedFormat(m_store.preferences(), chip));
}
