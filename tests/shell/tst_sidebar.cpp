/*
 * Tests the sidebar and the header's account actions by clicking through a real shown window.
 * `signedIn` loads a store whose products include a chosen number of pending updates. `Shell` lays
 * the sidebar and the actions side by side the way the shell does. Each test builds a fresh store
 * first, then a `Shell` over it. It then clicks or changes the page, and checks the store's page
 * and sheet, the row badges and selection, or the sidebar's geometry.
 */
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "design/Avatar.h"
#include "design/PageAccountActions.h"
#include "design/PlainButton.h"
#include "shell/SidebarRow.h"
#include "shell/VeskSidebar.h"
#include "store/EnumText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace {

// A signed-in store whose account has `updates` products with a pending update.
std::unique_ptr<StoreHarness> signedIn(int updates) {
    auto harness = std::make_unique<StoreHarness>();
    // The "current" product has the same installed and available version, so only the added
    // products, each going from 1.0 to 1.1, are expected to count. For example, signedIn(3) loads
    // four products, and three of them are pending.
    QList<CorvexaProduct> products{
        fakeProduct(QStringLiteral("current"), QStringLiteral("2.0"), QStringLiteral("2.0"))};
    for (int index = 0; index < updates; ++index)
        products << fakeProduct(QStringLiteral("p%1").arg(index), QStringLiteral("1.0"),
                                QStringLiteral("1.1"));
    // The snapshot is set before the load starts, so the load returns these products.
    harness->service->immediateSnapshot = fakeSnapshot(products);
    TaskProbe<void> load([&] { return harness->store->load(); });
    // The load leaves a restore call waiting; succeeding it lets the load finish before the
    // harness is handed back.
    harness->service->restoreCalls.last()->succeed(true);
    return harness;
}

// The sidebar beside the header actions in one shown window, as the shell places them.
struct Shell {
    explicit Shell(CorvexaStore& store, int height = 890)
        : sidebar(new VeskSidebar(store))
        , actions(new PageAccountActions(store)) {
        // With zero margins the sidebar starts at the window's edge and takes the window's full
        // height, which settingsRowStaysAtTheBottom relies on.
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(sidebar);
        row->addWidget(actions, 0, Qt::AlignTop | Qt::AlignRight);
        window.resize(600, height);
        window.show();
        // Clicks sent before the window is exposed may not land, so construction waits for it; on
        // failure QVERIFY returns from the constructor and fails the test.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Clicks through the window, so the click lands on whatever lies at that spot.
    void click(QWidget* target, QPoint at) {
        // Positions are mapped into window coordinates and sent to the window handle, so Qt's hit
        // testing picks the receiver. A label lying over a button therefore takes part, as it
        // would for a user.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target->mapTo(&window, at));
    }
    void click(QWidget* target) { click(target, target->rect().center()); }

    // Declared before the two pointers, so it is built first; the layout reparents the sidebar and
    // the actions into it, and it deletes them.
    QWidget window;
    VeskSidebar* sidebar;
    PageAccountActions* actions;
};

} // namespace

class SidebarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clickingARowShowsItsPage_data();
    void clickingARowShowsItsPage();
    void lockupAndBellLeadToTheirPages();
    void accountControlsOpenTheAccountSheetAndKeepThePage_data();
    void accountControlsOpenTheAccountSheetAndKeepThePage();
    void pendingUpdatesShowOnlyOnTheUpdatesRowAndTheBell_data();
    void pendingUpdatesShowOnlyOnTheUpdatesRowAndTheBell();
    void highlightFollowsPageChangesFromElsewhere();
    void settingsRowStaysAtTheBottom_data();
    void settingsRowStaysAtTheBottom();
    void accountRowFollowsTheAccount();
};

void SidebarTest::clickingARowShowsItsPage_data() {
    QTest::addColumn<CorvexaPage>("page");
    for (const CorvexaPage page : allCases<CorvexaPage>())
        QTest::newRow(qPrintable(rawValue(page))) << page;
}

void SidebarTest::clickingARowShowsItsPage() {
    QFETCH(CorvexaPage, page);
    auto harness = signedIn(3);
    // The store starts on some other page, so the click has to change the page for the comparison
    // to mean anything.
    harness->store->setPage(page == CorvexaPage::news ? CorvexaPage::overview : CorvexaPage::news);
    Shell shell(*harness->store);

    // The middle of a row is empty space, and still selects it.
    shell.click(shell.sidebar->row(page));
    QCOMPARE(harness->store->page(), page);
    // A row click changes the page only; it must not open a sheet.
    QVERIFY(!harness->store->sheet());
}

void SidebarTest::lockupAndBellLeadToTheirPages() {
    auto harness = signedIn(1);
    Shell shell(*harness->store);

    // The lockup is clicked near its top-left corner rather than at its centre.
    shell.click(shell.sidebar->lockupButton(), {10, 10});
    QCOMPARE(harness->store->page(), CorvexaPage::products);
    shell.click(shell.actions->bellButton());
    QCOMPARE(harness->store->page(), CorvexaPage::updates);
}

// Each control is tried on two different pages, to show that opening the sheet leaves whichever
// page was showing in place.
void SidebarTest::accountControlsOpenTheAccountSheetAndKeepThePage_data() {
    QTest::addColumn<bool>("fromSidebar");
    QTest::addColumn<CorvexaPage>("page");
    QTest::newRow("sidebar account row, news") << true << CorvexaPage::news;
    QTest::newRow("sidebar account row, settings") << true << CorvexaPage::settings;
    QTest::newRow("header avatar, overview") << false << CorvexaPage::overview;
    QTest::newRow("header avatar, updates") << false << CorvexaPage::updates;
}

void SidebarTest::accountControlsOpenTheAccountSheetAndKeepThePage() {
    QFETCH(bool, fromSidebar);
    QFETCH(CorvexaPage, page);
    auto harness = signedIn(2);
    harness->store->setPage(page);
    Shell shell(*harness->store);

    // Click on the avatar inside the control: the label lets the click through to the button.
    PlainButton* button =
        fromSidebar ? shell.sidebar->accountButton() : shell.actions->avatarButton();
    // The test needs an Avatar child, or there is no spot on the avatar to click.
    const auto* avatar = button->findChild<Avatar*>();
    QVERIFY(avatar);
    shell.click(button, avatar->geometry().center());
    QVERIFY(harness->store->sheet());
    QCOMPARE(harness->store->sheet()->kind(), CorvexaSheet::Case::account);
    QCOMPARE(harness->store->page(), page);
}

void SidebarTest::pendingUpdatesShowOnlyOnTheUpdatesRowAndTheBell_data() {
    QTest::addColumn<int>("updates");
    QTest::newRow("none") << 0;
    QTest::newRow("one digit") << 3;
    QTest::newRow("two digits") << 12;
}

void SidebarTest::pendingUpdatesShowOnlyOnTheUpdatesRowAndTheBell() {
    QFETCH(int, updates);
    auto harness = signedIn(updates);
    Shell shell(*harness->store);

    // The badges are checked with every page selected in turn, so the count cannot depend on which
    // row is highlighted.
    for (const CorvexaPage shown : allCases<CorvexaPage>()) {
        harness->store->setPage(shown);
        for (const CorvexaPage page : allCases<CorvexaPage>()) {
            const SidebarRow* row = shell.sidebar->row(page);
            // Only the updates row carries a count; every other row must show 0 and an empty
            // badge.
            const int expected = page == CorvexaPage::updates ? updates : 0;
            QCOMPARE(row->badgeCount(), expected);
            // Two digits fit the same circle as one.
            QCOMPARE(row->badgeRect().size(), expected > 0 ? QSizeF(21, 21) : QSizeF(0, 0));
        }
        // The header dot shows exactly when at least one update is pending, whatever page is
        // showing.
        QCOMPARE(shell.actions->showsUpdateDot(), updates > 0);
    }
}

void SidebarTest::highlightFollowsPageChangesFromElsewhere() {
    auto harness = signedIn(0);
    Shell shell(*harness->store);

    // The page changes through the store rather than a click, and each step moves to a different
    // page.
    for (const CorvexaPage page : {CorvexaPage::news, CorvexaPage::settings, CorvexaPage::overview,
                                   CorvexaPage::updates, CorvexaPage::products}) {
        harness->store->navigate(page);
        int highlighted = 0;
        for (const CorvexaPage candidate : allCases<CorvexaPage>())
            highlighted += shell.sidebar->row(candidate)->isSelected() ? 1 : 0;
        // Exactly one row is highlighted; the previous page's row must have lost its highlight.
        QCOMPARE(highlighted, 1);
        QVERIFY(shell.sidebar->row(page)->isSelected());
    }
}

void SidebarTest::settingsRowStaysAtTheBottom_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("short") << 600;
    QTest::newRow("usual") << 890;
    QTest::newRow("tall") << 1400;
}

void SidebarTest::settingsRowStaysAtTheBottom() {
    QFETCH(int, height);
    auto harness = signedIn(0);
    Shell shell(*harness->store, height);

    const VeskSidebar* sidebar = shell.sidebar;
    // The width stays at 238 whatever the window height.
    QCOMPARE(sidebar->width(), 238);
    QCOMPARE(sidebar->height(), height);
    const QRect news = sidebar->row(CorvexaPage::news)->geometry();
    const QRect settings = sidebar->row(CorvexaPage::settings)->geometry();
    const QRect account = sidebar->accountButton()->geometry();
    // QRect::bottom() is top + height - 1, so the extra -1 gives the empty pixels between the
    // rows. For example, a news bottom of 99 and a settings top of 140 leave 40. This must hold
    // even in the 600-high window.
    QVERIFY2(settings.top() - news.bottom() - 1 >= 40, "the gap above the settings row");
    // The account button ends on the window's last row of pixels.
    QCOMPARE(account.bottom() + 1, height);
    // The settings row, its 18-point margin, the 1-point rule, then the account row.
    QCOMPARE(account.top() - settings.bottom() - 1, 18 + 1);
    // The settings row is inset 12 on each side: 238 - 24 = 214 wide, 44 high.
    QCOMPARE(settings.size(), QSize(238 - 2 * 12, 44));
}

void SidebarTest::accountRowFollowsTheAccount() {
    // No load has run yet, so the account has no name.
    StoreHarness harness;
    Shell shell(*harness.store);
    QList<QLabel*> labels = shell.sidebar->accountButton()->findChildren<QLabel*>();
    const auto status = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == QStringLiteral("Account connected");
    });
    // An account without a name still reads as connected.
    QVERIFY(status != labels.end());
    // With the status label removed, exactly one label must remain, and that label is taken as the
    // name.
    labels.erase(status);
    QCOMPARE(labels.size(), 1);
    const QLabel* name = labels.first();
    const auto* avatar = shell.sidebar->accountButton()->findChild<Avatar*>();
    const auto* headerAvatar = shell.actions->avatarButton()->findChild<Avatar*>();
    QCOMPARE(name->text(), QString());
    QCOMPARE(avatar->initials(), QString());

    // An empty product list is enough; only the snapshot's account matters here.
    harness.service->immediateSnapshot = fakeSnapshot({});
    TaskProbe<void> load([&] { return harness.store->load(); });
    harness.service->restoreCalls.last()->succeed(true);
    QCOMPARE(name->text(), QStringLiteral("Mira"));
    QCOMPARE(avatar->initials(), QStringLiteral("MH"));
    // The header avatar follows the same account as the sidebar's.
    QCOMPARE(headerAvatar->initials(), QStringLiteral("MH"));
    // Plain text keeps an account name from being read as rich text.
    QVERIFY(name->textFormat() == Qt::PlainText);
}

QTEST_MAIN(SidebarTest)
#include "tst_sidebar.moc"
