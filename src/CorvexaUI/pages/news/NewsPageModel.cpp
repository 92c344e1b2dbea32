/*
 * Derives the news page's content from the store: the first story featured, every later story for
 * the grid, and the first product with an update, plus the grid placement and the owned-count
 * text.
 */
#include "pages/news/NewsPageModel.h"

#include <algorithm>

NewsPageModel NewsPageModel::make(const QList<XeloNewsArticle>& news,
                                  const QList<CorvexaProduct>& products) {
    NewsPageModel model;
    // With no stories the model stays empty, and update stays none even when a product has one.
    if (news.isEmpty())
        return model;
    model.featured = news.first();
    model.grid = news.mid(1);
    model.update = firstProductWithUpdate(products);
    return model;
}

std::optional<CorvexaProduct>
NewsPageModel::firstProductWithUpdate(const QList<CorvexaProduct>& products) {
    const auto found = std::find_if(products.cbegin(), products.cend(),
                                    [](const CorvexaProduct& p) { return p.hasUpdate(); });
    if (found == products.cend())
        return std::nullopt;
    return *found;
}

QPoint NewsPageModel::gridCell(qsizetype index) {
    // Row by row over two columns: index 4 gives column 0, row 2.
    return {int(index % kGridColumns), int(index / kGridColumns)};
}

QString NewsPageModel::productsOwned(qsizetype count) {
    return tr("%1 products owned").arg(QString::number(count));
}
