/*
 * Builds the settings scaffold and keeps the starting tab for tab().
 */
#include "pages/SettingsPage.h"

#include "store/Models.h"

SettingsPage::SettingsPage(CorvexaStore& store, SettingsTab tab, QWidget* parent)
    : PageScaffold(store, title(CorvexaPage::settings), parent)
    , m_tab(tab) {}
