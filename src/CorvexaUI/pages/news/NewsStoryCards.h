#pragma once

#include "store/Models.h"

#include <QWidget>
#include <optional>

class CorvexaStore;
class PlainButton;
class VeskButton;
class VeskLink;

// The first story, large: its artwork, category, whole title and subtitle, "Read story" and,
// while a product has an update, "View update".
class FeaturedNewsCard : public QWidget {
    Q_OBJECT

public:
    FeaturedNewsCard(CorvexaStore& store, const XeloNewsArticle& article,
                     QWidget* parent = nullptr);

    [[nodiscard]] const QString& articleID() const { return m_articleID; }
    [[nodiscard]] VeskButton* readButton() const { return m_read; }
    [[nodiscard]] VeskLink* viewUpdateLink() const { return m_viewUpdate; }
    // Shows "View update" for `product`, or hides it.
    void setUpdate(const std::optional<CorvexaProduct>& product);

private:
    CorvexaStore& m_store;
    QString m_articleID;
    std::optional<CorvexaProduct> m_update;
    VeskButton* m_read;
    VeskLink* m_viewUpdate;
};

// One story of the grid: the whole card opens the story.
class NewsStoryCard : public QWidget {
    Q_OBJECT

public:
    NewsStoryCard(CorvexaStore& store, const XeloNewsArticle& article, QWidget* parent = nullptr);

    [[nodiscard]] PlainButton* button() const { return m_button; }

private:
    PlainButton* m_button;
};
