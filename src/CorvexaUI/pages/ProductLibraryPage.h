#pragma once

#include "pages/PageScaffold.h"

// The library of owned products.
class ProductLibraryPage : public PageScaffold {
    Q_OBJECT

public:
    explicit ProductLibraryPage(CorvexaStore& store, QWidget* parent = nullptr);
};
