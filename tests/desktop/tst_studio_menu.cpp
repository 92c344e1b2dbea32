/*
 * Exercises the Studio menu of CorvexaApp: its entries and their order, and that they are enabled
 * only while the store is signed in. Triggering them must change the store's page or sign out, and
 * the F10 and Alt+S keys that open the menu must stay dormant while a sheet holds the keyboard.
 * Tests that set CORVEXA_DEMO rely on cleanup unsetting it, so the next CorvexaApp starts signed
 * out. Test mode in QStandardPaths keeps the app's files apart from the user's own.
 */
#include "CorvexaApp.h"
#include "TaskProbe.h"
#include "shell/BrowserSignInSheet.h"
#include "shell/CorvexaRootView.h"
#include "shell/SheetHost.h"
#include "store/CorvexaStore.h"
#include "website/SignInCallbackChannel.h"
#include "website/XeloSystemBrowserAuthenticator.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class StudioMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { qunsetenv("CORVEXA_DEMO"); }
    void listsPagesThenSignOut();
    void signedOutDisablesEveryCommand();
    void commandsNavigateAndSignOut();
    void sheetPutsTheMenuShortcutsToSleep_data();
    void sheetPutsTheMenuShortcutsToSleep();
};

namespace {
// Texts of the enabled actions, skipping separators, so an empty list means every command is
// greyed out.
QStringList enabledCommands(const QMenu& menu) {
    QStringList enabled;
    for (const auto* action : menu.actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    return enabled;
}

// Looks actions up by object name, such as "updates" or "signOut", not by their visible text.
QAction* command(const QMenu& menu, const QString& name) {
    return menu.findChild<QAction*>(name);
}
enum class Sheet { detail, browserSignIn };
} // namespace

Q_DECLARE_METATYPE(Sheet)

void StudioMenuTest::listsPagesThenSignOut() {
    qputenv("CORVEXA_DEMO", "1");
    CorvexaApp app;
    QStringList texts;
    for (const auto* action : app.studioMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    QCOMPARE(texts, QStringList({"Overview", "My products", "Updates", "News", "Settings", "|",
                                 "Sign out"}));
    // No entry carries a shortcut of its own, so the keys that open the menu in the sheet test are
    // not action shortcuts.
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
    // Five pages plus Sign out, all enabled once the demo backend has signed in.
    QCOMPARE(enabledCommands(*app.studioMenu()).size(), 6);
    command(*app.studioMenu(), "updates")->trigger();
    QCOMPARE(app.store().page(), CorvexaPage::updates);
    command(*app.studioMenu(), "signOut")->trigger();
    QTRY_VERIFY(!app.store().isSignedIn());
    QVERIFY(enabledCommands(*app.studioMenu()).isEmpty());
}

void StudioMenuTest::sheetPutsTheMenuShortcutsToSleep_data() {
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QKeyCombination>("keys");
    // Every pairing of the two sheets with the two keys becomes its own row, four in all.
    for (const auto& [sheet, name] : {std::pair{Sheet::detail, "detail sheet"},
                                      std::pair{Sheet::browserSignIn, "browser sign-in"}}) {
        QTest::addRow("%s, F10", name) << sheet << QKeyCombination(Qt::Key_F10);
        QTest::addRow("%s, Alt+S", name) << sheet << QKeyCombination(Qt::ALT, Qt::Key_S);
    }
}

// The Studio menu opened behind the browser sign-in sheet while the sheet held the keyboard.
void StudioMenuTest::sheetPutsTheMenuShortcutsToSleep() {
    QFETCH(Sheet, sheet);
    QFETCH(QKeyCombination, keys);
    qputenv("CORVEXA_DEMO", "1");
    CorvexaApp app;
    auto* root = app.window()->findChild<CorvexaRootView*>();
    QTemporaryDir runtime;
    // The callback channel listens in the temporary directory, and the two callables given to the
    // authenticator both return true.
    XeloSystemBrowserAuthenticator authenticator(
        std::make_shared<SignInCallbackChannel>(runtime.filePath(QStringLiteral("signin"))),
        [](const QUrl&) { return true; }, [] { return true; });
    root->followBrowserSignIn(authenticator);
    app.show();
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    int menuShown = 0;
    // Counts each opening and closes the menu on the next pass of the event loop, so it does not
    // stay open and swallow later keys.
    QObject::connect(app.studioMenu(), &QMenu::aboutToShow, app.studioMenu(), [&] {
        ++menuShown;
        QTimer::singleShot(0, app.studioMenu(), &QMenu::close);
    });
    const auto press = [&](QKeyCombination combination) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : app.window(), combination.key(),
                        combination.keyboardModifiers());
        QCoreApplication::processEvents();
    };

    std::optional<TaskProbe<QString>> signIn;
    QWidget* shownSheet = nullptr;
    if (sheet == Sheet::detail) {
        app.store().setSheet(CorvexaSheet::account());
        shownSheet = root->sheetHost();
    } else {
        // authenticate runs inside the TaskProbe and waits for the browser, showing the browser
        // sign-in sheet meanwhile; the optional lets only this branch create the probe.
        signIn.emplace([&] {
            return authenticator.authenticate(QUrl(QStringLiteral("https://site.example/login")),
                                              {});
        });
        shownSheet = root->browserSignInSheet();
    }
    QVERIFY(shownSheet->isVisible());
    // The sheet or something inside it must hold focus, otherwise the key press would not test a
    // sheet that owns the keyboard.
    QVERIFY(shownSheet->isAncestorOf(QApplication::focusWidget()) ||
            shownSheet == QApplication::focusWidget());

    press(keys);
    QCOMPARE(menuShown, 0);
    QVERIFY(shownSheet->isVisible());

    // The sheet's own key still works, and with the sheet gone the shortcut wakes up.
    press(QKeyCombination(Qt::Key_Escape));
    QTRY_VERIFY(!shownSheet->isVisible());
    QVERIFY(!app.store().sheet());
    // Escape on the browser sheet must also end the wait for the browser, not only hide the sheet.
    QVERIFY(!authenticator.isWaitingForBrowser());
    press(keys);
    QTRY_COMPARE(menuShown, 1);
}

QTEST_MAIN(StudioMenuTest)
#include "tst_studio_menu.moc"
