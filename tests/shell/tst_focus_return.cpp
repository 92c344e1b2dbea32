/*
 * Qt Test cases that check keyboard focus goes back to where the user left it after a covering
 * sheet closes, a browser sign-in is cancelled, or a background download runs. Each test builds a
 * StoreHarness with a fake service snapshot, loads the store through a TaskProbe and shows an
 * ActiveRoot over it. It then drives that root with clicks and keys and compares
 * QApplication::focusWidget() and the focus ring afterwards. Each *_data slot feeds rows of the
 * local enums, which QFETCH reads back in the test slot of the same name. The ring is expected
 * only when the keyboard did the closing.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "MemoryCredentialStore.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "design/PlainButton.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "pages/library/ProductCard.h"
#include "pages/library/ProductGrid.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/library/VeskDetailSheet.h"
#include "pages/news/NewsPage.h"
#include "pages/news/NewsStoryCards.h"
#include "pages/overview/OverviewNewsTeaser.h"
#include "pages/overview/OverviewPage.h"
#include "pages/settings/SettingsPage.h"
#include "pages/updates/UpdatesPage.h"
#include "pages/updates/UpdatesSideCards.h"
#include "shell/BrowserSignInSheet.h"
#include "shell/CorvexaRootView.h"
#include "shell/SheetHost.h"
#include "shell/SidebarRow.h"
#include "shell/VeskSidebar.h"
#include "shell/WelcomePage.h"
#include "shell/WelcomeSignInCard.h"
#include "store/CorvexaStore.h"
#include "website/SignInCallbackChannel.h"
#include "website/XeloSystemBrowserAuthenticator.h"
#include "website/XeloWordPressService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

// Each value names one control that opens a sheet; showOpener turns it into the widget to click.
enum class Opener {
    productDetails,
    featuredReleaseNotes,
    overviewStory,
    newsReadStory,
    updatesReleaseNotes,
    sidebarAccount
};
// Only escape and keysOnClose are keyboard routes, so only they expect the reopened control to
// show its ring.
enum class Closing { clickClose, keysOnClose, escape, viewUpdate };
enum class Cancelling { escape, spaceOnCancel, clickCancel };
enum class Reached { click, keyboard };

// The first product is also the one handed to prepareUpdate by the updatesReleaseNotes case.
QList<CorvexaProduct> accountProducts() {
    return {fakeProduct(QStringLiteral("tape"), QStringLiteral("1.0"), QStringLiteral("1.1")),
            fakeProduct(QStringLiteral("q0"), QStringLiteral("1.0"), QStringLiteral("1.0"))};
}

// Shows the page the opener is on and returns the opener.
QWidget* showOpener(Opener opener, CorvexaStore& store, ActiveRoot& shown) {
    // Cases that do not call setPage use whatever page the store shows after load, and the sidebar
    // button is reached on any page.
    switch (opener) {
    case Opener::productDetails:
        store.setPage(CorvexaPage::products);
        // Takes the second action control of the first card, which the row names call Details.
        return shown.page<ProductLibraryPage>()->grid()->cards().first()->actionControls().at(1);
    case Opener::featuredReleaseNotes:
        return buttonNamed(shown.page<OverviewPage>(), QStringLiteral("Release notes"));
    case Opener::overviewStory:
        return shown.page<OverviewPage>()->newsTeaser()->storyButtons().first();
    case Opener::newsReadStory:
        store.setPage(CorvexaPage::news);
        return shown.page<NewsPage>()->featuredCard()->readButton();
    case Opener::updatesReleaseNotes:
        store.prepareUpdate(accountProducts().first());
        return shown.page<UpdatesPage>()->releaseNotesCard()->link();
    case Opener::sidebarAccount:
        return shown.root.findChild<VeskSidebar*>()->accountButton();
    }
    // Only reached for an out-of-range value; the null result makes the caller's QVERIFY fail.
    return nullptr;
}

} // namespace

// Registering the enums lets them be QTest data columns and QFETCH values.
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(Cancelling)
Q_DECLARE_METATYPE(Reached)

// Whatever covered the page and went, focus is where the user left it.
class FocusReturnTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closingASheetGivesFocusBackToItsOpener_data();
    void closingASheetGivesFocusBackToItsOpener();
    void cancellingTheBrowserSignInGivesFocusBackToSignIn_data();
    void cancellingTheBrowserSignInGivesFocusBackToSignIn();
    void backgroundDownloadKeepsTheFocusedSettingsTab_data();
    void backgroundDownloadKeepsTheFocusedSettingsTab();
};

void FocusReturnTest::closingASheetGivesFocusBackToItsOpener_data() {
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<Closing>("closing");
    QTest::newRow("card's Details, × clicked") << Opener::productDetails << Closing::clickClose;
    QTest::newRow("card's Details, Escape") << Opener::productDetails << Closing::escape;
    QTest::newRow("featured Release notes, Escape")
        << Opener::featuredReleaseNotes << Closing::escape;
    QTest::newRow("featured Release notes, × by keyboard")
        << Opener::featuredReleaseNotes << Closing::keysOnClose;
    QTest::newRow("overview story, × clicked") << Opener::overviewStory << Closing::clickClose;
    QTest::newRow("overview story, Escape") << Opener::overviewStory << Closing::escape;
    QTest::newRow("news Read story, × by keyboard")
        << Opener::newsReadStory << Closing::keysOnClose;
    QTest::newRow("updates release notes, View update")
        << Opener::updatesReleaseNotes << Closing::viewUpdate;
    QTest::newRow("sidebar account, Escape") << Opener::sidebarAccount << Closing::escape;
}

void FocusReturnTest::closingASheetGivesFocusBackToItsOpener() {
    QFETCH(Opener, opener);
    QFETCH(Closing, closing);
    StoreHarness harness(CorvexaIntegrationMode::website, true);
    // Set before load so the load sees these products and the sample stories.
    harness.service->immediateSnapshot =
        fakeSnapshot(accountProducts(), XeloNewsArticle::samples());
    TaskProbe<void> load([&] { return harness.store->load(); });
    ActiveRoot shown(*harness.store);
    // A QPointer becomes null if the opener is deleted while the sheet is up, so the
    // QVERIFY(control) after closing fails instead of touching a dead widget.
    QPointer<QWidget> control = showOpener(opener, *harness.store, shown);
    // Recorded after showOpener has switched pages, so closing, including View update, must leave
    // the user on the same page.
    const auto page = harness.store->page();
    QVERIFY(control && control->isVisible());

    shown.click(control);
    SheetHost* host = shown.root.sheetHost();
    QVERIFY(host->isVisible() && host->sheet());
    // The sheet must take focus when it opens; otherwise focus would never have left the opener
    // and the return check would prove nothing.
    QVERIFY(host->isAncestorOf(QApplication::focusWidget()) || host->hasFocus());

    switch (closing) {
    case Closing::clickClose:
        shown.click(host->sheet()->closeButton());
        break;
    case Closing::keysOnClose:
        // Tabs round the sheet until its close button has focus, so this case depends on the close
        // button being in the sheet's tab chain.
        while (QApplication::focusWidget() != host->sheet()->closeButton())
            shown.key(Qt::Key_Tab);
        shown.key(Qt::Key_Space);
        break;
    case Closing::escape:
        shown.key(Qt::Key_Escape);
        break;
    case Closing::viewUpdate:
        shown.click(buttonNamed(host->sheet(), QStringLiteral("View update")));
        break;
    }
    // After closing, the host must be hidden, the page unchanged and the opener still alive and
    // focused.
    QVERIFY(!host->isVisible());
    QCOMPARE(harness.store->page(), page);
    QVERIFY(control);
    QCOMPARE(QApplication::focusWidget(), control.data());
    // The ring tells a keyboard user where they are; the pointer's user needs none.
    QCOMPARE(showsRing(control), closing == Closing::escape || closing == Closing::keysOnClose);
}

void FocusReturnTest::cancellingTheBrowserSignInGivesFocusBackToSignIn_data() {
    QTest::addColumn<Cancelling>("cancelling");
    QTest::newRow("Escape") << Cancelling::escape;
    QTest::newRow("Space on Cancel") << Cancelling::spaceOnCancel;
    QTest::newRow("Cancel clicked") << Cancelling::clickCancel;
}

void FocusReturnTest::cancellingTheBrowserSignInGivesFocusBackToSignIn() {
    QFETCH(Cancelling, cancelling);
    // Bundles the authenticator, the harness and the shown root used for a browser sign-in.
    BrowserSignInWindow signingIn;
    const auto& authenticator = signingIn.authenticator;
    StoreHarness& harness = signingIn.harness;
    ActiveRoot& shown = signingIn.shown;
    auto* signIn = shown.root.findChild<WelcomePage*>()->signInCard()->signInButton();

    shown.click(signIn);
    // Polls for up to 20 s because the authenticator starts waiting for the browser asynchronously
    // after the click.
    QTRY_VERIFY_WITH_TIMEOUT(authenticator->isWaitingForBrowser(), 20000);
    BrowserSignInSheet* sheet = shown.root.browserSignInSheet();
    QVERIFY(sheet->isVisible());
    QCOMPARE(QApplication::focusWidget(), sheet->cancelButton());
    // Opened by the pointer: no ring until the keyboard asks where focus is.
    QVERIFY(!sheet->cancelButton()->showsFocusRing());
    // Cancel is the sheet's only stop, so Tab leaves focus on it but switches its ring on as
    // keyboard use.
    shown.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sheet->cancelButton());
    QVERIFY(sheet->cancelButton()->showsFocusRing());

    switch (cancelling) {
    case Cancelling::escape:
        shown.key(Qt::Key_Escape);
        break;
    case Cancelling::spaceOnCancel:
        shown.key(Qt::Key_Space);
        break;
    case Cancelling::clickCancel:
        shown.click(sheet->cancelButton());
        break;
    }
    // Cancelling finishes asynchronously, so this waits until the store stops connecting before
    // checking the sheet and the Sign in button.
    QTRY_VERIFY_WITH_TIMEOUT(!harness.store->isConnecting(), 20000);
    QVERIFY(!sheet->isVisible());
    QVERIFY(signIn->isEnabled());
    QCOMPARE(QApplication::focusWidget(), signIn);
    // Escape and Space are keyboard routes and bring the ring back to Sign in; a click does not.
    QCOMPARE(signIn->showsFocusRing(), cancelling != Cancelling::clickCancel);
}

void FocusReturnTest::backgroundDownloadKeepsTheFocusedSettingsTab_data() {
    QTest::addColumn<Reached>("reached");
    QTest::newRow("tab clicked") << Reached::click;
    QTest::newRow("tab reached by keyboard") << Reached::keyboard;
}

void FocusReturnTest::backgroundDownloadKeepsTheFocusedSettingsTab() {
    QFETCH(Reached, reached);
    StoreHarness harness(CorvexaIntegrationMode::website, true);
    auto products = accountProducts();
    harness.service->immediateSnapshot = fakeSnapshot(products);
    TaskProbe<void> load([&] { return harness.store->load(); });
    harness.store->setPage(CorvexaPage::settings);
    ActiveRoot shown(*harness.store);
    // Precondition: background downloads must be on in the default preferences, or no download
    // would follow the check.
    QVERIFY(harness.store->preferences().backgroundDownloads);
    auto* settings = shown.page<SettingsPage>();
    QVERIFY(settings);
    PlainButton* tab = settings->tabButton(SettingsTab::downloads);
    if (reached == Reached::click) {
        shown.click(tab);
    } else {
        // Focus is placed directly, then Backtab and Tab move away and back, so the tab finally
        // gains focus from a Tab key.
        tab->setFocus(Qt::OtherFocusReason);
        shown.key(Qt::Key_Backtab);
        shown.key(Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), tab);
    const bool ring = tab->showsFocusRing();
    // Clicking gives no ring and the keyboard route gives one; the value is kept so the download
    // can be shown not to change it.
    QCOMPARE(ring, reached == Reached::keyboard);

    // The next check finds a new version and downloads it in the background.
    products[1].latestVersion = QStringLiteral("2.0");
    harness.service->immediateSnapshot = fakeSnapshot(products);
    // Counted before time passes so exactly one new download call can be asserted.
    const auto downloads = harness.service->downloadCalls.size();
    // Lets time pass in the harness so the next check runs against the new snapshot.
    harness.pass(300s, 1s);
    QCOMPARE(harness.service->downloadCalls.size(), downloads + 1);
    QCOMPARE(harness.store->page(), CorvexaPage::settings);
    // The same SettingsPage pointer shows the page was not rebuilt, which would have taken focus
    // away from the tab.
    QCOMPARE(shown.page<SettingsPage>(), settings);
    QCOMPARE(QApplication::focusWidget(), tab);
    QCOMPARE(tab->showsFocusRing(), ring);
}

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class lives in this .cpp.
QTEST_MAIN(FocusReturnTest)
#include "tst_focus_return.moc"
