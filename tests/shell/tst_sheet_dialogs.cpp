/*
 * Tests that detail sheets and the browser sign-in sheet behave as modal dialogs to assistive
 * tools and the keyboard. A sheet is named by its title, focus starts on its first control, the
 * controls it covers stay present but report invisible, unfocusable and actionless, and Tab cannot
 * reach them, while the notice toast stays in reach. Opening and closing sheets repeatedly must
 * not grow the number of signal connections in the window. Helpers pick the opening and covered
 * controls per enum value, snapshot store and focus state in Reach to prove a blocked action
 * changed nothing, walk the Tab order, count receivers, and stand in for a screen reader by
 * reading each changed accessible object.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "MemoryCredentialStore.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "pages/library/LibraryModels.h"
#include "pages/library/ProductCard.h"
#include "pages/library/ProductFilterControl.h"
#include "pages/library/ProductGrid.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/library/SearchField.h"
#include "pages/library/VeskDetailSheet.h"
#include "pages/overview/OverviewNewsTeaser.h"
#include "pages/overview/OverviewPage.h"
#include "shell/BrowserSignInSheet.h"
#include "shell/CorvexaRootView.h"
#include "shell/NoticeToast.h"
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
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <optional>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// Sheet selects both the control that opens it and the title the dialog must carry.
enum class Sheet { product, releaseNotes, article, account };
enum class Opened { click, keyboard };
// A control of the window that a sheet covers.
enum class Behind { filterSegment, sidebarRow, searchField, studioMenu, otherDetails };

// Shows the page the sheet is opened from and returns the control that opens it.
QWidget* opener(Sheet sheet, CorvexaStore& store, ActiveRoot& shown) {
    // The product sheet needs the products page shown first; the others open from the overview
    // page or the sidebar.
    switch (sheet) {
    case Sheet::product:
        store.setPage(CorvexaPage::products);
        // The second action control of the first card opens that product's sheet.
        return shown.page<ProductLibraryPage>()->grid()->cards().first()->actionControls().at(1);
    case Sheet::releaseNotes:
        return buttonNamed(shown.page<OverviewPage>(), QStringLiteral("Release notes"));
    case Sheet::article:
        return shown.page<OverviewPage>()->newsTeaser()->storyButtons().first();
    case Sheet::account:
        return shown.root.findChild<VeskSidebar*>()->accountButton();
    }
    return nullptr;
}

// The title the sheet the store shows carries on its face.
QString titleOf(const CorvexaStore& store) {
    // Precondition: the store shows a sheet, since the pointer is dereferenced unchecked.
    const CorvexaSheet& sheet = *store.sheet();
    switch (sheet.kind()) {
    case CorvexaSheet::Case::product:
        return store.product(sheet.payload())->name;
    case CorvexaSheet::Case::releaseNotes:
        return releaseNotesHeading(*store.product(sheet.payload()));
    case CorvexaSheet::Case::article:
        // A story sheet's title comes from the news item whose id matches the payload; with no
        // match the title is empty.
        for (const auto& story : store.news())
            if (story.id == sheet.payload())
                return story.title;
        return {};
    case CorvexaSheet::Case::account:
        return QStringLiteral("Account");
    }
    return {};
}

// The dialog an assistive tool says the widget is in, as a screen reader announces it.
QAccessibleInterface* enclosingDialog(QWidget* widget) {
    // Walks from the widget's accessible object up through its parents and stops at the first
    // Dialog; null when none encloses it.
    for (auto* node = QAccessible::queryAccessibleInterface(widget); node; node = node->parent())
        if (node->role() == QAccessible::Dialog)
            return node;
    return nullptr;
}

QWidget* behindControl(Behind behind, ActiveRoot& shown) {
    switch (behind) {
    case Behind::filterSegment:
        return shown.page<ProductLibraryPage>()->filterControl()->segments().at(1);
    case Behind::sidebarRow:
        return shown.root.findChild<VeskSidebar*>()->row(CorvexaPage::news);
    case Behind::searchField:
        return shown.page<ProductLibraryPage>()->searchField()->edit();
    case Behind::studioMenu:
        return buttonNamed(shown.root.windowBar(), QStringLiteral("Studio menu"));
    case Behind::otherDetails:
        // The last card, so the covered Details differ from the first card's, whose sheet the test
        // opens.
        return shown.page<ProductLibraryPage>()->grid()->cards().last()->actionControls().at(1);
    }
    return nullptr;
}

// What an assistive tool could change through the control, as the store and focus show it.
struct Reach {
    XeloProductFilter filter;
    CorvexaPage page;
    std::optional<QString> sheet;
    QWidget* focus;
    bool operator==(const Reach& other) const {
        return filter == other.filter && page == other.page && sheet == other.sheet &&
               focus == other.focus;
    }
};

Reach reachOf(const CorvexaStore& store) {
    std::optional<QString> sheet;
    // With no sheet the optional stays empty, so "no sheet" never compares equal to any sheet id.
    if (store.sheet())
        sheet = store.sheet()->id();
    return {store.filter(), store.page(), sheet, QApplication::focusWidget()};
}

// Every control Tab and Backtab reach from the focus, once round.
QSet<QWidget*> tabReach() {
    QSet<QWidget*> reached;
    // Thirty presses each way, each sent to whatever has focus at that moment; all stops landed on
    // are collected, duplicates merging in the set.
    for (const auto key : {Qt::Key_Tab, Qt::Key_Backtab})
        for (int step = 0; step < 30; ++step) {
            QTest::keyClick(QApplication::focusWidget(), key);
            reached.insert(QApplication::focusWidget());
        }
    return reached;
}

// QObject tells only itself and its subclasses how many receivers a signal has.
struct ReceiverCount : QObject {
    static int of(const QObject& object, const QMetaMethod& signal) {
        // receivers() expects the signature in the form SIGNAL() produces, with QSIGNAL_CODE in
        // front.
        const QByteArray code = QByteArray::number(QSIGNAL_CODE) + signal.methodSignature();
        // A member pointer formed through this subclass names QObject's protected receivers(),
        // which can then be called on any QObject.
        return (object.*&ReceiverCount::receivers)(code.constData());
    }
};

// Every connection from a signal of `window` or of an object inside it.
int connectionsFrom(QWidget& window) {
    QObjectList objects = window.findChildren<QObject*>();
    // findChildren returns all descendants but not the window, so it is added first.
    objects.prepend(&window);
    int count = 0;
    for (const QObject* object : objects) {
        const QMetaObject* meta = object->metaObject();
        for (int index = 0; index < meta->methodCount(); ++index) {
            const QMetaMethod method = meta->method(index);
            // A signal with default arguments is listed once more for each of them.
            if (method.methodType() == QMetaMethod::Signal &&
                !(method.attributes() & QMetaMethod::Cloned))
                count += ReceiverCount::of(*object, method);
        }
    }
    return count;
}

// What a screen reader reads of an accessible object: it and everything inside it.
void readAloud(QAccessibleInterface* node) {
    // The results are discarded: asking for name, state and action names is what makes the
    // accessibility layer build these objects.
    node->text(QAccessible::Name);
    node->state();
    if (auto* acting = node->actionInterface())
        acting->actionNames();
    for (int index = 0; index < node->childCount(); ++index)
        if (QAccessibleInterface* child = node->child(index))
            readAloud(child);
}

void readWhatChanged(QAccessibleEvent* event) {
    // Events that carry no accessible interface are skipped.
    if (QAccessibleInterface* changed = event->accessibleInterface())
        readAloud(changed);
}

// Stands in for a screen reader while it lives: accessibility on as one turns it on, and every
// change it hears of read out.
struct ScreenReader {
    ScreenReader()
        : previous(QAccessible::installUpdateHandler(readWhatChanged)) {
        if (auto* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(true);
    }
    ~ScreenReader() {
        if (auto* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(false);
        QAccessible::installUpdateHandler(previous);
    }
    // Copying is deleted so only one object restores the handler and turns accessibility off.
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    QAccessible::UpdateHandler previous;
};

} // namespace

Q_DECLARE_METATYPE(Sheet)
Q_DECLARE_METATYPE(Opened)
Q_DECLARE_METATYPE(Behind)

// A sheet is a dialog to assistive tools and the keyboard alike: named by its title, holding
// focus from the start, and the window it covers out of reach until it goes.
class SheetDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sheetIsADialogNamedByItsTitle_data();
    void sheetIsADialogNamedByItsTitle();
    void controlsBehindASheetAreOutOfReach_data();
    void controlsBehindASheetAreOutOfReach();
    void browserSignInSheetIsADialogOverAnOutOfReachWindow();
    void noticeOverASheetStaysInReach();
    void sheetsComeAndGoWithoutLeavingConnectionsBehind_data();
    void sheetsComeAndGoWithoutLeavingConnectionsBehind();
};

void SheetDialogsTest::sheetIsADialogNamedByItsTitle_data() {
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<Opened>("opened");
    const QList<std::pair<const char*, Sheet>> sheets{{"product", Sheet::product},
                                                      {"release notes", Sheet::releaseNotes},
                                                      {"story", Sheet::article},
                                                      {"account", Sheet::account}};
    // Four sheets, each opened by click and from the keyboard, give eight rows.
    for (const auto& [name, sheet] : sheets) {
        QTest::addRow("%s, clicked", name) << sheet << Opened::click;
        QTest::addRow("%s, from the keyboard", name) << sheet << Opened::keyboard;
    }
}

// Focus landed on the sheets' nameless host, and nothing said a dialog had opened.
void SheetDialogsTest::sheetIsADialogNamedByItsTitle() {
    QFETCH(Sheet, sheet);
    QFETCH(Opened, opened);
    auto harness = signedInStore(XeloNewsArticle::samples());
    ActiveRoot shown(*harness->store);
    QWidget* control = opener(sheet, *harness->store, shown);
    QVERIFY(control && control->isVisible());

    if (opened == Opened::click) {
        shown.click(control);
    } else {
        // The keyboard path sets focus directly and presses Space, which is what should make the
        // ring show.
        control->setFocus(Qt::OtherFocusReason);
        shown.key(Qt::Key_Space);
    }
    VeskDetailSheet* panel = shown.root.sheetHost()->sheet();
    QVERIFY(panel && panel->isVisible());

    // Focus starts on the sheet's first control, ringed for the keyboard's user only.
    QWidget* focus = QApplication::focusWidget();
    // Focus must sit on the panel's first focusable control, not on the host.
    QCOMPARE(focus, panel->focusableControls().first());
    QVERIFY(!QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty());
    QCOMPARE(showsRing(focus), opened == Opened::keyboard);

    QAccessibleInterface* dialog = enclosingDialog(focus);
    QVERIFY(dialog);
    // The dialog found from the focus must be the panel itself.
    QCOMPARE(dialog->object(), panel);
    QCOMPARE(dialog->text(QAccessible::Name), titleOf(*harness->store));
    QVERIFY(!dialog->state().invisible);
}

void SheetDialogsTest::controlsBehindASheetAreOutOfReach_data() {
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<Behind>("behind");
    QTest::newRow("account sheet over the Installed filter")
        << Sheet::account << Behind::filterSegment;
    QTest::newRow("account sheet over the News row") << Sheet::account << Behind::sidebarRow;
    QTest::newRow("account sheet over the search field") << Sheet::account << Behind::searchField;
    QTest::newRow("product sheet over another product's Details")
        << Sheet::product << Behind::otherDetails;
    QTest::newRow("product sheet over the window's menu") << Sheet::product << Behind::studioMenu;
}

// Assistive tools still listed, focused and pressed the controls behind a sheet.
void SheetDialogsTest::controlsBehindASheetAreOutOfReach() {
    QFETCH(Sheet, sheet);
    QFETCH(Behind, behind);
    auto harness = signedInStore(XeloNewsArticle::samples());
    auto& store = *harness->store;
    // The products page is shown before the view is built, and the studio menu option provides the
    // window bar's Studio menu button.
    store.setPage(CorvexaPage::products);
    ActiveRoot shown(store, ActiveRoot::WindowMenu::studio);
    QPointer<QWidget> control = behindControl(behind, shown);
    QVERIFY(control && control->isVisible());
    QAccessibleInterface* reached = QAccessible::queryAccessibleInterface(control);
    QVERIFY(reached && reached->actionInterface());
    // Actions are recorded while uncovered, so each can be tried once covered and compared after
    // the sheet leaves.
    const QStringList actions = reached->actionInterface()->actionNames();
    QVERIFY(!actions.isEmpty());
    const QAccessible::Role role = reached->role();
    const QString name = reached->text(QAccessible::Name);

    // The product sheet is opened through its card's control; the account sheet is set in the
    // store directly.
    if (sheet == Sheet::product)
        shown.click(
            shown.page<ProductLibraryPage>()->grid()->cards().first()->actionControls().at(1));
    else
        store.setSheet(CorvexaSheet::account());
    runPendingTasks();
    VeskDetailSheet* panel = shown.root.sheetHost()->sheet();
    QVERIFY(panel && panel->isVisible());
    // The control stays a visible widget: only its accessible face and focus are blocked.
    QVERIFY(control && control->isVisible());

    // Still there behind the scrim and still saying what it is, but not showing nor acting.
    reached = QAccessible::queryAccessibleInterface(control);
    QVERIFY(reached);
    QCOMPARE(reached->role(), role);
    QCOMPARE(reached->text(QAccessible::Name), name);
    QVERIFY(reached->state().invisible);
    QVERIFY(!reached->state().focusable);
    // A covered control may offer no action interface at all; if it does, the list must be empty
    // and every former action must change nothing.
    if (auto* acting = reached->actionInterface()) {
        QCOMPARE(acting->actionNames(), QStringList());
        const Reach before = reachOf(store);
        for (const auto& action : actions)
            acting->doAction(action);
        runPendingTasks();
        // The failure message lists the actions that were tried.
        QVERIFY2(reachOf(store) == before, qPrintable(actions.join(u',')));
    }
    // Nor does the keyboard get there.
    const QSet<QWidget*> tabbed = tabReach();
    QVERIFY(!tabbed.contains(control));
    // Every stop Tab or Backtab reached must lie inside the panel, so focus stays within the
    // sheet.
    for (QWidget* stop : tabbed)
        QVERIFY2(panel->isAncestorOf(stop), stop->metaObject()->className());

    shown.key(Qt::Key_Escape);
    QVERIFY(!shown.root.sheetHost()->isVisible());
    reached = QAccessible::queryAccessibleInterface(control);
    QVERIFY(!reached->state().invisible);
    // Once the sheet goes, the control's visibility and full action list return unchanged.
    QCOMPARE(reached->actionInterface()->actionNames(), actions);
}

// The browser sign-in read out as a lone "Cancel", the window behind it still in reach.
void SheetDialogsTest::browserSignInSheetIsADialogOverAnOutOfReachWindow() {
    BrowserSignInWindow signingIn;
    const auto& authenticator = signingIn.authenticator;
    StoreHarness& harness = signingIn.harness;
    ActiveRoot& shown = signingIn.shown;
    QAbstractButton* signIn = shown.root.findChild<WelcomePage*>()->signInCard()->signInButton();
    const QStringList actions =
        QAccessible::queryAccessibleInterface(signIn)->actionInterface()->actionNames();
    QVERIFY(!actions.isEmpty());

    shown.click(signIn);
    // Sign-in runs asynchronously, hence the 20-second allowance before the browser wait begins.
    QTRY_VERIFY_WITH_TIMEOUT(authenticator->isWaitingForBrowser(), 20000);
    BrowserSignInSheet* sheet = shown.root.browserSignInSheet();
    QCOMPARE(QApplication::focusWidget(), sheet->cancelButton());
    QAccessibleInterface* dialog = enclosingDialog(sheet->cancelButton());
    QVERIFY(dialog);
    QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Continue in your browser"));
    QVERIFY(dialog->text(QAccessible::Description).contains(QStringLiteral("browser window")));

    QAccessibleInterface* behind = QAccessible::queryAccessibleInterface(signIn);
    QVERIFY(behind->state().invisible);
    QCOMPARE(behind->actionInterface()->actionNames(), QStringList());
    // Acting on the covered sign-in button must neither move focus nor end the wait for the
    // browser.
    for (const auto& action : actions)
        behind->actionInterface()->doAction(action);
    QCOMPARE(QApplication::focusWidget(), sheet->cancelButton());
    QVERIFY(authenticator->isWaitingForBrowser());

    shown.key(Qt::Key_Escape);
    // Escape cancels the sign-in; once the store stops connecting, the sign-in button is in reach
    // again.
    QTRY_VERIFY_WITH_TIMEOUT(!harness.store->isConnecting(), 20000);
    QVERIFY(!QAccessible::queryAccessibleInterface(signIn)->state().invisible);
}

void SheetDialogsTest::noticeOverASheetStaysInReach() {
    auto harness = signedInStore(XeloNewsArticle::samples());
    auto& store = *harness->store;
    ActiveRoot shown(store);
    QWidget* row = shown.root.findChild<VeskSidebar*>()->row(CorvexaPage::news);
    store.setSheet(CorvexaSheet::account());
    // The account sheet covers the sidebar row.
    QVERIFY(QAccessible::queryAccessibleInterface(row)->state().invisible);

    store.showNotice(QStringLiteral("Finish or cancel the current download first."));
    runPendingTasks();
    NoticeToast* toast = shown.root.toast();
    QVERIFY(toast->isVisible());
    // The toast shown over the sheet reports itself visible, while the covered row still reports
    // invisible.
    QVERIFY(!QAccessible::queryAccessibleInterface(toast)->state().invisible);
    QVERIFY(QAccessible::queryAccessibleInterface(row)->state().invisible);
}

void SheetDialogsTest::sheetsComeAndGoWithoutLeavingConnectionsBehind_data() {
    QTest::addColumn<bool>("screenReader");
    QTest::newRow("no assistive tool") << false;
    QTest::newRow("a screen reader reading along") << true;
}

// Each sheet left connections behind on the widgets it covered, and memory grew with every sheet
// the user opened and closed.
void SheetDialogsTest::sheetsComeAndGoWithoutLeavingConnectionsBehind() {
    QFETCH(bool, screenReader);
    auto harness = signedInStore(XeloNewsArticle::samples());
    auto& store = *harness->store;
    store.setPage(CorvexaPage::products);
    // The reader is made before the view, so it reads the accessible events from building the view
    // too.
    std::optional<ScreenReader> reader;
    if (screenReader)
        reader.emplace();
    ActiveRoot shown(store, ActiveRoot::WindowMenu::studio);
    QWidget* details =
        shown.page<ProductLibraryPage>()->grid()->cards().first()->actionControls().at(1);

    int settled = 0;
    // Seven open-and-close cycles: the count taken after the second is the baseline the last five
    // must keep.
    for (int cycle = 1; cycle <= 7; ++cycle) {
        shown.click(details);
        QVERIFY(shown.root.sheetHost()->isVisible());
        // Reading the whole window while the sheet is open creates accessible objects for every
        // widget in it.
        if (reader)
            readAloud(QAccessible::queryAccessibleInterface(&shown.root));
        shown.key(Qt::Key_Escape);
        QVERIFY(!shown.root.sheetHost()->isVisible());
        // The first sheets give the window's widgets their accessible faces; later ones add none.
        if (cycle == 2)
            settled = connectionsFrom(shown.root);
    }
    QCOMPARE(connectionsFrom(shown.root), settled);
}

QTEST_MAIN(SheetDialogsTest)
#include "tst_sheet_dialogs.moc"
