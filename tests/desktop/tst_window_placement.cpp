/*
 * Checks where the window opens and how large it is. openingWindowGeometry is tested alone against
 * a table of free areas, and once more through CorvexaApp on a single offscreen screen. main
 * writes a screens.json describing that screen and points the offscreen platform at it before
 * QApplication is created, because the platform plugin is chosen when the application starts.
 */
#include "CorvexaApp.h"
#include "shell/WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The window used to open at its minimum size, where the pages are tightest, at the screen's
// corner.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingGeometryFitsTheFreeArea_data();
    void openingGeometryFitsTheFreeArea();
    void windowOpensCentredAtThePreviewSize();
};

namespace {
// The one offscreen screen of this test: larger than the preview size, away from the origin.
constexpr QRect kScreen(100, 50, 2560, 1440);
} // namespace

void WindowPlacementTest::openingGeometryFitsTheFreeArea_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("opening");
    // 1440 by 930 is the preview size, centred when it fits: (2560 - 1440) / 2 = 560 and (1440 -
    // 930) / 2 = 255.
    QTest::newRow("large") << QRect(0, 0, 2560, 1440) << QRect(560, 255, 1440, 930);
    QTest::newRow("second screen, below a panel")
        << QRect(1920, 24, 1920, 1056) << QRect(2160, 87, 1440, 930);
    QTest::newRow("one point larger than the preview")
        << QRect(0, 0, 1441, 931) << QRect(0, 0, 1440, 930);
    QTest::newRow("the preview size") << QRect(0, 0, 1440, 930) << QRect(0, 0, 1440, 930);
    QTest::newRow("between preview and minimum")
        << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800);
    // Each axis is handled on its own: the width is cut to the 1200 available, while the height
    // keeps 930 and is centred at (1200 - 930) / 2 = 135.
    QTest::newRow("narrow and tall") << QRect(0, 0, 1200, 1200) << QRect(0, 135, 1200, 930);
    // 1080 by 740 is the minimum; with less room the window keeps that size at the area's top-left
    // corner.
    QTest::newRow("the minimum") << QRect(0, 0, 1080, 740) << QRect(0, 0, 1080, 740);
    QTest::newRow("one point below the minimum")
        << QRect(0, 0, 1079, 739) << QRect(0, 0, 1080, 740);
    // Below the minimum the window hangs past the right or bottom edge, never the top or left one
    // where its close button sits.
    QTest::newRow("two points below the minimum")
        << QRect(0, 0, 1078, 738) << QRect(0, 0, 1080, 740);
    QTest::newRow("narrower than the minimum") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1080, 768);
    // Only the height is short, so the width stays 1440 and is centred at (1600 - 1440) / 2 = 80,
    // while the height takes the minimum 740 from the area's top.
    QTest::newRow("lower than the minimum") << QRect(0, 24, 1600, 700) << QRect(80, 24, 1440, 740);
    QTest::newRow("small") << QRect(10, 10, 1024, 700) << QRect(10, 10, 1080, 740);
}

void WindowPlacementTest::openingGeometryFitsTheFreeArea() {
    QFETCH(QRect, available);
    QFETCH(QRect, opening);
    QCOMPARE(openingWindowGeometry(available), opening);
}

void WindowPlacementTest::windowOpensCentredAtThePreviewSize() {
    // Fails unless main's screen configuration took effect, which the expected geometry depends
    // on.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
    QStandardPaths::setTestModeEnabled(true);
    qputenv("CORVEXA_DEMO", "1");
    CorvexaApp app;
    app.show();
    QCOMPARE(app.window()->geometry(), QRect(kScreen.x() + 560, kScreen.y() + 255, 1440, 930));
}

int main(int argc, char** argv) {
    QTemporaryDir configuration;
    const QString path = configuration.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // Turning off windowFrameMargins keeps the offscreen platform from adding a frame, so the
    // compared geometries match exactly.
    file.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "wide",
        "x": %1, "y": %2, "width": %3, "height": %4, "logicalDpi": 96, "dpr": 1}]})")
                   .arg(kScreen.x())
                   .arg(kScreen.y())
                   .arg(kScreen.width())
                   .arg(kScreen.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    QApplication application(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_placement.moc"
