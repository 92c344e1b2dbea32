#pragma once

#include <QWidget>

class CorvexaStore;
class LibraryEmptyState;
class ProductFilterControl;
class ProductGrid;
class SearchField;
class VeskButton;

// "My products": the owned products that pass the search and the filter, as a two-column grid
// of cards, with the update-all button, or one of two empty states when the grid is empty.
class ProductLibraryPage : public QWidget {
    Q_OBJECT

public:
    explicit ProductLibraryPage(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] SearchField* searchField() const { return m_search; }
    [[nodiscard]] ProductFilterControl* filterControl() const { return m_filter; }
    [[nodiscard]] VeskButton* updateAllButton() const { return m_updateAll; }
    [[nodiscard]] ProductGrid* grid() const { return m_grid; }
    [[nodiscard]] LibraryEmptyState* emptyState() const { return m_empty; }

private:
    [[nodiscard]] QLayout* makeHeader();
    [[nodiscard]] QLayout* makeToolbar();
    void refreshToolbar();
    void refreshContent();

    CorvexaStore& m_store;
    SearchField* m_search = nullptr;
    ProductFilterControl* m_filter = nullptr;
    VeskButton* m_updateAll = nullptr;
    ProductGrid* m_grid = nullptr;
    LibraryEmptyState* m_empty = nullptr;
};
