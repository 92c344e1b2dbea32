/*
 * Builds the product library page from a header row (section title, search field, account
 * actions), a toolbar row (filter control, update-all button) and, beneath them, a product grid
 * and an empty state that take turns being visible. The page keeps no product state of its own.
 * Each change to the store's products, search or filter reruns refreshContent, which reads the
 * store's filtered list and hands it to the grid. Product changes also relabel the update-all
 * button. The header is built first so that m_search exists when the empty state's focus handoff
 * is set up.
 */
#include "pages/library/ProductLibraryPage.h"

#include "design/FocusHandoff.h"
#include "design/PageAccountActions.h"
#include "design/SectionHeader.h"
#include "design/VeskButton.h"
#include "pages/library/LibraryEmptyState.h"
#include "pages/library/LibraryModels.h"
#include "pages/library/LibraryStyle.h"
#include "pages/library/ProductFilterControl.h"
#include "pages/library/ProductGrid.h"
#include "pages/library/SearchField.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Style = LibraryPageStyle;

namespace {
// Puts `widget` in a column below `top` points of space, with `leading` points before it.
QLayout* padded(QWidget* widget, double top, double leading = 0) {
    auto* column = new QVBoxLayout;
    // Only the leading and top margins are set, and fractional style values are truncated, so 12.7
    // becomes 12.
    column->setContentsMargins(int(leading), int(top), 0, 0);
    column->setSpacing(0);
    column->addWidget(widget);
    // The trailing stretch keeps the widget at the top of its column when the row is taller than
    // it.
    column->addStretch();
    return column;
}
} // namespace

ProductLibraryPage::ProductLibraryPage(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(int(Style::spacing));
    body->addLayout(makeHeader());
    body->addLayout(makeToolbar());
    // Both widgets sit in the layout at once; refreshContent makes sure exactly one of them is
    // visible.
    m_grid = new ProductGrid(m_store, this);
    m_empty = new LibraryEmptyState(this);
    body->addWidget(m_grid);
    body->addWidget(m_empty);
    // "Clear search" goes with the empty state; the search is where the user was.
    new FocusHandoff({m_empty->button()}, m_search, this);

    // One button serves both empty states; the model set in refreshContent decides whether it
    // resets search and filter or opens the website account.
    QObject::connect(m_empty->button(), &QAbstractButton::clicked, this, [this] {
        if (m_empty->model().clearsSearch) {
            // Search and filter are both cleared, since either one alone can leave the list empty.
            m_store.setSearch(QString());
            m_store.setFilter(XeloProductFilter::all);
        } else {
            m_store.openWebsiteAccount();
        }
    });
    QObject::connect(m_updateAll, &QAbstractButton::clicked, this, [this] { m_store.updateAll(); });

    // New products can change both the update count and the filtered list, while search and filter
    // only change the list.
    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, [this] {
        refreshToolbar();
        refreshContent();
    });
    QObject::connect(&m_store, &CorvexaStore::searchChanged, this,
                     &ProductLibraryPage::refreshContent);
    QObject::connect(&m_store, &CorvexaStore::filterChanged, this,
                     &ProductLibraryPage::refreshContent);
    // Runs once now so the page matches the store before any signal arrives.
    refreshToolbar();
    refreshContent();
}

QLayout* ProductLibraryPage::makeHeader() {
    auto* header = new QHBoxLayout;
    header->setSpacing(int(Style::defaultSpacing));
    header->addWidget(new SectionHeader(tr("My products"), tr("Your studio, ready to create."),
                                        tr("MY STUDIO  \u203a"), this),
                      0, Qt::AlignTop);
    header->addSpacing(int(Style::headerMinimumGap));
    header->addStretch(1);
    m_search = new SearchField(m_store, this);
    m_search->setFixedWidth(int(Style::searchWidth));
    header->addLayout(padded(m_search, Style::searchTopMargin));
    header->addLayout(padded(new PageAccountActions(m_store, this), Style::actionsTopMargin,
                             Style::actionsLeadingMargin));
    return header;
}

QLayout* ProductLibraryPage::makeToolbar() {
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(int(Style::defaultSpacing));
    m_filter = new ProductFilterControl(m_store, this);
    toolbar->addWidget(m_filter, 0, Qt::AlignVCenter);
    toolbar->addStretch(1);
    m_updateAll = new VeskButton(QString(), VeskButtonKind::primary, true, this);
    toolbar->addWidget(m_updateAll, 0, Qt::AlignVCenter);
    return toolbar;
}

void ProductLibraryPage::refreshToolbar() {
    // updateAllModel turns the store's update count into the button's title and enabled state.
    const UpdateAllModel model = updateAllModel(m_store.updateCount());
    m_updateAll->setTitle(model.title);
    m_updateAll->setEnabled(model.enabled);
}

void ProductLibraryPage::refreshContent() {
    const QList<CorvexaProduct> shown = m_store.filteredProducts();
    m_grid->setProducts(shown);
    m_grid->setVisible(!shown.isEmpty());
    m_empty->setVisible(shown.isEmpty());
    // The model is only set while the empty state shows. It is told whether the unfiltered list
    // has products, which separates an empty library from a search or filter that matches nothing.
    if (shown.isEmpty())
        m_empty->setModel(libraryEmptyStateModel(!m_store.products().isEmpty()));
}
