#include "CorvexaApp.h"
#include "store/CorvexaStore.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

class StudioMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { qunsetenv("CORVEXA_DEMO"); }
    void listsPagesThenSignOut();
    void signedOutDisablesEveryCommand();
    void commandsNavigateAndSignOut();
};

namespace {
QStringList enabledCommands(const QMenu& menu) {
    QStringList enabled;
    for (const auto* action : menu.actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    return enabled;
}

QAction* command(const QMenu& menu, const QString& name) {
    return menu.findChild<QAction*>(name);
}
} // namespace

void StudioMenuTest::listsPagesThenSignOut() {
    qputenv("CORVEXA_DEMO", "1");
    CorvexaApp app;
    QStringList texts;
    for (const auto* action : app.studioMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    QCOMPARE(texts, QStringList({"Overview", "My products", "Updates", "News", "Settings", "|",
                                 "Sign out"}));
    for (const auto* action : app.studioMenu()->actions())
        QVERIFY(action->shortcut().isEmpty());
}

void StudioMenuTest::signedOutDisablesEveryCommand() {
    // Without the demo backend the store starts signed out.
    CorvexaApp app;
    QVERIFY(!app.store().isSignedIn());
    QVERIFY(enabledCommands(*app.studioMenu()).isEmpty());
}

void StudioMenuTest::commandsNavigateAndSignOut() {
    qputenv("CORVEXA_DEMO", "1");
    CorvexaApp app;
    QCOMPARE(enabledCommands(*app.studioMenu()).size(), 6);
    command(*app.studioMenu(), "updates")->trigger();
    QCOMPARE(app.store().page(), CorvexaPage::updates);
    command(*app.studioMenu(), "signOut")->trigger();
    QTRY_VERIFY(!app.store().isSignedIn());
    QVERIFY(enabledCommands(*app.studioMenu()).isEmpty());
}

QTEST_MAIN(StudioMenuTest)
#include "tst_studio_menu.moc"
