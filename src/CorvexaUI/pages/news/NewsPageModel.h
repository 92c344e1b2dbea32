#pragma once

#include "store/Models.h"

#include <QCoreApplication>
#include <QList>
#include <QPoint>
#include <optional>

// What the news page decides from the stories and the products.
struct NewsPageModel {
    Q_DECLARE_TR_FUNCTIONS(NewsPageModel)

public:
    // None: the empty state alone, without cards or side column.
    std::optional<XeloNewsArticle> featured;
    // Every story after the first, in order.
    QList<XeloNewsArticle> grid;
    // The product "View update" and the update notice lead to; none hides both.
    std::optional<CorvexaProduct> update;

    [[nodiscard]] static NewsPageModel make(const QList<XeloNewsArticle>& news,
                                            const QList<CorvexaProduct>& products);
    // The first product, in store order, with an update.
    [[nodiscard]] static std::optional<CorvexaProduct>
    firstProductWithUpdate(const QList<CorvexaProduct>& products);
    // The grid cell of the story at `index` of the grid: two columns, filled row by row.
    // x is the column, y the row.
    [[nodiscard]] static QPoint gridCell(qsizetype index);
    // "n products owned", the same words for every count.
    [[nodiscard]] static QString productsOwned(qsizetype count);

    static constexpr int kGridColumns = 2;
};
