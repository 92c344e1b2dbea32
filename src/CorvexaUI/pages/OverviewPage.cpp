/*
 * Builds the overview page as the scaffold titled by its entry.
 */
#include "pages/OverviewPage.h"

#include "store/Models.h"

OverviewPage::OverviewPage(CorvexaStore& store, QWidget* parent)
    : PageScaffold(store, title(CorvexaPage::overview), parent) {}
