/*
 * Builds the news page: a header, an empty state and a stories area whose left column holds the
 * featured card above a two-column grid, beside a fixed-width side column. Every change of the
 * stories or the products runs refresh, which rebuilds NewsPageModel from the store. The model
 * then picks the empty state or the stories and feeds three steps in order: rebuildStories, then
 * the featured card's "View update", then the side column's notice. Cards and notice are deleted
 * and recreated rather than edited, and only when what they show has changed.
 */
#include "pages/news/NewsPage.h"
#include "design/PageHeader.h"

#include "design/VeskEmptyState.h"
#include "pages/news/NewsPageModel.h"
#include "pages/news/NewsSideColumn.h"
#include "pages/news/NewsStoryCards.h"
#include "pages/news/NewsStyle.h"
#include "store/CorvexaStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace NewsStyle;

NewsPage::NewsPage(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(pageSpacing));
    stack->addWidget(
        pageHeader(m_store, tr("From the lab"), tr("New sounds. Fresh ideas."), headerSpacing));
    m_emptyState =
        new VeskEmptyState(tr("Fresh ideas are on their way"), QStringLiteral("newspaper"),
                           tr("Published stories from Quandrel will appear here."));
    m_emptyState->setMinimumHeight(int(emptyMinimumHeight));
    stack->addWidget(m_emptyState);
    // Must come before refresh runs, since refresh fills the left column, the grid and the right
    // column that this creates.
    m_stories = makeStoriesArea();
    stack->addWidget(m_stories);

    // The cards follow the stories; "View update" and the notice follow the products.
    QObject::connect(&m_store, &CorvexaStore::newsChanged, this, &NewsPage::refresh);
    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &NewsPage::refresh);
    // Called once by hand after the connections, so the page is filled before any store signal
    // arrives.
    refresh();
}

QWidget* NewsPage::makeStoriesArea() {
    auto* area = new QWidget;
    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(int(columnsSpacing));

    m_leftColumn = new QVBoxLayout;
    m_leftColumn->setSpacing(int(columnSpacing));
    m_gridHolder = new QWidget;
    m_grid = new QGridLayout(m_gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(int(gridColumnSpacing));
    m_grid->setVerticalSpacing(int(gridRowSpacing));
    // Equal stretch gives both grid columns the same share of the width, whatever their cards
    // contain.
    for (int column = 0; column < NewsPageModel::kGridColumns; ++column) {
        m_grid->setColumnStretch(column, 1);
        m_grid->setColumnMinimumWidth(column, int(gridColumnMinimum));
    }
    m_leftColumn->addWidget(m_gridHolder);
    // Keeps the featured card and the grid at the top when the side column is taller.
    m_leftColumn->addStretch(1);
    columns->addLayout(m_leftColumn, 1);

    auto* side = new QWidget;
    side->setFixedWidth(int(sideColumnWidth));
    m_rightColumn = new QVBoxLayout(side);
    m_rightColumn->setContentsMargins(0, 0, 0, 0);
    m_rightColumn->setSpacing(int(columnSpacing));
    m_summary = new StudioSummaryCard(m_store);
    m_preferences = new NewsPreferencesCard(m_store);
    m_rightColumn->addWidget(m_summary);
    m_rightColumn->addWidget(m_preferences);
    m_rightColumn->addStretch(1);
    columns->addWidget(side, 0, Qt::AlignTop);
    return area;
}

void NewsPage::refresh() {
    // Rebuilt from scratch on each signal; the model holds only copies, so nothing from an earlier
    // call is kept.
    const auto model = NewsPageModel::make(m_store.news(), m_store.products());
    const bool hasStories = model.featured.has_value();
    m_emptyState->setVisible(!hasStories);
    m_stories->setVisible(hasStories);
    // Runs before setUpdate, because it may replace m_featured, and a new card starts with "View
    // update" hidden until setUpdate shows it.
    rebuildStories(model.featured, model.grid);
    if (m_featured)
        m_featured->setUpdate(model.update);
    refreshNotice(model.update);
}

void NewsPage::rebuildStories(const std::optional<XeloNewsArticle>& featured,
                              const QList<XeloNewsArticle>& grid) {
    // One key per shown story, featured first, holding only the fields the cards display; a change
    // to any other field of a story leaves the cards as they are.
    QList<StoryKey> keys;
    const auto key = [](const XeloNewsArticle& a) {
        return StoryKey{a.id, a.category, a.title, a.subtitle, a.artwork, a.imageURL};
    };
    if (featured)
        keys << key(*featured);
    for (const auto& story : grid)
        keys << key(story);
    // Same stories in the same order: the existing cards stay, so a products change alone does not
    // rebuild them.
    if (keys == m_shownStories)
        return;
    m_shownStories = keys;

    // Deleting a widget also takes it out of its layout, so the grid and column need no separate
    // removal.
    delete m_featured;
    m_featured = nullptr;
    qDeleteAll(m_gridCards);
    m_gridCards.clear();
    if (featured) {
        m_featured = new FeaturedNewsCard(m_store, *featured);
        // Index 0 puts the featured card above the grid holder and the stretch.
        m_leftColumn->insertWidget(0, m_featured);
    }
    for (qsizetype index = 0; index < grid.size(); ++index) {
        auto* card = new NewsStoryCard(m_store, grid[index]);
        // gridCell gives x as column and y as row, so grid index 3 lands at row 1, column 1.
        const QPoint cell = NewsPageModel::gridCell(index);
        m_grid->addWidget(card, cell.y(), cell.x(), Qt::AlignVCenter);
        m_gridCards << card;
    }
    // With a single story the grid is empty and its holder is hidden, so its spacing does not
    // leave a gap under the featured card.
    m_gridHolder->setVisible(!grid.isEmpty());
}

void NewsPage::refreshNotice(const std::optional<CorvexaProduct>& update) {
    // The notice is kept only when it already shows an equal product; any change of that product,
    // or of which product is first, replaces it.
    if (m_notice && update && m_notice->product() == *update)
        return;
    delete m_notice;
    m_notice = nullptr;
    if (!update)
        return;
    m_notice = new SmallUpdateNotice(m_store, *update);
    // Index 2 is after the summary and preferences cards and before the trailing stretch.
    m_rightColumn->insertWidget(2, m_notice);
}
