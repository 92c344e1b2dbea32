/*
 * Drives the frameless CorvexaApp window with synthetic mouse events, covering resize grips on
 * every edge and corner, their absence while maximized, and the bar's buttons and drag-to-move.
 * One app is made in initTestCase and shared by all tests, so each test first puts the window back
 * to the normal kStart geometry. Events are sent straight to the widget under the point rather
 * than through the window system, so the outcomes reflect the app's own handling.
 */
#include "CorvexaApp.h"
#include "shell/VeskWindowBar.h"
#include "shell/WindowResizeEdges.h"

#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>

// The frameless window used to have no resize border: only zoom changed its size.
class WindowEdgesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyEdgeAndCornerResizes_data();
    void everyEdgeAndCornerResizes();
    void maximizedWindowHasNoBorder();
    void windowButtonsAndBarDrag_data();
    void windowButtonsAndBarDrag();

private:
    std::unique_ptr<CorvexaApp> m_app;
};

namespace {
constexpr QRect kStart(100, 80, 1200, 800);

// Sends one mouse event to grip at a global point, converted to grip-local coordinates. The button
// reported as changing is always the left one, while buttons gives what is held after the event.
void send(QWidget* grip, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const QPointF local = grip->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(grip, &event);
}

// What became of a window that stood normal at `start`.
QString outcome(const QWidget& window, QPoint start) {
    if (!window.isVisible())
        return QStringLiteral("closed");
    if (window.isMinimized())
        return QStringLiteral("minimized");
    if (window.isMaximized())
        return QStringLiteral("zoomed");
    // Any change of position counts as a move, given as the offset from start: a window now at
    // 140,105 that began at 100,80 gives "moved by 40,25".
    const QPoint moved = window.pos() - start;
    return moved.isNull() ? QStringLiteral("unchanged")
                          : QStringLiteral("moved by %1,%2").arg(moved.x()).arg(moved.y());
}

// Presses at `from` on the window, moves by `by` and lets go.
void drag(QWidget& window, QPoint from, QPoint by) {
    // The widget under the press point gets the move and the release as well, as with a mouse
    // grab, even though the pointer has left it by then.
    auto* grip = window.childAt(from);
    const auto global = window.mapToGlobal(from);
    send(grip, QEvent::MouseButtonPress, global, Qt::LeftButton);
    send(grip, QEvent::MouseMove, global + by, Qt::LeftButton);
    send(grip, QEvent::MouseButtonRelease, global + by, Qt::NoButton);
}
} // namespace

void WindowEdgesTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("CORVEXA_DEMO", "1");
    m_app = std::make_unique<CorvexaApp>();
    m_app->show();
}

void WindowEdgesTest::everyEdgeAndCornerResizes_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("grown");
    const int right = kStart.width() - 1;
    const int bottom = kStart.height() - 1;
    // Each row also moves the pointer along its edge, and that part must be ignored: for the left
    // edge the 9 pixel vertical move leaves the height at 800, while x becomes 100 - 30 = 70 and
    // the width 1230.
    QTest::newRow("left") << QPoint(1, 400) << int(Qt::SizeHorCursor) << QPoint(-30, 9)
                          << QRect(70, 80, 1230, 800);
    QTest::newRow("right") << QPoint(right - 2, 400) << int(Qt::SizeHorCursor) << QPoint(30, 9)
                           << QRect(100, 80, 1230, 800);
    QTest::newRow("top") << QPoint(600, 0) << int(Qt::SizeVerCursor) << QPoint(9, -20)
                         << QRect(100, 60, 1200, 820);
    QTest::newRow("bottom") << QPoint(600, bottom) << int(Qt::SizeVerCursor) << QPoint(9, 20)
                            << QRect(100, 80, 1200, 820);
    QTest::newRow("top left") << QPoint(10, 3) << int(Qt::SizeFDiagCursor) << QPoint(-30, -20)
                              << QRect(70, 60, 1230, 820);
    QTest::newRow("top right") << QPoint(right - 3, 10) << int(Qt::SizeBDiagCursor)
                               << QPoint(30, -20) << QRect(100, 60, 1230, 820);
    QTest::newRow("bottom left") << QPoint(3, bottom - 10) << int(Qt::SizeBDiagCursor)
                                 << QPoint(-30, 20) << QRect(70, 80, 1230, 820);
    QTest::newRow("bottom right") << QPoint(right, bottom) << int(Qt::SizeFDiagCursor)
                                  << QPoint(30, 20) << QRect(100, 80, 1230, 820);
}

void WindowEdgesTest::everyEdgeAndCornerResizes() {
    QFETCH(QPoint, at);
    QFETCH(int, cursor);
    QFETCH(QPoint, by);
    QFETCH(QRect, grown);
    auto& window = *m_app->window();
    window.setGeometry(kStart);
    QCOMPARE(window.geometry(), kStart);
    QCOMPARE(window.childAt(at)->cursor().shape(), Qt::CursorShape(cursor));
    // A few pixels further in, the content takes the pointer.
    const QPoint inward = at + QPoint(at.x() < 600   ? 15
                                      : at.x() > 600 ? -15
                                                     : 0,
                                      at.y() < 400   ? 15
                                      : at.y() > 400 ? -15
                                                     : 0);
    QVERIFY(!qobject_cast<WindowResizeGrip*>(window.childAt(inward)));

    drag(window, at, by);
    QCOMPARE(window.geometry(), grown);
    // Dragged far inwards it stops at the smallest size, the opposite edges staying put.
    window.setGeometry(kStart);
    // A hundred times the row's offset the other way, for the left edge 3000 pixels to the right,
    // pushes far past the smallest size.
    drag(window, at, -by * 100);
    const auto shrunk = window.geometry();
    // 1080 by 740 is the smallest size, while an axis the row does not resize keeps its 1200 or
    // 800.
    QCOMPARE(shrunk.width(), grown.width() == kStart.width() ? kStart.width() : 1080);
    QCOMPARE(shrunk.height(), grown.height() == kStart.height() ? kStart.height() : 740);
    // The edge the grip does not move must stay put: for the left grip, right() stays at 100 +
    // 1200 - 1 = 1299.
    if (grown.left() == kStart.left())
        QCOMPARE(shrunk.left(), kStart.left());
    else
        QCOMPARE(shrunk.right(), kStart.right());
    if (grown.top() == kStart.top())
        QCOMPARE(shrunk.top(), kStart.top());
    else
        QCOMPARE(shrunk.bottom(), kStart.bottom());
}

void WindowEdgesTest::maximizedWindowHasNoBorder() {
    auto& window = *m_app->window();
    window.showMaximized();
    // At 0,0 the maximized window shows content, not a grip, while the normal window has a grip
    // there again.
    QVERIFY(!qobject_cast<WindowResizeGrip*>(window.childAt(0, 0)));
    window.showNormal();
    window.setGeometry(kStart);
    QVERIFY(qobject_cast<WindowResizeGrip*>(window.childAt(0, 0)));
}

// Where the window system refuses to move the window (as here), dragging the bar did nothing.
void WindowEdgesTest::windowButtonsAndBarDrag_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QPoint>("dragFrom");
    QTest::addColumn<QString>("expected");
    QTest::newRow("close") << "Close window" << QPoint() << "closed";
    QTest::newRow("minimize") << "Minimize window" << QPoint() << "minimized";
    QTest::newRow("zoom") << "Zoom window" << QPoint() << "zoomed";
    QTest::newRow("drag the bar") << QString() << QPoint(300, 20) << "moved by 40,25";
    QTest::newRow("drag the title") << QString() << QPoint(600, 20) << "moved by 40,25";
}

void WindowEdgesTest::windowButtonsAndBarDrag() {
    QFETCH(QString, button);
    QFETCH(QPoint, dragFrom);
    QFETCH(QString, expected);
    auto& window = *m_app->window();
    // showNormal undoes an earlier zoom or minimize, and show brings back a window that the close
    // row hid.
    window.showNormal();
    window.setGeometry(kStart);
    window.show();
    QCOMPARE(outcome(window, kStart.topLeft()), QStringLiteral("unchanged"));

    if (button.isEmpty()) {
        // Both drag points must resolve to the bar widget itself, not to a child of it.
        QVERIFY(qobject_cast<VeskWindowBar*>(window.childAt(dragFrom)));
        drag(window, dragFrom, QPoint(40, 25));
    } else {
        WindowButton* pressed = nullptr;
        // Buttons are matched by accessible name; when several share a name, the last one found is
        // used.
        for (auto* candidate : window.findChildren<WindowButton*>())
            if (candidate->accessibleName() == button)
                pressed = candidate;
        QVERIFY(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    // Waits because closing, minimizing and zooming can take effect only after events have been
    // processed.
    QTRY_COMPARE(outcome(window, kStart.topLeft()), expected);
    window.showNormal();
}

QTEST_MAIN(WindowEdgesTest)
#include "tst_window_edges.moc"
