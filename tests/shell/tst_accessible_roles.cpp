/*
 * Checks what assistive tools read from the shell's controls. These are the role and checked or
 * selected state of each control in a one-of-a-set group, the PageTabList parent of tabs, the
 * product name added to per-product button names, and the descriptions that read out the account
 * and pending updates. Each test builds a signed-in store with accountStore, sets the page on the
 * store, shows the window through ActiveRoot and queries QAccessible interfaces of controls found
 * by type, title or sidebar accessor. pageOf and choices pair each ChoiceSet with the page that
 * shows it, and choices lists the chosen control first so that the state checks can treat index 0
 * as chosen.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "design/PageAccountActions.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "pages/library/ProductFilterControl.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/settings/SettingsPage.h"
#include "shell/SidebarRow.h"
#include "shell/VeskSidebar.h"
#include "store/EnumText.h"

#include <QAccessible>
#include <QTest>

namespace {

// The sets of controls of which one is chosen at a time.
enum class ChoiceSet { sidebar, filter, settingsTabs };

// A signed-in store whose account owns two products with an update and one up to date.
std::unique_ptr<StoreHarness> accountStore(int updates = 2) {
    // Website mode and signed in, the same setup as signedInStore, but with its own products.
    auto harness = std::make_unique<StoreHarness>(CorvexaIntegrationMode::website, true);
    const QStringList behind{QStringLiteral("tessaline"), QStringLiteral("orvane")};
    QList<CorvexaProduct> products;
    // updates sets how many of the two ids get an update; with 0 the account holds only mesa, and
    // mid caps the count at the two ids.
    for (const QString& id : behind.mid(0, updates))
        products << fakeProduct(id, QStringLiteral("1.0"), QStringLiteral("1.1"));
    // mesa always has its installed version equal to the latest, so it never has an update.
    products << fakeProduct(QStringLiteral("mesa"), QStringLiteral("2.0"), QStringLiteral("2.0"));
    harness->service->immediateSnapshot = fakeSnapshot(products, XeloNewsArticle::samples());
    TaskProbe<void> load([&] { return harness->store->load(); });
    return harness;
}

// Each set is shown on a page where its chosen control is known in advance: the news row on the
// news page, and on the other two pages whatever filter and tab the store and page start with.
CorvexaPage pageOf(ChoiceSet set) {
    switch (set) {
    case ChoiceSet::sidebar:
        return CorvexaPage::news;
    case ChoiceSet::filter:
        return CorvexaPage::products;
    case ChoiceSet::settingsTabs:
        return CorvexaPage::settings;
    }
    // Reached only for a value outside the three named enumerators.
    return CorvexaPage::overview;
}

// The controls of `set` as the window shows them, the chosen one first.
QList<QWidget*> choices(const ActiveRoot& shown, ChoiceSet set) {
    QList<QWidget*> controls;
    switch (set) {
    case ChoiceSet::sidebar: {
        const auto* sidebar = shown.root.findChild<VeskSidebar*>();
        // The news row comes first because pageOf opens this set on news; the other rows follow in
        // allCases order.
        controls << sidebar->row(CorvexaPage::news);
        for (const CorvexaPage page : allCases<CorvexaPage>())
            if (page != CorvexaPage::news)
                controls << sidebar->row(page);
        break;
    }
    case ChoiceSet::filter:
        // Segments keep their own order, so the test requires the first segment to be the store's
        // starting filter.
        for (auto* segment : shown.page<ProductLibraryPage>()->filterControl()->segments())
            controls << segment;
        break;
    case ChoiceSet::settingsTabs: {
        const auto* page = shown.page<SettingsPage>();
        // Preferences comes first, so the settings page has to open on that tab.
        for (const SettingsTab tab :
             {SettingsTab::preferences, SettingsTab::downloads, SettingsTab::account})
            controls << page->tabButton(tab);
        break;
    }
    }
    return controls;
}

QString nameOf(QWidget* widget) {
    // Reads the name through the accessibility interface, as a screen reader does, not from the
    // widget's accessibleName.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

QString descriptionOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// The visible controls of the current page that show `title`.
QList<QAbstractButton*> controlsTitled(const ActiveRoot& shown, const QString& title) {
    QList<QAbstractButton*> found;
    for (auto* button : shown.root.currentPage()->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        const auto* vesk = qobject_cast<const VeskButton*>(button);
        const auto* link = qobject_cast<const VeskLink*>(button);
        // Matches on the visible title and not the accessible name, so buttons whose name carries
        // a product suffix are still found; buttons of other types are skipped.
        if ((vesk && vesk->title() == title) || (link && link->title() == title))
            found << button;
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(ChoiceSet)
Q_DECLARE_METATYPE(CorvexaPage)
Q_DECLARE_METATYPE(QAccessible::Role)

// What assistive tools read of a control says what it is, what it acts on and what its
// pictures show.
class AccessibleRolesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneOfASetReadsAsSuch_data();
    void oneOfASetReadsAsSuch();
    void tabsSitInATabList_data();
    void tabsSitInATabList();
    void perProductControlsNameTheirProduct_data();
    void perProductControlsNameTheirProduct();
    void accountRowSaysItIsTheAccount();
    void pendingUpdatesReadOutWhereTheyArePictured_data();
    void pendingUpdatesReadOutWhereTheyArePictured();
};

void AccessibleRolesTest::oneOfASetReadsAsSuch_data() {
    QTest::addColumn<ChoiceSet>("set");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("sidebar rows") << ChoiceSet::sidebar << QAccessible::PageTab;
    QTest::newRow("filter segments") << ChoiceSet::filter << QAccessible::RadioButton;
    QTest::newRow("settings tabs") << ChoiceSet::settingsTabs << QAccessible::PageTab;
}

void AccessibleRolesTest::oneOfASetReadsAsSuch() {
    QFETCH(ChoiceSet, set);
    QFETCH(QAccessible::Role, role);
    auto harness = accountStore();
    harness->store->setPage(pageOf(set));
    ActiveRoot shown(*harness->store);

    const QList<QWidget*> controls = choices(shown, set);
    for (qsizetype index = 0; index < controls.size(); ++index) {
        const QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(controls[index]);
        const QByteArray what = accessible->text(QAccessible::Name).toUtf8();
        // The control's name is the failure message, so a failure says which control is wrong.
        QVERIFY2(accessible->role() == role, what);
        const bool chosen = index == 0;
        QVERIFY2(accessible->state().checked == chosen, what);
        // Tabs must also report selected in step with checked; radio buttons are checked only on
        // checked.
        if (role == QAccessible::PageTab)
            QVERIFY2(accessible->state().selected == chosen, what);
    }
}

void AccessibleRolesTest::tabsSitInATabList_data() {
    QTest::addColumn<ChoiceSet>("set");
    QTest::newRow("sidebar") << ChoiceSet::sidebar;
    QTest::newRow("settings") << ChoiceSet::settingsTabs;
}

void AccessibleRolesTest::tabsSitInATabList() {
    QFETCH(ChoiceSet, set);
    auto harness = accountStore();
    harness->store->setPage(pageOf(set));
    ActiveRoot shown(*harness->store);

    // Each tab's accessible parent must be a tab list, which is how a screen reader groups them
    // and counts their positions.
    for (QWidget* tab : choices(shown, set))
        QCOMPARE(QAccessible::queryAccessibleInterface(tab)->parent()->role(),
                 QAccessible::PageTabList);
}

// Every card showed "Update" and "Details"; a screen reader could not tell whose.
void AccessibleRolesTest::perProductControlsNameTheirProduct_data() {
    QTest::addColumn<CorvexaPage>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("library update")
        << CorvexaPage::products << "Update" << QStringList{"Update, ORVANE", "Update, TESSALINE"};
    QTest::newRow("library details") << CorvexaPage::products << "Details"
                                     << QStringList{"Details, ORVANE", "Details, TESSALINE"};
    QTest::newRow("library open details")
        << CorvexaPage::products << "Open details" << QStringList{"Open details, MESA"};
    // An expected name is the title, a comma and the product's name in capitals; the news page
    // shows two View update controls, and both name TESSALINE.
    QTest::newRow("news view update")
        << CorvexaPage::news << "View update"
        << QStringList{"View update, TESSALINE", "View update, TESSALINE"};
}

void AccessibleRolesTest::perProductControlsNameTheirProduct() {
    QFETCH(CorvexaPage, page);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    auto harness = accountStore();
    harness->store->setPage(page);
    ActiveRoot shown(*harness->store);

    QStringList read;
    for (auto* control : controlsTitled(shown, title))
        read << nameOf(control);
    // Sorted because findChildren order need not follow the layout, so ORVANE comes before
    // TESSALINE.
    read.sort();
    QCOMPARE(read, names);
}

// The row looks like the user's name alone and opens the account sheet.
void AccessibleRolesTest::accountRowSaysItIsTheAccount() {
    auto harness = accountStore();
    ActiveRoot shown(*harness->store);
    auto* account = shown.root.findChild<VeskSidebar*>()->accountButton();
    // The name puts Account before the user's shown name, and the description reads out that the
    // account is connected.
    QCOMPARE(nameOf(account), QStringLiteral("Account, Mira"));
    QCOMPARE(descriptionOf(account), QStringLiteral("Account connected"));
}

// The sidebar's badge and the bell's dot were pictures only.
void AccessibleRolesTest::pendingUpdatesReadOutWhereTheyArePictured_data() {
    QTest::addColumn<int>("updates");
    QTest::addColumn<QString>("rowDescription");
    // With no dot the bell reads its tooltip.
    QTest::addColumn<QString>("bellDescription");
    // With no updates the Updates row has an empty description, and the bell falls back to its
    // tooltip.
    QTest::newRow("none") << 0 << QString() << "Show updates";
    QTest::newRow("one") << 1 << "1 update ready"
                         << "1 update ready";
    QTest::newRow("two") << 2 << "2 updates ready"
                         << "2 updates ready";
}

void AccessibleRolesTest::pendingUpdatesReadOutWhereTheyArePictured() {
    QFETCH(int, updates);
    QFETCH(QString, rowDescription);
    QFETCH(QString, bellDescription);
    // The number of products with an update comes from the data row, from 0 to 2.
    auto harness = accountStore(updates);
    harness->store->setPage(CorvexaPage::news);
    ActiveRoot shown(*harness->store);

    auto* row = shown.root.findChild<VeskSidebar*>()->row(CorvexaPage::updates);
    // The badge count is checked first, so a wrong description cannot come from a wrong count.
    QCOMPARE(row->badgeCount(), updates);
    QCOMPARE(nameOf(row), QStringLiteral("Updates"));
    QCOMPARE(descriptionOf(row), rowDescription);
    auto* actions = shown.root.currentPage()->findChild<PageAccountActions*>();
    QCOMPARE(actions->showsUpdateDot(), updates > 0);
    // The bell's description reads the same count that its dot pictures.
    QCOMPARE(descriptionOf(actions->bellButton()), bellDescription);
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(AccessibleRolesTest)
#include "tst_accessible_roles.moc"
