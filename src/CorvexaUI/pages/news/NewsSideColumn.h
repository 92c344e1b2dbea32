#pragma once

#include "store/Models.h"

#include <QWidget>

class CorvexaStore;
class QLabel;
class SpectrumToggle;
class VeskLink;

// "Your studio": the connection and how many products the account owns.
class StudioSummaryCard : public QWidget {
    Q_OBJECT

public:
    explicit StudioSummaryCard(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QString ownedText() const;

private:
    void refresh();

    CorvexaStore& m_store;
    QLabel* m_owned = nullptr;
};

// "Stay in the loop": three switches over the store's notification and news preferences.
class NewsPreferencesCard : public QWidget {
    Q_OBJECT

public:
    explicit NewsPreferencesCard(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] SpectrumToggle* updateNotifications() const { return m_toggles[0]; }
    [[nodiscard]] SpectrumToggle* backgroundDownloads() const { return m_toggles[1]; }
    [[nodiscard]] SpectrumToggle* productNews() const { return m_toggles[2]; }

private:
    SpectrumToggle* m_toggles[3] = {};
};

// A product with a waiting update and a link to the updates page for it.
class SmallUpdateNotice : public QWidget {
    Q_OBJECT

public:
    SmallUpdateNotice(CorvexaStore& store, const CorvexaProduct& product,
                      QWidget* parent = nullptr);

    [[nodiscard]] const CorvexaProduct& product() const { return m_product; }
    [[nodiscard]] VeskLink* viewUpdateLink() const { return m_link; }

private:
    CorvexaProduct m_product;
    VeskLink* m_link;
};
