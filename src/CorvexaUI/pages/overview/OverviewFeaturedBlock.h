#pragma once

#include "pages/overview/OverviewModel.h"

#include <QWidget>

class CorvexaStore;
class VeskButton;
class VeskHorizontalFit;

// The featured product on the overview: its card (artwork, name, versions and the install or
// update button) beside the summary of its release. Built for one product; the page builds a
// new block when the featured product changes.
class OverviewFeaturedBlock : public QWidget {
    Q_OBJECT

public:
    OverviewFeaturedBlock(CorvexaStore& store, const OverviewModel::Featured& model,
                          QWidget* parent = nullptr);

    [[nodiscard]] const CorvexaProduct& product() const { return m_product; }
    // The artwork beside the information (wide) or above it (narrow).
    [[nodiscard]] VeskHorizontalFit* productFit() const { return m_productFit; }
    // The action button of the form shown; null without one.
    [[nodiscard]] VeskButton* actionButton() const;

private:
    [[nodiscard]] QWidget* featuredProduct(const OverviewModel::Featured& model);
    [[nodiscard]] QWidget* productInformation(const OverviewModel::Featured& model);
    [[nodiscard]] QWidget* productActions(const OverviewModel::ProductAction& action);
    [[nodiscard]] QWidget* artwork() const;
    [[nodiscard]] QWidget* releaseSummary(const OverviewModel::Featured& model);

    CorvexaStore& m_store;
    CorvexaProduct m_product;
    VeskHorizontalFit* m_productFit = nullptr;
};
