/*
 * Lays out the library's products in two columns of fixed-height cards. Cards exist only for the
 * rows near the visible part of the grid. placeCards decides which product indices need a card and
 * keeps cards that already show one of those products. It hides the others as spares, then fills
 * the remaining indices from the spares or with new cards. It runs on resize, on move, on show, on
 * each value change of the enclosing scroll area's vertical scroll bar, and on each resize of that
 * area's viewport. watchScrolling attaches to the scroll area while the grid is shown, and
 * stopWatchingScrolling detaches from it when the grid is hidden.
 */
#include "pages/library/ProductGrid.h"

#include "pages/library/LibraryStyle.h"
#include "pages/library/ProductCard.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int kColumns = 2;
// Rows beyond either edge of the view that get cards too, so a small scroll finds them ready.
constexpr int kOverscanRows = 1;

int rowPitch() {
    return int(ProductCardStyle::height + LibraryPageStyle::gridSpacing);
}
} // namespace

ProductGrid::ProductGrid(CorvexaStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height stays at zero until setProducts gives the fixed height for the real count.
    setFixedHeight(0);
}

int ProductGrid::heightFor(int count) {
    // The row count rounds up. For example, 5 products make 3 rows: 3 × 261 − 16 = 767, with no
    // gap after the last row. An empty list gives 0.
    const int rows = (count + kColumns - 1) / kColumns;
    return rows == 0 ? 0 : rows * rowPitch() - int(LibraryPageStyle::gridSpacing);
}

QSize ProductGrid::sizeHint() const {
    // The width hint is 0 because the expanding policy lets the surrounding layout decide the
    // width.
    return {0, heightFor(int(m_products.size()))};
}

QSize ProductGrid::minimumSizeHint() const {
    return sizeHint();
}

void ProductGrid::setProducts(const QList<CorvexaProduct>& products) {
    if (products == m_products)
        return;
    m_products = products;
    // The height is fixed to exactly the content, so an enclosing scroll area scrolls over the
    // whole grid while only nearby rows have cards.
    setFixedHeight(heightFor(int(m_products.size())));
    placeCards();
}

QList<ProductCard*> ProductGrid::cards() const {
    QList<ProductCard*> shown = m_shown.values();
    // Shown cards are sorted by row, then column, which puts them in the same order as their
    // products.
    std::sort(shown.begin(), shown.end(), [](const ProductCard* a, const ProductCard* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return shown;
}

QRect ProductGrid::cardRect(int index) const {
    const int spacing = int(LibraryPageStyle::gridSpacing);
    // For an 800-point grid each column is (800 − 16) / 2 = 392 and the right column starts at
    // 408. On an odd width the leftover point widens the gap.
    const int columnWidth = std::max(0, (width() - spacing) / kColumns);
    const int column = index % kColumns;
    // The right column is aligned to the grid's right edge rather than placed at columnWidth +
    // spacing.
    const int x = column == 0 ? 0 : width() - columnWidth;
    return {x, (index / kColumns) * rowPitch(), columnWidth, int(ProductCardStyle::height)};
}

QRect ProductGrid::visibleArea() const {
    QRect area = rect();
    QPoint offset;
    // Climbing to the window, each ancestor's bounds are turned into grid coordinates and
    // intersected, leaving only the part of the grid that can actually be seen.
    for (const QWidget* widget = this; !widget->isWindow() && widget->parentWidget();
         widget = widget->parentWidget()) {
        offset += widget->pos();
        area &= QRect(-offset, widget->parentWidget()->size());
    }
    return area;
}

void ProductGrid::placeCards() {
    const QRect area = visibleArea();
    int first = 0;
    int last = -1;
    // When nothing is visible or there are no products, first 0 and last −1 make the loop below
    // empty, so every card becomes a spare.
    if (!area.isEmpty() && !m_products.isEmpty()) {
        const int lastRow = int(m_products.size() - 1) / kColumns;
        // One extra row is added on each side of the visible range. For example, a visible area
        // from 600 to 1100 gives rows 2 to 4, widened to 1 to 5, so the indices run from 2 to 11,
        // clamped to the last product.
        const int top = std::max(0, area.top() / rowPitch() - kOverscanRows);
        const int bottom = std::min(lastRow, area.bottom() / rowPitch() + kOverscanRows);
        first = top * kColumns;
        last = std::min(int(m_products.size()) - 1, bottom * kColumns + kColumns - 1);
    }

    // Cards already showing a product that stays in view keep it; the rest become spare.
    QMultiHash<QString, ProductCard*> previous = std::move(m_shown);
    m_shown.clear();
    QList<int> waiting;
    for (int index = first; index <= last; ++index) {
        const auto& product = m_products.at(index);
        // Cards are matched by product id through a multi-hash. Each match is erased, so duplicate
        // ids each get their own card.
        const auto found = previous.find(product.id);
        if (found == previous.end()) {
            waiting.append(index);
            continue;
        }
        ProductCard* card = found.value();
        previous.erase(found);
        card->setProduct(product);
        card->setGeometry(cardRect(index));
        m_shown.insert(product.id, card);
    }
    // Cards left in previous show products that are out of range now; they are hidden and kept for
    // reuse rather than deleted.
    for (ProductCard* card : std::as_const(previous)) {
        card->hide();
        m_spare.append(card);
    }
    for (const int index : waiting) {
        const auto& product = m_products.at(index);
        ProductCard* card = nullptr;
        if (m_spare.isEmpty()) {
            // A new card is created only when no spare remains, so the number of cards grows to
            // the most rows ever in range and never shrinks.
            card = new ProductCard(m_store, product, this);
            ++m_cardsMade;
        } else {
            card = m_spare.takeLast();
            card->setProduct(product);
        }
        card->setGeometry(cardRect(index));
        // show is needed both for reused spares, which were hidden, and for new children of a grid
        // that is already visible.
        card->show();
        m_shown.insert(product.id, card);
    }
}

void ProductGrid::watchScrolling() {
    QAbstractScrollArea* area = nullptr;
    for (QWidget* ancestor = parentWidget(); ancestor && !area; ancestor = ancestor->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(ancestor);
    // Returns early when it is already attached to the same viewport, so a repeated show does not
    // add a second connection or event filter.
    if (area && area->viewport() == m_viewport)
        return;
    stopWatchingScrolling();
    if (!area)
        return;
    m_viewport = area->viewport();
    m_scrollBar = area->verticalScrollBar();
    // Scrolling does not resize the grid, so the scroll bar's value is what tells placeCards that
    // the visible area has changed.
    QObject::connect(m_scrollBar, &QScrollBar::valueChanged, this, &ProductGrid::placeCards);
    m_viewport->installEventFilter(this);
}

void ProductGrid::stopWatchingScrolling() {
    if (m_scrollBar)
        QObject::disconnect(m_scrollBar, nullptr, this, nullptr);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_scrollBar = nullptr;
    m_viewport = nullptr;
}

bool ProductGrid::eventFilter(QObject* watched, QEvent* event) {
    // The type first, and no call into the area: the viewport still sends events while the
    // area around it is being destroyed.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        placeCards();
    return QWidget::eventFilter(watched, event);
}

void ProductGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
}

void ProductGrid::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Scroll areas that scroll by moving their widget change the grid's position, and with it the
    // visible area, so a move also replaces the cards.
    placeCards();
}

void ProductGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchScrolling();
    placeCards();
}

void ProductGrid::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding detaches from the scroll area, so a hidden grid does no placement on scrolling or on
    // viewport resizes; its own resize and move events still call placeCards.
    stopWatchingScrolling();
}
