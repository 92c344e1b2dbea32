/*
 * Declares the news page, which adds nothing to the scaffold.
 */
#pragma once

#include "pages/PageScaffold.h"

// The maker's stories.
class NewsPage : public PageScaffold {
    Q_OBJECT

public:
    explicit NewsPage(CorvexaStore& store, QWidget* parent = nullptr);
};
