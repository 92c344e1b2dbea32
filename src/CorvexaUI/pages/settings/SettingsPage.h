#pragma once

#include "design/PreferenceToggle.h"

#include <QWidget>

class Avatar;
class CorvexaStore;
class QButtonGroup;
class QLabel;
class QVBoxLayout;
class PlainButton;

enum class SettingsTab { preferences, downloads, account };

// The settings page: a list of three tabs beside a card with the chosen tab's content. The
// chosen tab belongs to the page alone and lives as long as it: it starts at the given tab, and
// the shell builds a fresh page at Preferences each time the user comes back to settings.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPage(CorvexaStore& store, SettingsTab tab = SettingsTab::preferences,
                          QWidget* parent = nullptr);

    [[nodiscard]] SettingsTab tab() const { return m_tab; }
    [[nodiscard]] PlainButton* tabButton(SettingsTab tab) const;
    // The content of the chosen tab, built when the tab was chosen.
    [[nodiscard]] QWidget* content() const { return m_content; }

    // The tab title, also its button's text.
    [[nodiscard]] static QString title(SettingsTab tab);

private:
    [[nodiscard]] QWidget* tabList();
    void setTab(SettingsTab tab);
    [[nodiscard]] QWidget* preferences();
    [[nodiscard]] QWidget* setting(const QString& title, const QString& subtitle,
                                   PreferenceFlag flag);
    [[nodiscard]] QWidget* downloads();
    [[nodiscard]] QWidget* account();
    void refreshAccount();

    CorvexaStore& m_store;
    SettingsTab m_tab;
    QButtonGroup* m_tabs = nullptr;
    QVBoxLayout* m_card = nullptr;
    QWidget* m_content = nullptr;
    // The account tab's live texts, while it is shown.
    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_owned = nullptr;
    Avatar* m_avatar = nullptr;
};
