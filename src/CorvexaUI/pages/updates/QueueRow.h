#pragma once

#include "design/StudioCard.h"
#include "store/Models.h"

class CorvexaStore;
class PlainButton;

// One product waiting for its update under the installation card: its name and version, a
// "Waiting" pill and an arrow that puts it on the card.
class QueueRow : public StudioCard {
    Q_OBJECT

public:
    QueueRow(CorvexaStore& store, CorvexaProduct product, QWidget* parent = nullptr);

    [[nodiscard]] const CorvexaProduct& product() const { return m_product; }
    [[nodiscard]] PlainButton* arrow() const { return m_arrow; }

private:
    CorvexaStore& m_store;
    CorvexaProduct m_product;
    PlainButton* m_arrow;
};
