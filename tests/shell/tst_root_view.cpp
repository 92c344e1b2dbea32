/*
 * Tests CorvexaRootView against a StoreHarness whose fake service records calls and whose fake
 * clock records sleeps. The tests cover the welcome screen versus the signed-in shell, one scroll
 * area reused across pages, the window bar status, the toast's text, placement and dismissal, the
 * sheet host, the start-up task's monitoring through hide, minimize and close, keeping the widget
 * of an unchanged page, the minimum size and the browser sign-in sheet. They drive the store
 * directly, answer each recorded service call with succeed(), wait with QTRY_* for asynchronous
 * tasks and advance time with harness.pass(). showRoot uses the view as a top-level widget;
 * HostedRoot puts it inside a window as the executable does.
 */
#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "design/VeskButton.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/library/VeskDetailSheet.h"
#include "pages/updates/UpdatesPage.h"
#include "shell/BrowserSignInSheet.h"
#include "shell/CorvexaRootView.h"
#include "shell/NoticeToast.h"
#include "shell/SheetHost.h"
#include "shell/VeskWindowBar.h"
#include "store/CorvexaStore.h"
#include "website/SignInCallbackChannel.h"
#include "website/XeloSystemBrowserAuthenticator.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;

class RootViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsWelcomeUntilSignedIn();
    void pageSwitchKeepsOneScrollArea();
    void windowBarStatusFollowsSignIn();
    void toastShowsTheNoticeAndItsCloseButtonOnlyHidesIt();
    void longNoticeWrapsWithinTheToast();
    void sheetHostFollowsTheStoreAndEscapeClosesIt();
    void startUpTaskLoadsThenMonitorsWhileOnScreen();
    void minimizingKeepsMonitoringRunning();
    void unchangedPageKeepsItsWidget();
    void neverLaysOutSmallerThanTheMinimum();
    void browserWaitShowsASheetWhoseCancelEndsTheSignIn();
};

namespace {
// A root view laid out as on screen, without a display.
std::unique_ptr<CorvexaRootView> showRoot(CorvexaStore& store) {
    auto root = std::make_unique<CorvexaRootView>(store);
    // show() then runs layout and show events without putting a window on the display.
    root->setAttribute(Qt::WA_DontShowOnScreen);
    root->resize(1440, 930);
    root->show();
    return root;
}

// The root view inside a top-level window, as the executable hosts it.
struct HostedRoot {
    // The window is the root's parent, so destroying the window deletes the root with it.
    explicit HostedRoot(CorvexaStore& store)
        : root(new CorvexaRootView(store, &window)) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(root);
        // 1080×740 is also the smallest size the view lays out at, as
        // neverLaysOutSmallerThanTheMinimum checks.
        window.resize(1080, 740);
        window.show();
    }

    // The window must stay declared before root: members are built in declaration order, and
    // root's initializer takes &window.
    QWidget window;
    CorvexaRootView* root;
};

// Lets the start-up task restore a session and load `products` into the store.
void signInThroughLoad(StoreHarness& harness, const QList<CorvexaProduct>& products) {
    // The start-up task restores a session first (answered as restored), then fetches a snapshot;
    // once both succeed the store is signed in, and one pending sleep shows monitoring has begun
    // its wait.
    QTRY_COMPARE(harness.service->restoreCalls.size(), 1);
    harness.service->restoreCalls.last()->succeed(true);
    QTRY_COMPARE(harness.service->snapshotCalls.size(), 1);
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot(products));
    QTRY_VERIFY(harness.store->isSignedIn());
    QTRY_COMPARE(harness.clock->pendingSleeps(), 1);
}

QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    // findChildren searches all descendants; isVisibleTo keeps only labels that would show within
    // the widget.
    for (const auto* label : widget.findChildren<QLabel*>())
        if (label->isVisibleTo(&widget))
            texts << label->text();
    return texts;
}
} // namespace

void RootViewTest::showsWelcomeUntilSignedIn() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    auto root = showRoot(*harness.store);
    QVERIFY(root->showsWelcome());
    QVERIFY(!root->currentPage());

    // connect starts the sign-in, and runPendingTasks lets that task reach the fake service.
    harness.store->connect();
    runPendingTasks();
    QTRY_COMPARE(harness.service->signInCalls.size(), 1);
    harness.service->signInCalls.last()->succeed(CorvexaAccount{"Mira Holt", "mira@example.com"});
    QTRY_VERIFY(!harness.service->snapshotCalls.isEmpty());
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot({fakeProduct("a", "1.0", "1.0")}));
    QTRY_VERIFY(harness.store->isSignedIn());
    QVERIFY(!root->showsWelcome());
    QVERIFY(root->currentPage());
}

void RootViewTest::pageSwitchKeepsOneScrollArea() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto root = showRoot(*harness.store);
    const auto areas = root->findChildren<QScrollArea*>();
    // Exactly one scroll area exists; the page switch must keep that same object and leave a
    // single UpdatesPage, so the old page is not kept alongside.
    QCOMPARE(areas.size(), 1);
    harness.store->setPage(CorvexaPage::updates);
    QVERIFY(qobject_cast<UpdatesPage*>(root->currentPage()));
    QCOMPARE(root->findChildren<QScrollArea*>(), areas);
    QCOMPARE(root->findChildren<UpdatesPage*>().size(), 1);
}

void RootViewTest::windowBarStatusFollowsSignIn() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto root = showRoot(*harness.store);
    QVERIFY(labelTexts(*root->windowBar()).contains("Connected"));
    harness.store->signOut();
    // The bar changes only after the service's sign-out succeeds, hence the wait for the call
    // before answering it.
    QTRY_COMPARE(harness.service->signOutCalls.size(), 1);
    harness.service->signOutCalls.last()->succeed();
    QTRY_VERIFY(labelTexts(*root->windowBar()).contains("Secure sign-in"));
    QVERIFY(!labelTexts(*root->windowBar()).contains("Connected"));
    QVERIFY(root->showsWelcome());
}

void RootViewTest::toastShowsTheNoticeAndItsCloseButtonOnlyHidesIt() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto root = showRoot(*harness.store);
    QVERIFY(!root->toast()->isVisible());

    harness.store->showNotice(QStringLiteral("<b>Magnatrel</b> is ready to install."));
    QVERIFY(root->toast()->isVisible());
    QCOMPARE(root->toast()->text(), QStringLiteral("<b>Magnatrel</b> is ready to install."));
    const auto* text = root->toast()->findChild<QLabel*>();
    // A plain-text label shows the tags literally instead of making the word bold.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // It sits 54 points below the top and 25 in from the trailing edge once it has slid in.
    QTRY_COMPARE(root->toast()->geometry().top(), 54);
    // geometry().right() is left + width − 1, so width − right − 1 is the gap to the trailing
    // edge: a right of 1414 in the 1440-wide view gives 25.
    QCOMPARE(root->width() - root->toast()->geometry().right() - 1, 25);
    // At rest it casts its shadow; it only fades while it moves.
    QTRY_VERIFY(qobject_cast<QGraphicsDropShadowEffect*>(root->toast()->graphicsEffect()));

    auto* close = root->toast()->findChild<QAbstractButton*>();
    // Pressing close clears the store's notification, and the toast hides after that.
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!harness.store->notification());
    QTRY_VERIFY(!root->toast()->isVisible());

    // The store's own 4-second timer ran on untouched: a later notice shows normally.
    harness.store->showNotice(QStringLiteral("Second"));
    QVERIFY(root->toast()->isVisible());
    // Advancing the fake clock 4 seconds runs the store's notice timer to its end.
    harness.pass(4s);
    QVERIFY(!harness.store->notification());
}

void RootViewTest::longNoticeWrapsWithinTheToast() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto root = showRoot(*harness.store);
    harness.store->showNotice(QStringLiteral("Short"));
    const int shortHeight = root->toast()->height();
    // Eight words of 40 "w"s, each followed by a space, 328 characters in all: too wide for one
    // line within 360, so the text wraps and the toast grows taller.
    harness.store->showNotice(QString(40, u'w').append(u' ').repeated(8));
    QVERIFY(root->toast()->width() <= 360);
    QVERIFY(root->toast()->height() > shortHeight);
}

void RootViewTest::sheetHostFollowsTheStoreAndEscapeClosesIt() {
    StoreHarness harness(CorvexaIntegrationMode::demo, false);
    auto root = showRoot(*harness.store);
    QVERIFY(!root->sheetHost()->isVisible());

    // The host does not look at the sign-in: a sheet shows while signed out too.
    harness.store->setSheet(CorvexaSheet::product("magnatrel"));
    QVERIFY(root->sheetHost()->isVisible());
    // A product sheet's id is "product-" followed by the product's id.
    QCOMPARE(root->sheetHost()->sheet()->sheet().id(), QStringLiteral("product-magnatrel"));
    QCOMPARE(root->sheetHost()->sheet()->size(), QSize(590, 670));

    harness.store->setSheet(CorvexaSheet::account());
    QCOMPARE(root->sheetHost()->sheet()->sheet().id(), QStringLiteral("account"));
    // Replacing a sheet leaves a single VeskDetailSheet, so the previous one is not kept around.
    QCOMPARE(root->findChildren<VeskDetailSheet*>().size(), 1);

    // Escape clears the store's sheet, and the host hides in response.
    QTest::keyClick(root->sheetHost(), Qt::Key_Escape);
    QVERIFY(!harness.store->sheet());
    QVERIFY(!root->sheetHost()->isVisible());
}

void RootViewTest::startUpTaskLoadsThenMonitorsWhileOnScreen() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    auto root = showRoot(*harness.store);
    QTRY_COMPARE(harness.service->restoreCalls.size(), 1);
    // Answering false means no session was restored; runPendingTasks lets the task move on to
    // monitoring.
    harness.service->restoreCalls.last()->succeed(false);
    runPendingTasks();
    // Monitoring sleeps its 300 seconds; taking the view off screen ends it.
    QTRY_COMPARE(harness.clock->pendingSleeps(), 1);
    root->hide();
    // No wait precedes this compare, so hiding must cancel the sleep at once.
    QCOMPARE(harness.clock->pendingSleeps(), 0);
}

// Minimizing used to cancel monitoring; restoring then ran load() and the 300 s wait anew.
void RootViewTest::minimizingKeepsMonitoringRunning() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    HostedRoot hosted(*harness.store);
    signInThroughLoad(harness, {fakeProduct("a", "1.0", "1.0")});
    // Moves the fake clock 100 s into the first 300 s wait.
    harness.pass(100s, 1s);

    hosted.window.showMinimized();
    runPendingTasks();
    // Neither minimizing nor restoring may cancel the sleep or start a new one, and no second
    // restore call may appear.
    QCOMPARE(harness.clock->pendingSleeps(), 1);
    hosted.window.showNormal();
    runPendingTasks();
    QCOMPARE(harness.clock->pendingSleeps(), 1);
    QCOMPARE(harness.service->restoreCalls.size(), 1);

    // The first wait ends 300 s after it began, minimized time included.
    harness.pass(199s, 1s);
    QCOMPARE(harness.service->snapshotCalls.size(), 1);
    harness.pass(1s);
    QCOMPARE(harness.service->snapshotCalls.size(), 2);

    // Closing the window ends it.
    hosted.window.close();
    QCOMPARE(harness.clock->pendingSleeps(), 0);
}

// The page used to be rebuilt on every assignment: the user lost their place on it.
void RootViewTest::unchangedPageKeepsItsWidget() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    HostedRoot hosted(*harness.store);
    auto* root = hosted.root;
    QList<CorvexaProduct> products{fakeProduct("a", "1.0", "1.0"), fakeProduct("b", "1.0", "1.0")};
    signInThroughLoad(harness, products);
    harness.store->navigate(CorvexaPage::products);
    const QPointer<QWidget> page = root->currentPage();
    QVERIFY(page);
    auto* scroll = root->findChild<QScrollArea*>()->verticalScrollBar();
    // Taller than the window, whatever the page holds, so that it scrolls.
    page->setMinimumHeight(3000);
    runPendingTasks();
    QVERIFY(scroll->maximum() > 0);
    // The value read back, not the requested one, is what the later compares use.
    scroll->setValue(scroll->maximum() / 2);
    const int scrolled = scroll->value();

    // Navigating to the page already shown must keep the same widget; the QPointer would turn null
    // had it been deleted.
    harness.store->navigate(CorvexaPage::products);
    QCOMPARE(root->currentPage(), page.data());

    // A background download selects the updates page and puts the user's page back.
    QVERIFY(harness.store->preferences().backgroundDownloads);
    // A full 300 s ends the wait and fetches the second snapshot, where product "b" now has a
    // later version, so the background download starts.
    harness.pass(300s, 1s);
    QCOMPARE(harness.service->snapshotCalls.size(), 2);
    products[1].latestVersion = QStringLiteral("2.0");
    harness.service->snapshotCalls.last()->succeed(fakeSnapshot(products));
    runPendingTasks();
    QCOMPARE(harness.service->downloadCalls.size(), 1);
    // After the download work the page is products again, with the same widget and the same scroll
    // position, and only one library page exists.
    QCOMPARE(harness.store->page(), CorvexaPage::products);
    QCOMPARE(root->currentPage(), page.data());
    QCOMPARE(scroll->value(), scrolled);
    QCOMPARE(root->findChildren<ProductLibraryPage*>().size(), 1);

    // A real change still builds the other page.
    harness.store->navigate(CorvexaPage::updates);
    QVERIFY(qobject_cast<UpdatesPage*>(root->currentPage()));
}

void RootViewTest::neverLaysOutSmallerThanTheMinimum() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto root = showRoot(*harness.store);
    root->resize(600, 400);
    // A resize below the minimum is clamped to 1080×740.
    QCOMPARE(root->size(), QSize(1080, 740));
}

void RootViewTest::browserWaitShowsASheetWhoseCancelEndsTheSignIn() {
    QTemporaryDir runtime;
    // The callback channel lives under a temporary directory, removed when the test ends.
    auto channel = std::make_shared<SignInCallbackChannel>(runtime.filePath("signin"));
    QList<QUrl> opened;
    XeloSystemBrowserAuthenticator authenticator(
        channel, [&](const QUrl& url) { return opened << url, true; }, [] { return true; });
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    auto root = showRoot(*harness.store);
    // Until the authenticator waits for the browser, the sign-in sheet stays hidden.
    root->followBrowserSignIn(authenticator);
    QVERIFY(!root->browserSignInSheet()->isVisible());

    TaskProbe<QString> signIn(
        [&] { return authenticator.authenticate(QUrl("https://shop.example.com/sign-in"), {}); });
    // The browser is opened by the time TaskProbe returns, so the URL is already recorded here.
    QCOMPARE(opened.size(), 1);
    QVERIFY(root->browserSignInSheet()->isVisible());

    auto* cancel = root->browserSignInSheet()->findChild<VeskButton*>();
    QCOMPARE(cancel->title(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    // Cancel ends the authenticate task with the "Sign-in cancelled." error and hides the sheet.
    QTRY_VERIFY(signIn.finished());
    QCOMPARE(signIn.errorText(), QStringLiteral("Sign-in cancelled."));
    QVERIFY(!root->browserSignInSheet()->isVisible());
}

QTEST_MAIN(RootViewTest)
#include "tst_root_view.moc"
