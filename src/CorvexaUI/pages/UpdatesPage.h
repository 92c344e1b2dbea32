#pragma once

#include "pages/PageScaffold.h"

// The updates page with the installation card and the queue.
class UpdatesPage : public PageScaffold {
    Q_OBJECT

public:
    explicit UpdatesPage(CorvexaStore& store, QWidget* parent = nullptr);
};
