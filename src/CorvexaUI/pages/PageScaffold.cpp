/*
 * Lays out a page's header row, a large title and then the account actions pushed right by a
 * stretch, above a stretch that keeps the header at the top.
 */
#include "pages/PageScaffold.h"

#include "design/PageAccountActions.h"
#include "design/VeskTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr double kTitleSize = 29;
} // namespace

PageScaffold::PageScaffold(CorvexaStore& store, const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(veskLabel(title, kTitleSize, QFont::DemiBold, std::nullopt, this));
    header->addStretch();
    header->addWidget(new PageAccountActions(store, this));
    m_column->addLayout(header);
    // Widgets added to the column after this stretch sit below the spare height.
    m_column->addStretch();
}
