/*
 * Builds the settings page: a fixed-width column of checkable tab buttons in an exclusive
 * QButtonGroup, beside a StudioCard whose layout holds one content widget for the chosen tab. The
 * constructor must build the tab list first, because that creates m_tabs; it then builds the
 * starting tab's content and checks that tab's button. A click reaches setTab, which deletes the
 * old content and builds the new tab from scratch. The account tab's avatar and labels are kept in
 * members only while that tab exists, and refreshAccount, run on the store's account and product
 * signals, returns early while they are null.
 */
#include "pages/settings/SettingsPage.h"
#include "design/PageHeader.h"

#include "design/AccessibleControl.h"
#include "design/Avatar.h"
#include "design/CompositeButton.h"
#include "design/FineDivider.h"
#include "design/PlainButton.h"
#include "design/SelectableText.h"
#include "design/SpectrumToggle.h"
#include "design/StudioCard.h"
#include "design/VeskButton.h"
#include "design/VeskShapes.h"
#include "design/VeskSymbolView.h"
#include "design/VeskTypography.h"
#include "pages/news/NewsPageModel.h"
#include "pages/settings/SettingsStyle.h"
#include "pages/updates/FormatSelector.h"
#include "store/CorvexaStore.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace SettingsStyle;

namespace {

// The tabs in list order. Each button's group id is the enum value cast to int, so
// m_tabs->button(int(tab)) finds it.
constexpr SettingsTab kTabs[] = {SettingsTab::preferences, SettingsTab::downloads,
                                 SettingsTab::account};

// A tab of the list: its title, tinted violet on a violet wash while chosen.
class SettingsTabButton : public CompositeButton, public AccessibleControl {
public:
    // The tab gets the PageTab accessible role; its title label fills the row and is recoloured by
    // restyle.
    explicit SettingsTabButton(const QString& title)
        : CompositeButton(tabRadius)
        , AccessibleControl(QAccessible::PageTab)
        , m_title(veskLabel(title, tabTitleSize, tabTitleWeight)) {
        setCheckable(true);
        setFixedHeight(int(tabHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(title);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(int(tabSideMargin), 0, int(tabSideMargin), 0);
        row->addWidget(m_title, 1, Qt::AlignVCenter);
        // toggled fires on unchecking as well, so a tab the exclusive group switches off returns
        // to the plain text colour.
        QObject::connect(this, &QAbstractButton::toggled, this, [this] { restyle(); });
        restyle();
    }

protected:
    // An unchecked tab paints nothing of its own; only the chosen one gets the rounded violet fill
    // beneath its label.
    void paintEvent(QPaintEvent*) override {
        if (!isChecked())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(VeskShapes::roundedRect(rect(), tabRadius), chosenTabFill);
    }

private:
    void restyle() {
        veskForeground(m_title, isChecked() ? chosenTabText : tabText);
        // A repaint is needed because the fill in paintEvent depends on the checked state.
        update();
    }

    QLabel* m_title;
};

// A margin-free vertical layout installed on `widget`; the spacing is truncated to whole pixels.
QVBoxLayout* column(QWidget* widget, double spacing = 0) {
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(spacing));
    return stack;
}

// A tab's title over its subtitle, with the subtitle's own space above and below.
void addTabHeading(QVBoxLayout* stack, const QString& title, const QString& subtitle,
                   double subtitleBottom) {
    stack->addWidget(veskLabel(title, titleSize, QFont::DemiBold));
    stack->addSpacing(int(subtitleTop));
    stack->addWidget(veskLabel(subtitle, subtitleSize, QFont::Normal, VeskTheme::secondary));
    stack->addSpacing(int(subtitleBottom));
}

// A title over a secondary line, the label of a toggle row and of the install location.
QWidget* titleAndSubtitle(const QString& title, const QString& subtitle) {
    // Created without a parent; it is reparented when the caller adds it to a layout.
    auto* texts = new QWidget;
    auto* stack = column(texts, rowTextSpacing);
    stack->addWidget(veskLabel(title, rowTitleSize, rowTitleWeight));
    stack->addWidget(veskLabel(subtitle, rowSubtitleSize, QFont::Normal, VeskTheme::secondary));
    return texts;
}

} // namespace

SettingsPage::SettingsPage(CorvexaStore& store, SettingsTab tab, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tab(tab) {
    auto* stack = column(this, pageSpacing);
    stack->addWidget(
        pageHeader(m_store, tr("Settings"), tr("Make Corvexa work your way."), headerSpacing));

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(int(tabRowSpacing));
    // tabList() creates m_tabs, which the constructor uses further down to check the starting tab.
    tabRow->addWidget(tabList(), 0, Qt::AlignTop);
    auto* card = new StudioCard(false, cardRadius);
    m_card = new QVBoxLayout(card);
    m_card->setContentsMargins(int(cardMargin), int(cardMargin), int(cardMargin), int(cardMargin));
    m_card->setSpacing(0);
    tabRow->addWidget(card, 1, Qt::AlignTop);
    stack->addLayout(tabRow);

    // The same choice as setTab's switch. Any tab other than preferences and downloads builds the
    // account tab.
    m_content = m_tab == SettingsTab::preferences ? preferences()
                : m_tab == SettingsTab::downloads ? downloads()
                                                  : account();
    m_card->addWidget(m_content);
    // setChecked does not emit idClicked, so this does not re-enter setTab.
    m_tabs->button(int(m_tab))->setChecked(true);

    // The account tab shows the number of owned products, so product changes refresh it as well as
    // account changes.
    QObject::connect(&m_store, &CorvexaStore::accountChanged, this, &SettingsPage::refreshAccount);
    QObject::connect(&m_store, &CorvexaStore::productsChanged, this, &SettingsPage::refreshAccount);
}

QString SettingsPage::title(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::preferences:
        return tr("Preferences");
    case SettingsTab::downloads:
        return tr("Downloads");
    case SettingsTab::account:
        return tr("Account");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

PlainButton* SettingsPage::tabButton(SettingsTab tab) const {
    // QButtonGroup::button returns null for an id with no button.
    return static_cast<PlainButton*>(m_tabs->button(int(tab)));
}

QWidget* SettingsPage::tabList() {
    auto* list = new QWidget;
    setAccessibleRole(*list, QAccessible::PageTabList);
    list->setFixedWidth(int(tabListWidth));
    auto* stack = column(list, tabSpacing);
    // Parented to the page, so it lives as long as the page. Being exclusive keeps exactly one tab
    // checked.
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    for (const SettingsTab tab : kTabs) {
        auto* button = new SettingsTabButton(title(tab));
        m_tabs->addButton(button, int(tab));
        stack->addWidget(button);
    }
    // idClicked comes from clicks, not from setChecked calls, so only the user's choice reaches
    // setTab.
    QObject::connect(m_tabs, &QButtonGroup::idClicked, this,
                     [this](int id) { setTab(SettingsTab(id)); });
    return list;
}

void SettingsPage::setTab(SettingsTab tab) {
    // The button is checked before the early return, so it stays in step even when the tab is
    // already the chosen one.
    m_tabs->button(int(tab))->setChecked(true);
    if (tab == m_tab)
        return;
    m_tab = tab;
    // Deleting the widget also removes it from the card's layout and destroys its children,
    // including the account labels.
    delete m_content;
    // Nulling these pointers makes refreshAccount do nothing until account() creates new labels.
    m_name = m_email = m_owned = nullptr;
    m_avatar = nullptr;
    switch (tab) {
    case SettingsTab::preferences:
        m_content = preferences();
        break;
    case SettingsTab::downloads:
        m_content = downloads();
        break;
    case SettingsTab::account:
        m_content = account();
        break;
    }
    // Adding the widget to the card's layout reparents it to the card.
    m_card->addWidget(m_content);
    // At once, not on the next turn of the event loop, so the click shows its tab.
    if (isVisible())
        m_content->show();
}

// The notifications tab: three toggles, each bound to one preference flag, then a button that asks
// the store for system notifications.
QWidget* SettingsPage::preferences() {
    auto* content = new QWidget;
    auto* stack = column(content);
    addTabHeading(stack, tr("Notifications"), tr("Choose what Corvexa keeps you up to date about."),
                  preferencesSubtitleBottom);
    stack->addWidget(setting(tr("Plugin updates"), tr("Know when a new version is ready."),
                             &CorvexaPreferences::updateNotifications));
    stack->addWidget(setting(tr("Background downloads"),
                             tr("Keep downloaded updates ready for your next session."),
                             &CorvexaPreferences::backgroundDownloads));
    stack->addWidget(setting(tr("Product news"), tr("Studio notes, tips, and release stories."),
                             &CorvexaPreferences::productNews));
    stack->addSpacing(int(notificationsButtonTop));
    auto* enable = new VeskButton(tr("Enable macOS notifications"), VeskButtonKind::outline, true);
    QObject::connect(enable, &QAbstractButton::clicked, this,
                     [this] { m_store.requestSystemNotifications(); });
    stack->addWidget(enable, 0, Qt::AlignLeft);
    return content;
}

// A single toggle row: a divider, padding, the toggle carrying the title and subtitle, then
// padding. The divider above each row also separates the first row from the heading.
QWidget* SettingsPage::setting(const QString& title, const QString& subtitle, PreferenceFlag flag) {
    auto* row = new QWidget;
    auto* stack = column(row);
    stack->addWidget(new FineDivider);
    stack->addSpacing(int(rowPadding));
    auto* toggle = new SpectrumToggle(titleAndSubtitle(title, subtitle));
    // bindPreference ties the toggle to `flag` in the store, so this page keeps no preference
    // state itself.
    bindPreference(toggle, m_store, flag);
    stack->addWidget(toggle);
    stack->addSpacing(int(rowPadding));
    return row;
}

QWidget* SettingsPage::downloads() {
    auto* content = new QWidget;
    auto* stack = column(content);
    addTabHeading(stack, tr("Downloads & installation"),
                  tr("Choose the plugin formats for this device."), downloadsSubtitleBottom);
    // The row of chips keeps its bottom space even when it holds no chip.
    stack->addWidget(new FormatSelector(m_store));
    stack->addSpacing(int(formatsBottom));
    stack->addWidget(new FineDivider);

    auto* location = new QHBoxLayout;
    location->setContentsMargins(0, int(locationPadding), 0, int(locationPadding));
    location->setSpacing(int(locationRowSpacing));
    location->addWidget(
        titleAndSubtitle(tr("Install location"), tr("Use standard plugin locations.")), 0,
        Qt::AlignVCenter);
    location->addStretch(1);
    // A fixed text, not a control; nothing on this tab changes the install location.
    location->addWidget(veskLabel(tr("Default"), defaultSize, QFont::Normal, VeskTheme::secondary),
                        0, Qt::AlignVCenter);
    stack->addLayout(location);
    stack->addWidget(new FineDivider);

    stack->addSpacing(int(folderListTop));
    // Three fixed lines shown as selectable text, one per plugin format, not read from the store.
    stack->addWidget(new SelectableText(
        {QStringLiteral("Audio Units \u00B7 /Library/Audio/Plug-Ins/Components"),
         QStringLiteral("VST3 \u00B7 /Library/Audio/Plug-Ins/VST3"),
         QStringLiteral("AAX \u00B7 /Library/Application Support/Avid/Audio/Plug-Ins")},
        veskFont(folderListSize, QFont::Normal), folderListLineSpacing, VeskTheme::secondary));
    return content;
}

// The account tab. The avatar, name, email and owned-products labels are created empty and kept in
// members; refreshAccount fills them at the end of this function.
QWidget* SettingsPage::account() {
    auto* content = new QWidget;
    auto* stack = column(content);

    auto* identity = new QHBoxLayout;
    identity->setSpacing(int(identitySpacing));
    // These members are cleared again by setTab when another tab replaces this one.
    m_avatar = new Avatar(QString(), avatarSize);
    identity->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(rowTextSpacing));
    m_name = veskLabel(QString(), nameSize, QFont::DemiBold);
    m_email = veskLabel(QString(), emailSize, QFont::Normal, VeskTheme::secondary);
    texts->addWidget(m_name);
    texts->addWidget(m_email);
    identity->addLayout(texts, 1);
    stack->addLayout(identity);
    stack->addSpacing(int(identityBottom));
    stack->addWidget(new FineDivider);

    auto* connected = new QHBoxLayout;
    connected->setContentsMargins(0, int(connectedPadding), 0, int(connectedPadding));
    connected->setSpacing(int(connectedSpacing));
    connected->addWidget(
        new VeskSymbolView(QStringLiteral("checkmark.icloud"), connectedSize, VeskTheme::green), 0,
        Qt::AlignVCenter);
    connected->addWidget(
        veskLabel(tr("Account connected"), connectedSize, QFont::Normal, VeskTheme::green), 0,
        Qt::AlignVCenter);
    connected->addStretch(1);
    stack->addLayout(connected);

    m_owned = veskLabel(QString(), ownedSize, QFont::Normal, VeskTheme::secondary);
    stack->addWidget(m_owned);
    stack->addSpacing(int(ownedBottom));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(int(actionSpacing));
    auto* billing = new VeskButton(tr("Manage billing & purchases"), VeskButtonKind::outline, true);
    auto* signOut = new VeskButton(tr("Sign out"), VeskButtonKind::outline, true);
    QObject::connect(billing, &QAbstractButton::clicked, this,
                     [this] { m_store.openWebsiteAccount(); });
    QObject::connect(signOut, &QAbstractButton::clicked, this, [this] { m_store.signOut(); });
    actions->addWidget(billing, 0, Qt::AlignVCenter);
    actions->addWidget(signOut, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    stack->addLayout(actions);
    // Fills the labels once now; later changes arrive through the store signals connected in the
    // constructor.
    refreshAccount();
    return content;
}

void SettingsPage::refreshAccount() {
    // m_name stands for all four members, because they are set and cleared together.
    if (!m_name)
        return;
    const CorvexaAccount& account = m_store.account();
    m_avatar->setInitials(account.initials());
    // Each text is compared first, so an unchanged value does not trigger a relayout.
    if (m_name->text() != account.name)
        m_name->setText(account.name);
    if (m_email->text() != account.email)
        m_email->setText(account.email);
    // The owned-products line is worded by NewsPageModel from the product count alone.
    const QString owned = NewsPageModel::productsOwned(m_store.products().size());
    if (m_owned->text() != owned)
        m_owned->setText(owned);
}
