#pragma once

#include "store/Models.h"

#include <QWidget>

class CorvexaStore;
class FeaturedNewsCard;
class NewsPreferencesCard;
class NewsStoryCard;
class QGridLayout;
class QVBoxLayout;
class SmallUpdateNotice;
class StudioSummaryCard;
class VeskEmptyState;

// The maker's stories: the first one featured, the others in a two-column grid, beside a
// column with the studio summary, the news preferences and a waiting update; or, with no
// story at all, an empty state alone.
class NewsPage : public QWidget {
    Q_OBJECT

public:
    explicit NewsPage(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] VeskEmptyState* emptyState() const { return m_emptyState; }
    [[nodiscard]] QWidget* storiesArea() const { return m_stories; }
    // Null while there are no stories.
    [[nodiscard]] FeaturedNewsCard* featuredCard() const { return m_featured; }
    [[nodiscard]] QList<NewsStoryCard*> gridCards() const { return m_gridCards; }
    [[nodiscard]] QGridLayout* grid() const { return m_grid; }
    [[nodiscard]] StudioSummaryCard* summaryCard() const { return m_summary; }
    [[nodiscard]] NewsPreferencesCard* preferencesCard() const { return m_preferences; }
    // Null while no product has an update.
    [[nodiscard]] SmallUpdateNotice* updateNotice() const { return m_notice; }

private:
    struct StoryKey {
        QString id;
        QString category;
        QString title;
        QString subtitle;
        XeloPluginArtwork artwork;
        std::optional<QUrl> imageURL;
        bool operator==(const StoryKey&) const = default;
    };

    [[nodiscard]] QWidget* makeStoriesArea();
    void refresh();
    void rebuildStories(const std::optional<XeloNewsArticle>& featured,
                        const QList<XeloNewsArticle>& grid);
    void refreshNotice(const std::optional<CorvexaProduct>& update);

    CorvexaStore& m_store;
    VeskEmptyState* m_emptyState = nullptr;
    QWidget* m_stories = nullptr;
    QVBoxLayout* m_leftColumn = nullptr;
    QVBoxLayout* m_rightColumn = nullptr;
    FeaturedNewsCard* m_featured = nullptr;
    QWidget* m_gridHolder = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<NewsStoryCard*> m_gridCards;
    QList<StoryKey> m_shownStories;
    StudioSummaryCard* m_summary = nullptr;
    NewsPreferencesCard* m_preferences = nullptr;
    SmallUpdateNotice* m_notice = nullptr;
};
