#pragma once

#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "shell/CorvexaRootView.h"

#include <QWidget>
#include <memory>
#include <utility>

// A signed-in website-mode store holding exactly `products` and `news`.
inline std::unique_ptr<StoreHarness> storeWith(const QList<CorvexaProduct>& products,
                                               const QList<XeloNewsArticle>& news = {}) {
    auto harness = std::make_unique<StoreHarness>(CorvexaIntegrationMode::website, true);
    harness->service->immediateSnapshot = fakeSnapshot(products, news);
    TaskProbe<void> load([&] { return harness->store->load(); });
    return harness;
}

// Replaces the store's products (and stories, when given) as a reload would.
inline void reload(StoreHarness& harness, const QList<CorvexaProduct>& products,
                   std::optional<QList<XeloNewsArticle>> news = std::nullopt) {
    harness.service->immediateSnapshot = fakeSnapshot(products, std::move(news));
    TaskProbe<void> load([&] { return harness.store->load(); });
}

// Product names too long for one line, by row name: one with spaces to break at, one without.
inline QList<std::pair<const char*, QString>> longProductNames() {
    return {
        {"52 characters", QStringLiteral("Glowmere Mastering Suite Professional Studio Edition")},
        {"120 characters",
         QStringLiteral("Glowmere Mastering Suite Professional Studio Edition with Spectral "
                        "Repair, Stem Separation, Loudness Metering and More 2")},
        {"120 characters, no space",
         QStringLiteral("GlowmereMasteringSuiteProfessionalStudioEditionWithSpectralRepair"
                        "StemSeparationLoudnessMeteringAndMoreForEveryStudioXL20")}};
}

inline XeloNewsArticle story(const QString& id, const QString& title = QString()) {
    XeloNewsArticle article;
    article.id = id;
    article.category = QStringLiteral("CATEGORY ") + id;
    article.title = title.isEmpty() ? QStringLiteral("Title of ") + id : title;
    article.subtitle = QStringLiteral("Subtitle of ") + id;
    return article;
}

inline QList<XeloNewsArticle> stories(int count) {
    QList<XeloNewsArticle> list;
    for (int index = 0; index < count; ++index)
        list << story(QStringLiteral("s%1").arg(index));
    return list;
}

// A page shown offscreen at a width, laid out as on screen.
template <typename Page>
std::unique_ptr<Page> showPage(CorvexaStore& store, int width = 1100) {
    auto page = std::make_unique<Page>(store);
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(width, page->heightForWidth(width) > 0 ? page->heightForWidth(width) : 1400);
    page->show();
    return page;
}

// The root view over `store`, shown offscreen at the preview size.
inline std::unique_ptr<CorvexaRootView> showRoot(CorvexaStore& store, int width = 1440) {
    auto root = std::make_unique<CorvexaRootView>(store);
    root->setAttribute(Qt::WA_DontShowOnScreen);
    root->resize(width, 930);
    root->show();
    return root;
}
