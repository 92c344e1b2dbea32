/*
 * Gives the news page the shared scaffold, titled by its page entry.
 */
#include "pages/NewsPage.h"

#include "store/Models.h"

NewsPage::NewsPage(CorvexaStore& store, QWidget* parent)
    : PageScaffold(store, title(CorvexaPage::news), parent) {}
