/*
 * Qt Test cases that check how four kinds of control answer keys and the pointer: Return and
 * keypad Enter must press a focused control, and a pointer press must hide a keyboard ring.
 * control picks one widget of each kind on a signed-in store's pages, and acted reads from the
 * store whether that widget's own action ran. kControls names the kinds for both data functions.
 * Each test gives focus, sends input, calls runPendingTasks and checks acted.
 */
#include "ActiveRootView.h"
#include "FakeCorvexaService.h"
#include "StoreHarness.h"
#include "TaskProbe.h"
#include "pages/library/ProductLibraryPage.h"
#include "pages/overview/OverviewNewsTeaser.h"
#include "pages/overview/OverviewPage.h"
#include "shell/CorvexaRootView.h"
#include "shell/SidebarRow.h"
#include "shell/VeskSidebar.h"
#include "store/CorvexaStore.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace {

// One control of each kind the keyboard presses.
enum class Control { button, link, sidebarRow, plainButton };

// The button case switches to the products page first; the other controls are found on the page
// and sidebar shown after load.
QWidget* control(Control control, CorvexaStore& store, ActiveRoot& shown) {
    switch (control) {
    case Control::button:
        store.setPage(CorvexaPage::products);
        return shown.page<ProductLibraryPage>()->updateAllButton();
    case Control::link:
        return shown.page<OverviewPage>()->newsTeaser()->allStoriesLink();
    case Control::sidebarRow:
        return shown.root.findChild<VeskSidebar*>()->row(CorvexaPage::news);
    case Control::plainButton:
        return shown.root.findChild<VeskSidebar*>()->accountButton();
    }
    return nullptr;
}

// Whether the control's own action has run, as the store shows it.
bool acted(Control control, const CorvexaStore& store) {
    switch (control) {
    case Control::button:
        return store.page() == CorvexaPage::updates;
    case Control::link:
    case Control::sidebarRow:
        return store.page() == CorvexaPage::news;
    case Control::plainButton:
        return store.sheet() && store.sheet()->kind() == CorvexaSheet::Case::account;
    }
    return false;
}

// Pairs a row label with each control; both data functions build their rows from this list.
const QList<std::pair<const char*, Control>> kControls{{"button", Control::button},
                                                       {"link", Control::link},
                                                       {"sidebar row", Control::sidebarRow},
                                                       {"plain button", Control::plainButton}};

} // namespace

Q_DECLARE_METATYPE(Control)

// The desktop's keys and pointer, as its other programs take them.
class KeyboardConventionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enterPressesTheFocusedControl_data();
    void enterPressesTheFocusedControl();
    void pointerPressHidesTheRing_data();
    void pointerPressHidesTheRing();
};

void KeyboardConventionsTest::enterPressesTheFocusedControl_data() {
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("modifiers");
    // Two rows per control, so the four controls give eight rows.
    for (const auto& [name, control] : kControls) {
        QTest::addRow("%s, Return", name) << control << int(Qt::NoModifier);
        QTest::addRow("%s, keypad Enter", name) << control << int(Qt::KeypadModifier);
    }
}

// Only Space pressed a control; Return and keypad Enter did nothing.
void KeyboardConventionsTest::enterPressesTheFocusedControl() {
    QFETCH(Control, control);
    QFETCH(int, modifiers);
    // The modifier decides the key: KeypadModifier gives Key_Enter, no modifier gives Key_Return.
    const auto key = modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
    auto harness = signedInStore(XeloNewsArticle::samples());
    ActiveRoot shown(*harness->store);
    QWidget* target = ::control(control, *harness->store, shown);
    QVERIFY(target && target->isVisible());
    // TabFocusReason gives the focus as the keyboard would.
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    // Checked first so that only the key press can make acted true.
    QVERIFY(!acted(control, *harness->store));

    QTest::keyClick(target, key, Qt::KeyboardModifiers(modifiers));
    // Lets the work queued by the press finish before the store is read.
    runPendingTasks();
    QVERIFY(acted(control, *harness->store));
}

void KeyboardConventionsTest::pointerPressHidesTheRing_data() {
    QTest::addColumn<Control>("control");
    for (const auto& [name, control] : kControls)
        QTest::newRow(name) << control;
}

// Pressing the control that already had focus left its keyboard ring on.
void KeyboardConventionsTest::pointerPressHidesTheRing() {
    QFETCH(Control, control);
    auto harness = signedInStore(XeloNewsArticle::samples());
    ActiveRoot shown(*harness->store);
    QWidget* target = ::control(control, *harness->store, shown);
    QVERIFY(target && target->isVisible());
    // Reached from the keyboard: ringed.
    QTest::keyClick(&shown.root, Qt::Key_Shift);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(showsRing(target));

    const QPoint centre = target->mapTo(&shown.root, target->rect().center());
    // Pressed at the control's centre mapped into root coordinates and sent to the window, as a
    // real pointer is; the ring must already be gone on press, before release.
    QTest::mousePress(shown.root.windowHandle(), Qt::LeftButton, {}, centre);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(!showsRing(target));
    // The release completes the click, so the control's action must then run.
    QTest::mouseRelease(shown.root.windowHandle(), Qt::LeftButton, {}, centre);
    runPendingTasks();
    QVERIFY(acted(control, *harness->store));
}

QTEST_MAIN(KeyboardConventionsTest)
#include "tst_keyboard_conventions.moc"
