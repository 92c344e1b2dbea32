#include "ActiveRootView.h"
#include "StoreHarness.h"
#include "design/TabChain.h"
#include "shell/CorvexaRootView.h"
#include "shell/NoticeToast.h"
#include "store/CorvexaStore.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace std::chrono_literals;

namespace {

// The alerts sent to assistive tools, in order.
QList<QPointer<QObject>>& alerts() {
    static QList<QPointer<QObject>> sent;
    return sent;
}

void recordAlert(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Alert)
        alerts().append(event->object());
}

// Records the alerts while it lives, in place of the platform's bridge, with accessibility on as
// a screen reader turns it on.
struct AlertRecorder {
    AlertRecorder()
        : previous(QAccessible::installUpdateHandler(recordAlert)) {
        alerts().clear();
        if (auto* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(true);
    }
    ~AlertRecorder() {
        if (auto* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(false);
        QAccessible::installUpdateHandler(previous);
    }

    QAccessible::UpdateHandler previous;
};

// The names of everything inside an accessible object, as a screen reader walks it.
QStringList namesUnder(QAccessibleInterface* node) {
    QStringList names;
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* child = node->child(index);
        names << child->text(QAccessible::Name) << namesUnder(child);
    }
    return names;
}

enum class Leaving { spaceOnClose, clickOnClose, clearedByTheProgram };

} // namespace

Q_DECLARE_METATYPE(Leaving)

class NoticeToastTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachNoticeIsAnnouncedOnceAsAnAlert_data();
    void eachNoticeIsAnnouncedOnceAsAnAlert();
    void closeIsARingedStopAndFocusGoesBackWhenTheToastLeaves_data();
    void closeIsARingedStopAndFocusGoesBackWhenTheToastLeaves();
    void noticeStaysWhileFocusOrPointerIsOnIt_data();
    void noticeStaysWhileFocusOrPointerIsOnIt();
};

void NoticeToastTest::eachNoticeIsAnnouncedOnceAsAnAlert_data() {
    // An empty notice stands for the user closing the toast.
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<int>("announced");
    QTest::newRow("one notice") << QStringList{"Magnatrel is installed."} << 1;
    QTest::newRow("a newer notice replaces it")
        << QStringList{"Magnatrel is installed.", "All your products are up to date."} << 2;
    QTest::newRow("closed, then shown again")
        << QStringList{"Magnatrel is installed.", QString(), "Magnatrel is installed."} << 2;
}

// The toast only sent "showing" events: a screen reader did not read the notice out.
void NoticeToastTest::eachNoticeIsAnnouncedOnceAsAnAlert() {
    QFETCH(QStringList, notices);
    QFETCH(int, announced);
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    CorvexaRootView root(*harness.store);
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.resize(1440, 930);
    root.show();
    AlertRecorder recorder;
    QVERIFY(QAccessible::isActive());
    for (const QString& notice : notices) {
        if (notice.isEmpty())
            harness.store->dismissNotification();
        else
            harness.store->showNotice(notice);
    }

    QCOMPARE(alerts().size(), announced);
    for (const auto& alerted : alerts())
        QCOMPARE(alerted.data(), root.toast());
    auto* toast = QAccessible::queryAccessibleInterface(root.toast());
    QCOMPARE(toast->role(), QAccessible::AlertMessage);
    QVERIFY(namesUnder(toast).contains(notices.last()));
}

void NoticeToastTest::closeIsARingedStopAndFocusGoesBackWhenTheToastLeaves_data() {
    QTest::addColumn<Leaving>("leaving");
    QTest::newRow("Space on close") << Leaving::spaceOnClose;
    QTest::newRow("click on close") << Leaving::clickOnClose;
    // Focus on close keeps the notice from running out, but not from being taken away.
    QTest::newRow("the notice is taken away") << Leaving::clearedByTheProgram;
}

// Tab reached the close button without a ring, and when the toast left, focus jumped to the
// window bar's first control.
void NoticeToastTest::closeIsARingedStopAndFocusGoesBackWhenTheToastLeaves() {
    QFETCH(Leaving, leaving);
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    ActiveRoot shown(*harness.store, ActiveRoot::WindowMenu::studio);
    auto* toast = shown.root.toast();
    harness.store->showNotice(QStringLiteral("Magnatrel is installed."));
    QTRY_COMPARE(toast->geometry().top(), 54);
    auto* close = toast->findChild<QAbstractButton*>();
    QVERIFY(close);

    // The control Tab reaches the toast from.
    QPointer<QWidget> before = TabChain::step(shown.root, close, false);
    QVERIFY(before && !toast->isAncestorOf(before));
    before->setFocus(Qt::TabFocusReason);
    if (leaving == Leaving::clickOnClose) {
        shown.click(close);
    } else {
        shown.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), close);
        QVERIFY(showsRing(close));
        if (leaving == Leaving::spaceOnClose)
            shown.key(Qt::Key_Space);
        else
            harness.store->dismissNotification();
    }

    QVERIFY(!harness.store->notification());
    QTRY_VERIFY(!toast->isVisible());
    QCOMPARE(QApplication::focusWidget(), before.data());
}

void NoticeToastTest::noticeStaysWhileFocusOrPointerIsOnIt_data() {
    QTest::addColumn<bool>("focusOnClose");
    QTest::addColumn<bool>("pointerOver");
    QTest::newRow("focus on close") << true << false;
    QTest::newRow("pointer over the toast") << false << true;
    QTest::newRow("both, focus leaves first") << true << true;
}

// The notice left after its 4 seconds while the user who had tabbed to it or pointed at it was
// still reading it.
void NoticeToastTest::noticeStaysWhileFocusOrPointerIsOnIt() {
    QFETCH(bool, focusOnClose);
    QFETCH(bool, pointerOver);
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    ActiveRoot shown(*harness.store, ActiveRoot::WindowMenu::studio);
    QWindow* window = shown.root.windowHandle();
    auto* toast = shown.root.toast();
    harness.store->showNotice(QStringLiteral("Magnatrel is installed."));
    QTRY_COMPARE(toast->geometry().top(), 54);
    auto* close = toast->findChild<QAbstractButton*>();
    QPointer<QWidget> before = TabChain::step(shown.root, close, false);
    QVERIFY(before && !toast->isAncestorOf(before));
    before->setFocus(Qt::TabFocusReason);
    const QRect toastArea(toast->mapTo(&shown.root, QPoint()), toast->size());
    const QPoint elsewhere = shown.root.rect().center();
    QVERIFY(!toastArea.contains(elsewhere));
    QTest::mouseMove(window, elsewhere);

    if (focusOnClose) {
        shown.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), close);
    }
    if (pointerOver)
        QTest::mouseMove(window, toastArea.center());
    harness.pass(10s);
    QVERIFY(harness.store->notification());
    QVERIFY(toast->isVisible());

    if (focusOnClose) {
        shown.key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before.data());
    }
    if (focusOnClose && pointerOver) {
        harness.pass(10s);
        QVERIFY(harness.store->notification());
    }
    if (pointerOver)
        QTest::mouseMove(window, elsewhere);
    // Its usual time again, counted from when the user left it.
    harness.pass(3s);
    QVERIFY(harness.store->notification());
    harness.pass(2s);
    QVERIFY(!harness.store->notification());
    QTRY_VERIFY(!toast->isVisible());
    QCOMPARE(QApplication::focusWidget(), before.data());
}

QTEST_MAIN(NoticeToastTest)
#include "tst_notice_toast.moc"
