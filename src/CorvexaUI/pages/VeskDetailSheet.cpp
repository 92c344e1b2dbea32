/*
 * Builds the fixed-size detail sheet: a graphite panel holding a large heading that is looked up
 * in the store from the sheet's kind and payload. Product and release-notes sheets take the
 * product's name, article sheets the story's title, and account sheets the account's name. A
 * lookup that finds nothing leaves the heading empty.
 */
#include "pages/VeskDetailSheet.h"

#include "design/VeskTheme.h"
#include "design/VeskTypography.h"
#include "store/CorvexaStore.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kInset = 30;
constexpr double kTitleSize = 25;

QString headingOf(const CorvexaStore& store, const CorvexaSheet& sheet) {
    switch (sheet.kind()) {
    case CorvexaSheet::Case::product:
    case CorvexaSheet::Case::releaseNotes:
        // The payload is used as a product id; an unknown id falls through to the empty heading.
        if (const auto product = store.product(sheet.payload()))
            return product->name;
        break;
    case CorvexaSheet::Case::article:
        // Linear search over the stories by id; the first match wins.
        for (const auto& story : store.news())
            if (story.id == sheet.payload())
                return story.title;
        break;
    case CorvexaSheet::Case::account:
        return store.account().name;
    }
    return {};
}
} // namespace

VeskDetailSheet::VeskDetailSheet(CorvexaStore& store, CorvexaSheet sheet, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_sheet(std::move(sheet)) {
    setFixedSize(kSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->addWidget(
        veskLabel(headingOf(m_store, m_sheet), kTitleSize, QFont::DemiBold, std::nullopt, this));
    column->addStretch();
}

void VeskDetailSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Paints an opaque graphite background under the child label.
    painter.fillRect(rect(), VeskTheme::graphite);
}
