#pragma once

#include "pages/PageScaffold.h"

enum class SettingsTab { preferences, downloads, account };

// The settings page; it starts on the tab it is given and keeps its own choice afterwards.
class SettingsPage : public PageScaffold {
    Q_OBJECT

public:
    explicit SettingsPage(CorvexaStore& store, SettingsTab tab = SettingsTab::preferences,
                          QWidget* parent = nullptr);

    [[nodiscard]] SettingsTab tab() const { return m_tab; }

private:
    SettingsTab m_tab;
};
