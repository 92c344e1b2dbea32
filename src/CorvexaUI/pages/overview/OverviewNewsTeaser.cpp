/*
 * Keeps the overview's news strip in step with the store. refresh() runs once at construction and
 * again on each newsChanged, taking the first stories up to teaserStories and rebuilding one
 * button per story only when their id, category or title changed. The empty card stays in the
 * layout and is just shown or hidden. Clicking a story opens its article sheet, and the link
 * switches to the news page, both through the store.
 */
#include "pages/overview/OverviewNewsTeaser.h"

#include "design/CompositeButton.h"
#include "design/ShrinkingLabel.h"
#include "design/StudioCard.h"
#include "design/VeskLink.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTypography.h"
#include "pages/overview/OverviewHeading.h"
#include "pages/overview/OverviewStyle.h"
#include "pages/overview/StudioWaveArtwork.h"
#include "store/CorvexaStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace OverviewStyle;

OverviewNewsTeaser::OverviewNewsTeaser(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_allStories(
          new VeskLink(tr("All stories"), VeskTheme::gold, QStringLiteral("chevron.right"))) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(teaserSpacing));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(int(titleRowSpacing));
    titleRow->addWidget(new OverviewHeading(tr("From the lab"), VeskTheme::seafoam));
    titleRow->addStretch(1);
    titleRow->addWidget(m_allStories);
    stack->addLayout(titleRow);
    QObject::connect(m_allStories, &QAbstractButton::clicked, this,
                     [this] { m_store.setPage(CorvexaPage::news); });

    // Story buttons go in this row, after the title row and above the empty card; only one of the
    // two has content at a time.
    m_stories = new QHBoxLayout;
    m_stories->setSpacing(int(teaserSpacing));
    stack->addLayout(m_stories);
    m_emptyCard = makeEmptyCard();
    stack->addWidget(m_emptyCard);

    QObject::connect(&m_store, &CorvexaStore::newsChanged, this, &OverviewNewsTeaser::refresh);
    refresh();
}

QList<XeloNewsArticle> OverviewNewsTeaser::shownStories(const QList<XeloNewsArticle>& news) {
    // The cap with std::min keeps first() within range when there are fewer stories; an empty list
    // gives an empty list.
    return news.first(std::min<qsizetype>(teaserStories, news.size()));
}

void OverviewNewsTeaser::refresh() {
    const QList<XeloNewsArticle> stories = shownStories(m_store.news());
    QList<Shown> shown;
    for (const auto& story : stories)
        shown.append({story.id, story.category, story.title});
    // Set before the early return so the card's visibility stays right even when the stories are
    // unchanged.
    m_emptyCard->setVisible(stories.isEmpty());
    // Comparing only what a button shows means a store update with the same stories keeps the
    // existing buttons instead of rebuilding them.
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Deleting the buttons also takes them out of the row, so the new ones are the only ones in
    // it.
    qDeleteAll(m_storyButtons);
    m_storyButtons.clear();
    for (const auto& story : stories) {
        auto* button = storyButton(story);
        // Stretch 1 gives each story an equal share of the row.
        m_stories->addWidget(button, 1);
        m_storyButtons << button;
    }
}

// The button has no parent yet; refresh() places it in the row, which gives it one.
PlainButton* OverviewNewsTeaser::storyButton(const XeloNewsArticle& story) {
    auto* button = new CompositeButton(cardRadius);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    const int margin = int(storyMargin);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(int(storySpacing));
    auto* artwork = new StudioWaveArtwork(storyArtworkRadius);
    artwork->setFixedSize(storyArtwork);
    row->addWidget(artwork, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(storyTextSpacing));
    texts->addStretch(1);
    auto* category = new ShrinkingLabel(story.category, veskFont(categorySize, QFont::DemiBold), 1);
    veskForeground(category, VeskTheme::gold);
    texts->addWidget(category);
    auto* title = new VeskTextBlock(story.title, veskFont(storyTitleSize, QFont::DemiBold));
    title->setMaximumLines(storyTitleLines);
    texts->addWidget(title);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    row->addWidget(
        new VeskSymbolView(QStringLiteral("chevron.right"), storyChevronSize, VeskTheme::gold), 0,
        Qt::AlignVCenter);

    auto* label = new QVBoxLayout(button);
    label->setContentsMargins(0, 0, 0, 0);
    label->addWidget(veskCard(content, false, cardRadius));
    // A plain button reads out what it shows.
    button->setAccessibleName(story.category + QStringLiteral(", ") + story.title);
    // The id is copied so the click handler doesn't depend on the article object outliving this
    // call.
    const QString id = story.id;
    QObject::connect(button, &QAbstractButton::clicked, this,
                     [this, id] { m_store.setSheet(CorvexaSheet::article(id)); });
    return button;
}

// Built once; only its visibility changes later.
QWidget* OverviewNewsTeaser::makeEmptyCard() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    const int margin = int(emptyTeaserMargin);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(int(emptyTeaserSpacing));
    auto* artwork = new StudioWaveArtwork(emptyArtworkRadius);
    artwork->setFixedSize(emptyArtwork);
    row->addWidget(artwork, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(emptyTeaserTextSpacing));
    texts->addStretch(1);
    texts->addWidget(
        veskLabel(tr("Fresh ideas are on their way."), emptyTeaserTitleSize, QFont::DemiBold));
    texts->addWidget(veskLabel(tr("Published stories from Quandrel will appear here."),
                               emptyTeaserTextSize, QFont::Normal, VeskTheme::secondary));
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return veskCard(content, false, cardRadius);
}
