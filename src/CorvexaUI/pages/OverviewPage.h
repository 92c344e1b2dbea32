#pragma once

#include "pages/PageScaffold.h"

// The overview page: the featured product, metrics and the latest stories.
class OverviewPage : public PageScaffold {
    Q_OBJECT

public:
    explicit OverviewPage(CorvexaStore& store, QWidget* parent = nullptr);
};
