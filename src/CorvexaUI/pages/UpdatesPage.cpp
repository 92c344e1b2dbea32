/*
 * Builds the updates page as the scaffold titled by its entry.
 */
#include "pages/UpdatesPage.h"

#include "store/Models.h"

UpdatesPage::UpdatesPage(CorvexaStore& store, QWidget* parent)
    : PageScaffold(store, title(CorvexaPage::updates), parent) {}
