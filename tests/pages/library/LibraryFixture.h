#pragma once

#include "StoreHarness.h"
#include "TaskProbe.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

// A website-mode store signed in with `products` (and `news`) through a start-up load; called
// again, it is the refresh that replaces the lists.
inline void loadLibrary(StoreHarness& harness, QList<CorvexaProduct> products,
                        std::optional<QList<XeloNewsArticle>> news = std::nullopt) {
    harness.service->immediateSnapshot = fakeSnapshot(std::move(products), std::move(news));
    TaskProbe<void> load([&] { return harness.store->load(); });
    if (!load.finished() && !harness.service->restoreCalls.isEmpty())
        harness.service->restoreCalls.last()->succeed(true);
    harness.service->immediateSnapshot.reset();
    QVERIFY(harness.store->isSignedIn());
}

// A product with versions, its installer published or not, and a name of its own.
inline CorvexaProduct libraryProduct(const QString& id, std::optional<QString> installed,
                                     const QString& latest, bool published = true) {
    CorvexaProduct product = fakeProduct(id, std::move(installed), latest);
    product.downloadAvailable = published;
    return product;
}

// Every label under `root` that shows text as rich text: none may, the texts come from outside.
inline QStringList richLabels(const QWidget& root) {
    QStringList rich;
    for (const auto* label : root.findChildren<QLabel*>())
        if (label->textFormat() != Qt::PlainText)
            rich << label->text();
    return rich;
}
