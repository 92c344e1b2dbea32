/*
 * Qt Test cases for where focus lands after the pointer or the keyboard acts, and whether a ring
 * is drawn. In one test, clicking a control that then hides must move focus quietly to a named
 * widget, and the next Tab must bring back a single ring. Another tabs across every plain control
 * and compares grabs with and without focus. A third checks that the browser sign-in sheet keeps
 * Tab and its keys to itself. prepare and expectedFocus split each Clicked case into the setup
 * before the click and the focus expected after it.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "MemoryCredentialStore.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "design/PageAccountActions.h"
#include "design/PlainButton.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "pages/library/LibraryEmptyState.h"
#include "pages/library/ProductFilterControl.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/library/SearchField.h"
#include "pages/news/NewsPage.h"
#include "pages/overview/OverviewNewsTeaser.h"
#include "pages/overview/OverviewPage.h"
#include "pages/updates/InstallationCard.h"
#include "pages/updates/UpdatesPage.h"
#include "shell/BrowserSignInSheet.h"
#include "shell/CorvexaRootView.h"
#include "shell/SidebarRow.h"
#include "shell/WelcomePage.h"
#include "shell/WelcomeSignInCard.h"
#include "store/CorvexaStore.h"
#include "website/SignInCallbackChannel.h"
#include "website/XeloSystemBrowserAuthenticator.h"
#include "website/XeloWordPressService.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using Phase = XeloInstallPhase;

namespace {

// The controls of `window` that draw a focus ring now, by name.
QStringList ringed(const QWidget& window) {
    // Lists every descendant that shows a ring as its accessible name and class name, so an empty
    // list means no ring anywhere and a failure names the culprits.
    QStringList names;
    for (const auto* widget : window.findChildren<QWidget*>())
        if (showsRing(widget))
            names << widget->accessibleName() + u' ' + widget->metaObject()->className();
    return names;
}

// A local installer file that the fake download and prepare calls report as their result.
const QUrl kInstaller = QUrl::fromLocalFile(QStringLiteral("/tmp/tape-1.1.pkg"));

enum class Clicked { libraryClearSearch, overviewClearSearch, allStories, launchInstaller };

} // namespace

Q_DECLARE_METATYPE(Clicked)
Q_DECLARE_METATYPE(CorvexaPage)

// Focus after a click goes where the user is and draws no ring; the keyboard still draws it.
class KeyboardFocusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clickedControlThatHidesPassesFocusQuietly_data();
    void clickedControlThatHidesPassesFocusQuietly();
    void tabDrawsTheRingOnEveryPlainControl_data();
    void tabDrawsTheRingOnEveryPlainControl();
    void browserSignInSheetHoldsTheKeyboard_data();
    void browserSignInSheetHoldsTheKeyboard();

private:
    // Sets the store up for the case and returns the control the user clicks.
    QWidget* prepare(Clicked clicked, StoreHarness& harness, ActiveRoot& shown);
    // Where focus belongs once the click has done its work.
    QWidget* expectedFocus(Clicked clicked, StoreHarness& harness, ActiveRoot& shown);
};

QWidget* KeyboardFocusTest::prepare(Clicked clicked, StoreHarness& harness, ActiveRoot& shown) {
    auto& store = *harness.store;
    switch (clicked) {
    case Clicked::libraryClearSearch:
        // A search matching no product makes the library show its empty state, whose button is the
        // control clicked.
        store.setPage(CorvexaPage::products);
        store.setSearch(QStringLiteral("nothing matches"));
        return shown.page<ProductLibraryPage>()->emptyState()->button();
    case Clicked::overviewClearSearch:
        store.setSearch(QStringLiteral("nothing matches"));
        return shown.page<OverviewPage>()->emptyStateButton();
    case Clicked::allStories:
        return shown.page<OverviewPage>()->newsTeaser()->allStoriesLink();
    case Clicked::launchInstaller:
        store.prepareUpdate(twoProductsBehind().first());
        store.startDownload();
        runPendingTasks();
        // Finishing the download with the local installer should bring the phase to ready;
        // otherwise null is returned and the caller's QVERIFY fails.
        harness.service->downloadCalls.last()->succeed(
            XeloInstallerDestination::localFile(kInstaller));
        runPendingTasks();
        if (store.installPhase() != Phase::ready())
            return nullptr;
        // The first visible action of the ready card is the launch control.
        return shown.page<UpdatesPage>()->installationCard()->visibleActions().first();
    }
    return nullptr;
}

QWidget* KeyboardFocusTest::expectedFocus(Clicked clicked, StoreHarness& harness,
                                          ActiveRoot& shown) {
    switch (clicked) {
    case Clicked::libraryClearSearch:
        return shown.page<ProductLibraryPage>()->searchField()->edit();
    case Clicked::overviewClearSearch:
        return shown.page<OverviewPage>()->searchField()->edit();
    case Clicked::allStories:
        // The news page's first stop.
        return shown.page<NewsPage>()->findChild<PageAccountActions*>()->bellButton();
    case Clicked::launchInstaller: {
        auto* card = shown.page<UpdatesPage>()->installationCard();
        // While the installer opens the card has no button; focus waits in its row.
        if (!card->isAncestorOf(QApplication::focusWidget()))
            return card;
        // Completing the prepare call lets the card show its actions again, and focus is expected
        // on the first of them.
        harness.service->prepareCalls.last()->succeed(
            XeloInstallerDestination::localFile(kInstaller));
        runPendingTasks();
        return card->visibleActions().first();
    }
    }
    return nullptr;
}

void KeyboardFocusTest::clickedControlThatHidesPassesFocusQuietly_data() {
    QTest::addColumn<Clicked>("clicked");
    QTest::addColumn<QString>("focusName");
    QTest::newRow("library's Clear search") << Clicked::libraryClearSearch << "Search products";
    QTest::newRow("overview's Clear search") << Clicked::overviewClearSearch << "Search products";
    QTest::newRow("All stories") << Clicked::allStories << "Show update notifications";
    QTest::newRow("Launch installer") << Clicked::launchInstaller << "Check installation";
}

void KeyboardFocusTest::clickedControlThatHidesPassesFocusQuietly() {
    QFETCH(Clicked, clicked);
    QFETCH(QString, focusName);
    auto harness = signedInStore(std::nullopt);
    ActiveRoot shown(*harness->store);
    QPointer<QWidget> control = prepare(clicked, *harness, shown);
    QVERIFY(control && control->isVisible());

    shown.click(control);
    // The clicked control must be gone or hidden, which is why focus has to move elsewhere.
    QVERIFY(!control || !control->isVisible());
    // No ring right after the click and none once the expected widget holds focus.
    QCOMPARE(ringed(shown.root), QStringList());
    QWidget* expected = expectedFocus(clicked, *harness, shown);
    QCOMPARE(QApplication::focusWidget(), expected);
    QCOMPARE(expected->accessibleName(), focusName);
    QCOMPARE(ringed(shown.root), QStringList());

    // The keyboard takes over: the next control it reaches shows its ring.
    QWidget* next = nullptr;
    // Starts with next null and tabs at most 10 times until a control shows its ring.
    for (int step = 0; step < 10 && !showsRing(next); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        next = QApplication::focusWidget();
    }
    QVERIFY(showsRing(next));
    // Exactly one ring: the newly reached control's, with none left on any other.
    QCOMPARE(ringed(shown.root).size(), 1);
}

void KeyboardFocusTest::tabDrawsTheRingOnEveryPlainControl_data() {
    QTest::addColumn<CorvexaPage>("page");
    QTest::newRow("overview") << CorvexaPage::overview;
    QTest::newRow("products") << CorvexaPage::products;
}

void KeyboardFocusTest::tabDrawsTheRingOnEveryPlainControl() {
    QFETCH(CorvexaPage, page);
    auto harness = signedInStore(std::nullopt);
    harness->store->setPage(page);
    ActiveRoot shown(*harness->store);
    // Grabs each visible plain button, sidebar row and filter segment before any has keyboard
    // focus, for later comparison.
    QHash<QWidget*, QImage> unfocused;
    for (auto* widget : shown.root.findChildren<QWidget*>())
        if (widget->isVisible() &&
            (qobject_cast<PlainButton*>(widget) || qobject_cast<SidebarRow*>(widget) ||
             qobject_cast<ProductFilterSegment*>(widget)))
            unfocused.insert(widget, widget->grab().toImage());
    // More than 8 such controls guards against a page whose controls were never found.
    QVERIFY(unfocused.size() > 8);

    QSet<QWidget*> reached;
    // Stops after 80 steps or once every grabbed control is reached; focus on other widgets, or on
    // one already reached, is skipped.
    for (int step = 0; step < 80 && reached.size() < unfocused.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown.root,
                        Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (!unfocused.contains(focus) || reached.contains(focus))
            continue;
        reached.insert(focus);
        const QString name = focus->accessibleName();
        QVERIFY2(showsRing(focus), qPrintable(name));
        // The focused grab must differ from the unfocused one, so the ring is really painted.
        QVERIFY2(focus->grab().toImage() != unfocused.value(focus), qPrintable(name));
    }
    QCOMPARE(reached.size(), unfocused.size());
}

void KeyboardFocusTest::browserSignInSheetHoldsTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Space, on Cancel") << int(Qt::Key_Space);
}

void KeyboardFocusTest::browserSignInSheetHoldsTheKeyboard() {
    QFETCH(int, key);
    BrowserSignInWindow signingIn;
    const auto& authenticator = signingIn.authenticator;
    const QList<QUrl>& opened = signingIn.opened;
    StoreHarness& harness = signingIn.harness;
    ActiveRoot& shown = signingIn.shown;
    auto* welcome = shown.root.findChild<WelcomePage*>();
    QVERIFY(welcome);

    shown.click(welcome->signInCard()->signInButton());
    QTRY_VERIFY_WITH_TIMEOUT(authenticator->isWaitingForBrowser(), 20000);
    QCOMPARE(opened.size(), 1);
    QVERIFY(harness.store->isConnecting());
    BrowserSignInSheet* sheet = shown.root.browserSignInSheet();
    QVERIFY(sheet->isVisible());
    QCOMPARE(QApplication::focusWidget(), sheet->cancelButton());

    // Tab and Backtab go round the sheet's one control and never reach the window behind.
    for (const auto step : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}) {
        QTest::keyClick(QApplication::focusWidget(), step);
        QCOMPARE(QApplication::focusWidget(), sheet->cancelButton());
    }

    // The data column stores the key as int, so it is cast back to Qt::Key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY_WITH_TIMEOUT(!harness.store->isConnecting(), 20000);
    QVERIFY(!authenticator->isWaitingForBrowser());
    QVERIFY(!sheet->isVisible());
    QVERIFY(!harness.store->isSignedIn());
    // Nothing under the scrim answered the key: the store page never opened.
    QCOMPARE(harness.workspace->opened, QList<QUrl>());
    // Once the sheet is hidden, focus must no longer be inside it.
    QVERIFY(!sheet->isAncestorOf(QApplication::focusWidget()));
}

QTEST_MAIN(KeyboardFocusTest)
#include "tst_keyboard_focus.moc"
