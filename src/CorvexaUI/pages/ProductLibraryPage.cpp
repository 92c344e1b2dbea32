/*
 * Builds the library page as the scaffold titled by its entry.
 */
#include "pages/ProductLibraryPage.h"

#include "store/Models.h"

ProductLibraryPage::ProductLibraryPage(CorvexaStore& store, QWidget* parent)
    : PageScaffold(store, title(CorvexaPage::products), parent) {}
