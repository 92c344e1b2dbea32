/*
 * Table-driven check of previewDirectory: each row gives an argument list and the directory it
 * should pick. The rows show that the flag only matches as an exact, case-sensitive whole
 * argument, and that the first match wins. The argument right after it is taken as it stands, even
 * when it is the flag again. A flag with nothing after it gives no directory, and argument zero is
 * searched like any other.
 */
#include "CommandLine.h"

#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesPreviewDirectory_data();
    void choosesPreviewDirectory();
};

void CommandLineTest::choosesPreviewDirectory_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("directory");
    const QString app = QStringLiteral("/usr/bin/CorvexaDesktop");
    QTest::newRow("no flag") << QStringList{app} << QString();
    QTest::newRow("flag last") << QStringList{app, "--render-previews"} << QString();
    QTest::newRow("flag with directory") << QStringList{app, "--render-previews", "out"} << "out";
    QTest::newRow("flag twice") << QStringList{app, "--render-previews", "first",
                                               "--render-previews", "second"}
                                << "first";
    QTest::newRow("flag followed by flag")
        << QStringList{app, "--render-previews", "--render-previews"} << "--render-previews";
    QTest::newRow("demo before") << QStringList{app, "--demo", "--render-previews", "shots"}
                                 << "shots";
    QTest::newRow("joined with equals") << QStringList{app, "--render-previews=shots"} << QString();
    QTest::newRow("other case") << QStringList{app, "--Render-Previews", "shots"} << QString();
    QTest::newRow("flag as argument zero") << QStringList{"--render-previews", "zero"} << "zero";
}

void CommandLineTest::choosesPreviewDirectory() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, directory);
    const auto chosen = previewDirectory(arguments);
    // An empty expected directory stands for no result at all, so these rows cannot expect a
    // present but empty directory.
    QCOMPARE(chosen.has_value(), !directory.isEmpty());
    if (chosen)
        QCOMPARE(*chosen, directory);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
