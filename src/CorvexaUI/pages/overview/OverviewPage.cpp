/*
 * Assembles the overview page from top to bottom: a header with search and account actions, a
 * divider, two metric buttons, a slot holding the empty-state card and at most one featured block,
 * the news teaser and a footer. refresh() runs at construction and whenever the store's products,
 * search or filter change. It builds an OverviewModel and applies it, updating the metric titles
 * and either showing the empty state or keeping or replacing the featured block. Clicks go back to
 * the store as page changes, a search reset or the account site.
 */
#include "pages/overview/OverviewPage.h"

#include "design/CompositeButton.h"
#include "design/FineDivider.h"
#include "design/FocusHandoff.h"
#include "design/PageAccountActions.h"
#include "design/PlainButton.h"
#include "design/SectionHeader.h"
#include "design/ShrinkingLabel.h"
#include "design/StudioCard.h"
#include "design/VeskButton.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "pages/library/SearchField.h"
#include "pages/overview/OverviewFeaturedBlock.h"
#include "pages/overview/OverviewHeading.h"
#include "pages/overview/OverviewModel.h"
#include "pages/overview/OverviewNewsTeaser.h"
#include "pages/overview/OverviewStyle.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace OverviewStyle;

namespace {

// A metric: its symbol and a one-line title that shrinks a little before it is cut, on a card
// that takes its share of the row. It reads out its title.
class MetricButton : public CompositeButton {
public:
    // The row starts as symbol then stretch; setTitle() later puts the title between them.
    MetricButton(const QString& symbol, const QColor& color)
        : CompositeButton(cardRadius) {
        auto* content = new QWidget;
        m_row = new QHBoxLayout(content);
        m_row->setContentsMargins(int(metricSideMargin), 0, int(metricSideMargin), 0);
        m_row->setSpacing(int(metricSpacing));
        m_row->addWidget(new VeskSymbolView(symbol, metricSymbolSize, color), 0, Qt::AlignVCenter);
        m_row->addStretch(1);
        auto* card = veskCard(content, false, cardRadius);
        card->setFixedHeight(int(metricHeight));
        auto* label = new QVBoxLayout(this);
        label->setContentsMargins(0, 0, 0, 0);
        label->addWidget(card);
        // Expanding width lets both metrics share the row equally; the fixed height comes from the
        // card.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The label can't change its text, so a new title gets a new label.
    void setTitle(const QString& title) {
        // An unchanged title keeps the current label, so repeated refreshes don't rebuild it; on
        // the first call m_title is null and a label is always made.
        if (m_title && m_title->text() == title)
            return;
        // Deleting the old label removes it from the row, so index 1 is again the slot right after
        // the symbol.
        delete m_title;
        m_title = new ShrinkingLabel(title, veskFont(metricTitleSize, metricTitleWeight),
                                     metricLeastScale);
        m_row->insertWidget(1, m_title, 0, Qt::AlignVCenter);
        setAccessibleName(title);
    }

private:
    QHBoxLayout* m_row;
    ShrinkingLabel* m_title = nullptr;
};

} // namespace

OverviewPage::OverviewPage(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(pageSpacing));
    // header() runs first because it creates m_search, which the focus handoff below needs.
    stack->addWidget(header());
    stack->addWidget(new FineDivider);

    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(int(metricsSpacing));
    m_productsMetric = metric(QStringLiteral("shippingbox"), VeskTheme::seafoam);
    m_updatesMetric = metric(QStringLiteral("arrow.down.circle"), VeskTheme::orange);
    metrics->addWidget(m_productsMetric, 1);
    metrics->addWidget(m_updatesMetric, 1);
    stack->addLayout(metrics);
    QObject::connect(m_productsMetric, &QAbstractButton::clicked, this,
                     [this] { m_store.setPage(CorvexaPage::products); });
    QObject::connect(m_updatesMetric, &QAbstractButton::clicked, this,
                     [this] { m_store.setPage(CorvexaPage::updates); });

    m_featuredSlot = new QVBoxLayout;
    m_featuredSlot->setSpacing(0);
    // makeEmptyState() sets m_emptyButton and the other empty-state members before they are used.
    m_emptyState = makeEmptyState();
    m_featuredSlot->addWidget(m_emptyState);
    // "Clear search" goes with the empty state; the search is where the user was.
    new FocusHandoff({m_emptyButton}, m_search, this);
    stack->addLayout(m_featuredSlot);

    // The teaser listens to the store on its own, so refresh() here never touches it.
    m_teaser = new OverviewNewsTeaser(store);
    stack->addWidget(m_teaser);
    stack->addWidget(connectionFooter());

    // The featured choice follows the products, the library's search and filter.
    for (auto changed : {&CorvexaStore::productsChanged, &CorvexaStore::searchChanged,
                         &CorvexaStore::filterChanged})
        QObject::connect(&m_store, changed, this, &OverviewPage::refresh);
    // One refresh fills the metric titles and the featured slot before the page is first shown.
    refresh();
}

QWidget* OverviewPage::header() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(headerSpacing));
    row->addWidget(new SectionHeader(tr("Your studio, in sync."),
                                     tr("Everything you need. Ready when you are.")));
    row->addStretch(1);
    m_search = new SearchField(m_store);
    m_search->setFixedWidth(int(searchWidth));
    row->addWidget(m_search, 0, Qt::AlignVCenter);
    row->addWidget(new PageAccountActions(m_store), 0, Qt::AlignVCenter);
    return header;
}

PlainButton* OverviewPage::metric(const QString& symbol, const QColor& color) {
    return new MetricButton(symbol, color);
}

QWidget* OverviewPage::makeEmptyState() {
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    const int margin = int(emptyMargin);
    stack->setContentsMargins(margin, margin, margin, margin);
    stack->setSpacing(int(emptySpacing));
    m_emptyHeading = new OverviewHeading(QString(), VeskTheme::seafoam);
    m_emptyText = veskLabel(QString(), emptyTextSize, QFont::Normal, VeskTheme::secondary);
    m_emptyText->setWordWrap(true);
    m_emptyButton = new VeskButton(QString(), VeskButtonKind::outline, true);
    stack->addWidget(m_emptyHeading);
    stack->addWidget(m_emptyText);
    stack->addWidget(m_emptyButton, 0, Qt::AlignLeft);
    stack->addStretch(1);
    auto* card = veskCard(content, true, cardRadius);
    card->setMinimumHeight(int(emptyMinimumHeight));
    QObject::connect(m_emptyButton, &QAbstractButton::clicked, this,
                     &OverviewPage::emptyStateAction);
    return card;
}

// Acts by the search text at the moment of the click, not by what the button showed.
void OverviewPage::emptyStateAction() {
    // A non-empty search resets both the search and the filter to all; an empty one opens the
    // account website.
    if (OverviewModel::emptyStateFor(m_store.search()).action ==
        OverviewModel::EmptyAction::openAccount) {
        m_store.openWebsiteAccount();
        return;
    }
    m_store.setSearch(QString());
    m_store.setFilter(XeloProductFilter::all);
}

// Static, since it keeps no pointer to anything it builds; the footer never changes after
// construction.
QWidget* OverviewPage::connectionFooter() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(int(footerSideMargin), 0, int(footerSideMargin), 0);
    row->setSpacing(int(footerSpacing));
    row->addWidget(new VeskSymbolView(QStringLiteral("checkmark.icloud"), footerSymbolSize,
                                      VeskTheme::seafoam),
                   0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(veskLabel(tr("Connected to your account"), footerTextSize, QFont::Normal,
                             VeskTheme::secondary),
                   0, Qt::AlignVCenter);
    auto* card = veskCard(content, false, cardRadius);
    card->setFixedHeight(int(footerHeight));
    return card;
}

void OverviewPage::refresh() {
    const auto model = OverviewModel::make(m_store.products(), m_store.filteredProducts(),
                                           m_store.updateCount(), m_store.search());
    // The casts hold because metric() only ever creates MetricButton.
    static_cast<MetricButton*>(m_productsMetric)->setTitle(model.productsMetric);
    static_cast<MetricButton*>(m_updatesMetric)->setTitle(model.updatesMetric);

    if (!model.featured) {
        // delete on null does nothing, so repeated empty refreshes just keep m_featured null.
        delete m_featured;
        m_featured = nullptr;
        m_emptyHeading->setTitle(model.emptyState.heading);
        // Texts are set only when they differ, so unchanged refreshes leave the widgets as they
        // are.
        if (m_emptyText->text() != model.emptyState.text)
            m_emptyText->setText(model.emptyState.text);
        if (m_emptyButton->title() != model.emptyState.button)
            m_emptyButton->setTitle(model.emptyState.button);
        m_emptyState->show();
        return;
    }
    m_emptyState->hide();
    // The same featured product keeps the existing block. Any other product, or no block before,
    // builds a fresh one, since a block is built for a single product.
    if (m_featured && m_featured->product() == model.featured->product)
        return;
    delete m_featured;
    m_featured = new OverviewFeaturedBlock(m_store, *model.featured);
    // The new block goes after the hidden empty state, which is the slot's only other widget.
    m_featuredSlot->addWidget(m_featured);
}
