/*
 * Declares the page's accessors for its child widgets and the pointers that construction fills in.
 * Each pointer starts null and is set once while the constructor builds the layout, except
 * m_featured, which refresh() switches between null and a new block.
 */
#pragma once

#include <QWidget>

class CorvexaStore;
class OverviewFeaturedBlock;
class OverviewHeading;
class OverviewNewsTeaser;
class PlainButton;
class QLabel;
class QVBoxLayout;
class SearchField;
class VeskButton;

// The overview page: the studio's products and pending updates at a glance, the featured
// product with its release, the latest stories and the connection footer.
class OverviewPage : public QWidget {
    Q_OBJECT

public:
    explicit OverviewPage(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] PlainButton* productsMetric() const { return m_productsMetric; }
    [[nodiscard]] PlainButton* updatesMetric() const { return m_updatesMetric; }
    // Null while the empty state is shown.
    [[nodiscard]] OverviewFeaturedBlock* featuredBlock() const { return m_featured; }
    [[nodiscard]] QWidget* emptyState() const { return m_emptyState; }
    [[nodiscard]] VeskButton* emptyStateButton() const { return m_emptyButton; }
    [[nodiscard]] OverviewNewsTeaser* newsTeaser() const { return m_teaser; }
    [[nodiscard]] SearchField* searchField() const { return m_search; }

private:
    [[nodiscard]] QWidget* header();
    [[nodiscard]] PlainButton* metric(const QString& symbol, const QColor& color);
    [[nodiscard]] QWidget* makeEmptyState();
    // Static because it builds a fixed footer and keeps no member.
    [[nodiscard]] static QWidget* connectionFooter();
    void refresh();
    void emptyStateAction();

    CorvexaStore& m_store;
    // Created by header(), which the constructor calls before anything reads it.
    SearchField* m_search = nullptr;
    PlainButton* m_productsMetric = nullptr;
    PlainButton* m_updatesMetric = nullptr;
    // Holds the empty-state card and, when a product is featured, that product's block after it.
    QVBoxLayout* m_featuredSlot = nullptr;
    OverviewFeaturedBlock* m_featured = nullptr;
    QWidget* m_emptyState = nullptr;
    OverviewHeading* m_emptyHeading = nullptr;
    QLabel* m_emptyText = nullptr;
    VeskButton* m_emptyButton = nullptr;
    OverviewNewsTeaser* m_teaser = nullptr;
};
