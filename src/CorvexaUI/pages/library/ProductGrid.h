#pragma once

#include "store/Models.h"

#include <QList>
#include <QMultiHash>
#include <QPointer>
#include <QWidget>

class CorvexaStore;
class ProductCard;
class QScrollBar;

// Two equal columns of product cards, 16 points apart in both directions, as tall as all its
// rows. Only the rows in view (and one beyond either edge) have cards: cards are placed as the
// enclosing scroll area scrolls, and cards that leave the view are handed the next products
// that come into it, so a catalogue of a thousand products costs a screenful of cards.
class ProductGrid : public QWidget {
    Q_OBJECT

public:
    explicit ProductGrid(CorvexaStore& store, QWidget* parent = nullptr);

    // Shows `products` in order; the same list again changes nothing.
    void setProducts(const QList<CorvexaProduct>& products);
    [[nodiscard]] const QList<CorvexaProduct>& products() const { return m_products; }

    // The cards showing a product now, in product order.
    [[nodiscard]] QList<ProductCard*> cards() const;
    // Every card made so far, shown or kept for reuse.
    [[nodiscard]] int cardsMade() const { return m_cardsMade; }

    // The grid's height for `count` products.
    [[nodiscard]] static int heightFor(int count);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The part of the grid its ancestors leave in view, in the grid's coordinates.
    [[nodiscard]] QRect visibleArea() const;
    [[nodiscard]] QRect cardRect(int index) const;
    // Follows the scroll area the grid is shown in, and only while it is shown: a page taken out
    // of its area (or set aside) no longer listens to it.
    void watchScrolling();
    void stopWatchingScrolling();
    void placeCards();

    CorvexaStore& m_store;
    QList<CorvexaProduct> m_products;
    // Cards showing a product, by the product's id.
    QMultiHash<QString, ProductCard*> m_shown;
    QList<ProductCard*> m_spare;
    int m_cardsMade = 0;
    // The followed area's parts, never the area itself: the grid hears from them (and hides)
    // while the area is being destroyed, when it is no longer a scroll area.
    QPointer<QWidget> m_viewport;
    QPointer<QScrollBar> m_scrollBar;
};
