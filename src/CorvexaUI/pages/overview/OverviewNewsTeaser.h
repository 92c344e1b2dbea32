#pragma once

#include "store/Models.h"

#include <QList>
#include <QWidget>

class CorvexaStore;
class PlainButton;
class QHBoxLayout;
class VeskLink;

// The overview's lower half: "From the lab" with the first two stories (each opening its
// story), or a card saying stories are coming, and a link to the news page.
class OverviewNewsTeaser : public QWidget {
    Q_OBJECT

public:
    explicit OverviewNewsTeaser(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QList<PlainButton*> storyButtons() const { return m_storyButtons; }
    [[nodiscard]] VeskLink* allStoriesLink() const { return m_allStories; }
    [[nodiscard]] QWidget* emptyCard() const { return m_emptyCard; }

    // The stories the teaser shows: the first two, in order.
    [[nodiscard]] static QList<XeloNewsArticle> shownStories(const QList<XeloNewsArticle>& news);

private:
    struct Shown {
        QString id;
        QString category;
        QString title;
        bool operator==(const Shown&) const = default;
    };

    void refresh();
    [[nodiscard]] PlainButton* storyButton(const XeloNewsArticle& story);
    [[nodiscard]] QWidget* makeEmptyCard();

    CorvexaStore& m_store;
    VeskLink* m_allStories;
    QHBoxLayout* m_stories;
    QWidget* m_emptyCard;
    QList<PlainButton*> m_storyButtons;
    QList<Shown> m_shown;
};
