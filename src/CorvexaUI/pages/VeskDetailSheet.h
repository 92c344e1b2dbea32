#pragma once

#include "store/Models.h"

#include <QWidget>

class CorvexaStore;

// The one modal detail sheet, 590 by 670 points, for a product, its release notes, a story or
// the account.
class VeskDetailSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{590, 670};

    VeskDetailSheet(CorvexaStore& store, CorvexaSheet sheet, QWidget* parent = nullptr);

    [[nodiscard]] const CorvexaSheet& sheet() const { return m_sheet; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CorvexaStore& m_store;
    CorvexaSheet m_sheet;
};
