/*
 * Tests for the search field, which edits the search text held by a store. Each test builds a
 * demo-mode StoreHarness and puts one or more fields in an active window through showFields. It
 * then types or clicks with QTest and checks the store's search, the count of searchChanged
 * signals, the clear button's visibility and the cursor. The store holds the single search text,
 * so every field reads it and writes to it.
 */
#include "StoreHarness.h"
#include "design/PlainButton.h"
#include "pages/library/SearchField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
// A window holding the given fields, shown and active so that they can take the focus.
std::unique_ptr<QWidget> showFields(std::initializer_list<SearchField*> fields) {
    // The layout reparents each field into the window, so the returned unique_ptr keeps all fields
    // alive for the test and deletes them together when it goes out of scope.
    auto window = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(window.get());
    for (auto* field : fields) {
        // Every field starts at 265 pixels wide; sizeIsOwnHeightAndTheEmbeddersWidth later sets
        // another width to show that the embedder decides the width.
        field->setFixedWidth(265);
        row->addWidget(field);
    }
    window->show();
    window->activateWindow();
    // Key clicks and hasFocus checks need an active window. A timeout only warns, so the failure
    // shows up in the first focus or text assertion that follows.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the test window did not become active");
    return window;
}
} // namespace

class SearchFieldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKeySetsTheSearchAtOnce_data();
    void everyKeySetsTheSearchAtOnce();
    void searchSetElsewhereReachesTheFieldWithoutEcho();
    void clearButtonEmptiesOnlyTheSearch();
    void twoFieldsShowTheSameText();
    void sizeIsOwnHeightAndTheEmbeddersWidth();
};

void SearchFieldTest::everyKeySetsTheSearchAtOnce_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("name") << QStringLiteral("Magna");
    // A blank is a character like any other: it shows the clear button and is searched for.
    QTest::newRow("blank") << QStringLiteral(" ");
    QTest::newRow("blank inside") << QStringLiteral("qx 12");
}

// Each key must reach the store at once: after key i the search equals the first i+1 typed
// characters and searchChanged has fired i+1 times. For "qx 12", the third key gives "qx " and
// three signals. Backspacing then walks the same prefixes back down to empty.
void SearchFieldTest::everyKeySetsTheSearchAtOnce() {
    QFETCH(QString, typed);
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto* field = new SearchField(*harness.store);
    auto window = showFields({field});
    field->edit()->setFocus();
    QVERIFY(field->clearButton()->isHidden());
    QSignalSpy changes(harness.store.get(), &CorvexaStore::searchChanged);

    for (int i = 0; i < typed.size(); ++i) {
        // All data rows use plain ASCII, so toLatin1 keeps each character as typed.
        QTest::keyClick(field->edit(), typed.at(i).toLatin1());
        QCOMPARE(harness.store->search(), typed.left(i + 1));
        QCOMPARE(changes.size(), i + 1);
        QVERIFY(!field->clearButton()->isHidden());
    }
    QCOMPARE(field->edit()->cursorPosition(), typed.size());

    for (int i = typed.size() - 1; i >= 0; --i) {
        QTest::keyClick(field->edit(), Qt::Key_Backspace);
        QCOMPARE(harness.store->search(), typed.left(i));
    }
    // An empty search hides the clear button again, and the edit keeps the focus it had
    // throughout.
    QVERIFY(field->clearButton()->isHidden());
    QVERIFY(field->edit()->hasFocus());
}

// A search set on the store must appear in the field, and the count of 1 shows that the field's
// own text update does not write back a second change.
void SearchFieldTest::searchSetElsewhereReachesTheFieldWithoutEcho() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto* field = new SearchField(*harness.store);
    auto window = showFields({field});
    QSignalSpy changes(harness.store.get(), &CorvexaStore::searchChanged);

    harness.store->setSearch(QStringLiteral("glow"));
    QCOMPARE(field->edit()->text(), QStringLiteral("glow"));
    QVERIFY(!field->clearButton()->isHidden());
    QCOMPARE(changes.size(), 1);

    // Typing in the middle keeps the cursor where the user put it.
    field->edit()->setFocus();
    // Cursor at 2 in "glow" plus 'x' gives "glxow". The cursor must move to 3 rather than jump to
    // the end when the store's text comes back into the field.
    field->edit()->setCursorPosition(2);
    QTest::keyClick(field->edit(), 'x');
    QCOMPARE(harness.store->search(), QStringLiteral("glxow"));
    QCOMPARE(field->edit()->cursorPosition(), 3);
    QCOMPARE(changes.size(), 2);

    // Sign-out resets the search through the store; the field follows.
    harness.store->setSearch(QString());
    QCOMPARE(field->edit()->text(), QString());
    QVERIFY(field->clearButton()->isHidden());
}

void SearchFieldTest::clearButtonEmptiesOnlyTheSearch() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto* field = new SearchField(*harness.store);
    auto window = showFields({field});
    // The filter is set first so the test can show that clearing touches the search only and
    // leaves the filter as installed.
    harness.store->setFilter(XeloProductFilter::installed);
    field->edit()->setFocus();
    QTest::keyClicks(field->edit(), QStringLiteral("zz"));

    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    QCOMPARE(harness.store->search(), QString());
    QCOMPARE(field->edit()->text(), QString());
    QVERIFY(field->clearButton()->isHidden());
    QCOMPARE(harness.store->filter(), XeloProductFilter::installed);
    QVERIFY(field->edit()->hasFocus());

    // Reachable from the keyboard too.
    QTest::keyClicks(field->edit(), QStringLiteral("a"));
    // The clear button must accept Tab focus, and Space on the focused button must act like a
    // click.
    QVERIFY(field->clearButton()->focusPolicy() & Qt::TabFocus);
    field->clearButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field->clearButton(), Qt::Key_Space);
    QCOMPARE(harness.store->search(), QString());
}

// Two fields share one store. Typing "brl", moving the cursor to 2 and typing "amb" gives "br" +
// "amb" + "l" = "brambl", and the cursor ends at 5 in the field being typed in.
void SearchFieldTest::twoFieldsShowTheSameText() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto* library = new SearchField(*harness.store);
    auto* overview = new SearchField(*harness.store);
    auto window = showFields({library, overview});
    library->edit()->setFocus();

    QTest::keyClicks(library->edit(), QStringLiteral("brl"));
    library->edit()->setCursorPosition(2);
    QTest::keyClicks(library->edit(), QStringLiteral("amb"));
    QCOMPARE(harness.store->search(), QStringLiteral("brambl"));
    QCOMPARE(overview->edit()->text(), QStringLiteral("brambl"));
    QCOMPARE(library->edit()->cursorPosition(), 5);
    QVERIFY(!overview->clearButton()->isHidden());

    overview->edit()->setFocus();
    // The other field's cursor sits after its last character, so Backspace there removes the final
    // "l", and the first field shows "bramb".
    QTest::keyClick(overview->edit(), Qt::Key_Backspace);
    QCOMPARE(library->edit()->text(), QStringLiteral("bramb"));
}

void SearchFieldTest::sizeIsOwnHeightAndTheEmbeddersWidth() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto* narrow = new SearchField(*harness.store);
    auto window = showFields({narrow});
    // The width is set after the window is shown, and adjustSize relays it out. The expected 38
    // comes from the field's own height, while 220 is the width the embedder chose.
    narrow->setFixedWidth(220);
    window->adjustSize();
    QCOMPARE(narrow->size(), QSize(220, 38));
    QCOMPARE(narrow->edit()->placeholderText(), QStringLiteral("Search products"));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(SearchFieldTest)
#include "tst_search_field.moc"
