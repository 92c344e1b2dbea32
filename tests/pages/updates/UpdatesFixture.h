#pragma once

#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"

#include <QTest>
#include <memory>

// A signed-in store of `mode` whose account owns `products`, loaded through the fake backend.
inline std::unique_ptr<StoreHarness> signedInStore(CorvexaIntegrationMode mode,
                                                   QList<CorvexaProduct> products) {
    auto harness = std::make_unique<StoreHarness>(mode, true);
    harness->service->immediateSnapshot = fakeSnapshot(std::move(products));
    TaskProbe<void> load([&] { return harness->store->load(); });
    if (!load.finished() || load.failed())
        qFatal("the fake backend did not load the products");
    return harness;
}

// A product as `fakeProduct` makes it, with the formats its installer carries.
inline CorvexaProduct productWithFormats(const QString& id, XeloPluginFormats formats) {
    auto product = fakeProduct(id, QStringLiteral("1.0"), QStringLiteral("1.1"));
    product.supportedFormats = std::move(formats);
    return product;
}
