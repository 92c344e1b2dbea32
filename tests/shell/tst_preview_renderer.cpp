/*
 * Tests CorvexaPreviewRenderer::render, which writes six 1440×930 PNG screenshots into a target
 * directory. It must create missing directories, replace files already there, throw
 * FileSystemError without writing when the target is a regular file, and on a shot that cannot be
 * saved throw with that file's name and write no further shots. Each test works in its own
 * QTemporaryDir.
 */
#include "core/DescribedError.h"
#include "shell/CorvexaPreviewRenderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class PreviewRendererTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode makes QStandardPaths return test locations for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void writesSixScreensIntoANewDirectory();
    void reusesADirectoryAndReplacesItsFiles();
    void failsOnARegularFileWithoutWriting();
    void failsWithTheShotThatCouldNotBeSaved();
};

namespace {
// The six shots in no particular order; the failure test shows Overview.png is written before
// Settings.png.
const QStringList kNames{"Overview.png", "Settings.png", "Products.png",
                         "Updates.png",  "News.png",     "Welcome.png"};
}

void PreviewRendererTest::writesSixScreensIntoANewDirectory() {
    QTemporaryDir scratch;
    // Neither "nested" nor "shots" exists yet, so render must create both levels.
    const QString target = scratch.filePath(QStringLiteral("nested/shots"));
    CorvexaPreviewRenderer::render(target);
    QDir directory(target);
    // QDir::Name sorts the listing alphabetically, which is why the expected list differs in order
    // from kNames.
    QCOMPARE(directory.entryList(QDir::Files, QDir::Name),
             QStringList({"News.png", "Overview.png", "Products.png", "Settings.png", "Updates.png",
                          "Welcome.png"}));
    for (const auto& name : kNames) {
        const QImage image(directory.filePath(name));
        QCOMPARE(image.size(), QSize(1440, 930));
    }
    // The welcome screen differs from the signed-in shell.
    QVERIFY(QImage(directory.filePath("Welcome.png")) !=
            QImage(directory.filePath("Products.png")));
}

void PreviewRendererTest::reusesADirectoryAndReplacesItsFiles() {
    QTemporaryDir target;
    // Bytes that are no image sit under a shot's name; render must replace them with a full-size
    // picture.
    QFile stale(QDir(target.path()).filePath("News.png"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("not a picture");
    stale.close();
    CorvexaPreviewRenderer::render(target.path());
    QCOMPARE(QImage(stale.fileName()).size(), QSize(1440, 930));
}

void PreviewRendererTest::failsOnARegularFileWithoutWriting() {
    QTemporaryDir scratch;
    const QString file = scratch.filePath("plain");
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // An existing regular file cannot serve as the directory: render throws, and the scratch
    // directory still holds only "plain".
    QVERIFY_THROWS_EXCEPTION(FileSystemError, CorvexaPreviewRenderer::render(file));
    QCOMPARE(QDir(scratch.path()).entryList(QDir::Files), QStringList({"plain"}));
}

void PreviewRendererTest::failsWithTheShotThatCouldNotBeSaved() {
    QTemporaryDir target;
    // A folder where a shot should go: that shot cannot be saved, the ones before it are.
    QVERIFY(QDir(target.path()).mkdir("Settings.png"));
    QString error;
    try {
        CorvexaPreviewRenderer::render(target.path());
    } catch (const FileSystemError& failure) {
        // description() carries the message shown to the user, compared below word for word.
        error = failure.description();
    }
    QCOMPARE(error, QStringLiteral("The file \u201cSettings.png\u201d could not be saved."));
    QCOMPARE(QImage(QDir(target.path()).filePath("Overview.png")).size(), QSize(1440, 930));
    // The failure ends the run: the shots after it used to be written all the same.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList({"Overview.png"}));
}

QTEST_MAIN(PreviewRendererTest)
#include "tst_preview_renderer.moc"
