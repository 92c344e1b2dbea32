/*
 * Tests the library's detail sheet through a whole root view. Each test loads products (and
 * sometimes stories) into a harness store with loadLibrary, shows a CorvexaRootView over it, and
 * sets a sheet on the store. It then reads back the sheet the root's sheet host holds. shownTexts
 * flattens the visible content into strings, so a whole layout is compared in one list. control
 * finds a button or link by its accessible name, so clicks go through the real widgets. After each
 * click the test checks the store's page, selected product and sheet, since the sheet acts only
 * through the store.
 */
#include "LibraryFixture.h"
#include "design/PlainButton.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "design/VeskTextBlock.h"
#include "pages/library/VeskDetailSheet.h"
#include "shell/CorvexaRootView.h"
#include "shell/SheetHost.h"

#include <QLabel>
#include <QTest>

namespace {
// What the content column shows, in order: texts, and button and link titles.
QStringList shownTexts(const VeskDetailSheet& sheet) {
    // Texts come out in findChildren order: a parent before its own children, and siblings in
    // child order. The expected lists therefore follow the order widgets were added to the column,
    // not where they sit on screen.
    QStringList texts;
    for (QWidget* widget : sheet.contentColumn()->findChildren<QWidget*>()) {
        // Visibility is judged against the sheet rather than the screen, so rows the sheet hides
        // for the current content are dropped even while the sheet itself is shown.
        if (!widget->isVisibleTo(&sheet))
            continue;
        // Buttons and links add their accessible name as their title. Containers and any other
        // widget add nothing, so only readable content lands in the list.
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* block = qobject_cast<VeskTextBlock*>(widget))
            texts << block->text();
        else if (qobject_cast<VeskButton*>(widget) || qobject_cast<VeskLink*>(widget))
            texts << widget->accessibleName();
    }
    return texts;
}

template <typename Control>
Control* control(const VeskDetailSheet& sheet, const QString& title) {
    // Returns the first control in the content column whose accessible name matches, or nullptr
    // when none does. Tests rely on each title being unique within the column.
    for (auto* candidate : sheet.contentColumn()->findChildren<Control*>())
        if (candidate->accessibleName() == title)
            return candidate;
    return nullptr;
}

// The window is really shown and activated, unlike an offscreen one, because the keyboard test
// needs application focus. A window that never activates only produces a warning, so the other
// checks still run.
std::unique_ptr<CorvexaRootView> showRoot(CorvexaStore& store) {
    auto root = std::make_unique<CorvexaRootView>(store);
    root->resize(1440, 930);
    root->show();
    root->activateWindow();
    if (!QTest::qWaitForWindowActive(root.get()))
        qWarning("the test window did not become active");
    return root;
}

// The sheet is fetched again after each setSheet rather than kept, so no test assumes which sheet
// object the host uses for new content, except where a test compares the pointers on purpose.
VeskDetailSheet* openSheet(CorvexaRootView& root) {
    return root.sheetHost()->sheet();
}

// Category and subtitle are fixed or built from the title, so the expected lists in the story test
// can be written straight from the arguments.
XeloNewsArticle story(const QString& id, const QString& title, QStringList body) {
    XeloNewsArticle article;
    article.id = id;
    article.category = QStringLiteral("STUDIO");
    article.title = title;
    article.subtitle = QStringLiteral("Subtitle of ") + title;
    article.body = std::move(body);
    return article;
}
} // namespace

class DetailSheetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void productContentAndItsActions();
    void releaseNotesReplaceTheContentAndCloseClosesAll();
    void vanishedProductLeavesAnEmptySheetThatStillCloses();
    void storyContentShowsTheFirstStoryWithItsId();
    void accountContentFollowsTheStoreAndSignsOutAtOnce();
    void keyboardStaysInTheSheetAndEscapeClosesIt();
};

void DetailSheetTest::productContentAndItsActions() {
    // The store starts signed out; loadLibrary signs it in with the given products.
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    // A configured website gives "Open website account" an address to open.
    harness.service->configuredWebsite = QUrl(QStringLiteral("https://example.com/"));
    CorvexaProduct tape = libraryProduct("tape", "1.9", "1.10");
    // Markup in the name must show as literal text, which the richLabels check below confirms.
    tape.name = QStringLiteral("<b>Tape</b>");
    tape.downloadMegabytes = 248;
    loadLibrary(harness, {tape, libraryProduct("kit", "1.0", "1.0", false)});
    auto& store = *harness.store;
    auto root = showRoot(store);

    store.setSheet(CorvexaSheet::product("tape"));
    auto* sheet = openSheet(*root);
    // The sheet keeps a fixed size of 590 by 670 inside the 1440 by 930 root.
    QCOMPARE(sheet->size(), QSize(590, 670));
    // The content lies on the sheet's dark backdrop, not on the scroll area's light fill.
    QVERIFY(!sheet->contentColumn()->autoFillBackground());
    QCOMPARE(shownTexts(*sheet),
             (QStringList{"YOUR PRODUCT", "<b>Tape</b>", "Description of tape", "Installed", "v1.9",
                          "Latest version", "v1.10", "Download", "248 MB · macOS", "Update product",
                          "Release notes"}));
    QVERIFY(richLabels(*sheet).isEmpty());
    // "Update product" closes the sheet, moves to the updates page and selects the product.
    QTest::mouseClick(control<VeskButton>(*sheet, "Update product"), Qt::LeftButton);
    QVERIFY(!store.sheet());
    QCOMPARE(store.page(), CorvexaPage::updates);
    QCOMPARE(store.selectedProductID(), QStringLiteral("tape"));

    // An unpublished installer sends to the website and leaves the sheet open.
    store.setSheet(CorvexaSheet::product("kit"));
    sheet = openSheet(*root);
    QVERIFY(shownTexts(*sheet).contains("v1.0"));
    QTest::mouseClick(control<VeskButton>(*sheet, "Open website account"), Qt::LeftButton);
    // Opening the website runs as a task, so pending tasks are run and the count is then polled.
    runPendingTasks();
    QTRY_COMPARE(harness.workspace->opened.size(), 1);
    QCOMPARE(store.sheet()->id(), QStringLiteral("product-kit"));
}

// Clicking "Release notes" swaps the product content for the notes in the same host, giving sheet
// id "release-tape". Closing then clears the store's sheet and hides the host.
void DetailSheetTest::releaseNotesReplaceTheContentAndCloseClosesAll() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    CorvexaProduct tape = libraryProduct("tape", "1.4", "1.4");
    tape.name = QStringLiteral("Magnatrel");
    tape.releaseNotes = {{"Warmer", "More <i>glow</i>."}, {"Faster", "Quicker loading."}};
    loadLibrary(harness, {tape, libraryProduct("bare", "1.0", "1.0")});
    auto& store = *harness.store;
    auto root = showRoot(store);

    store.setSheet(CorvexaSheet::product("tape"));
    QTest::mouseClick(control<VeskLink>(*openSheet(*root), "Release notes"), Qt::LeftButton);
    QCOMPARE(store.sheet()->id(), QStringLiteral("release-tape"));
    auto* sheet = openSheet(*root);
    QCOMPARE(shownTexts(*sheet),
             (QStringList{"RELEASE NOTES", "Magnatrel 1.4",
                          "The latest improvements, ready for your studio.", "Warmer",
                          "More <i>glow</i>.", "Faster", "Quicker loading.", "View update"}));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QVERIFY(!store.sheet());
    QVERIFY(!root->sheetHost()->isVisible());

    // Without notes the button follows the divider; it prepares even an up-to-date product.
    store.setSheet(CorvexaSheet::releaseNotes("bare"));
    sheet = openSheet(*root);
    // mid(3) skips the heading, the product title with its version, and the fixed line. With no
    // notes, "View update" is all that follows.
    QCOMPARE(shownTexts(*sheet).mid(3), QStringList{"View update"});
    QTest::mouseClick(control<VeskButton>(*sheet, "View update"), Qt::LeftButton);
    QVERIFY(!store.sheet());
    QCOMPARE(store.selectedProductID(), QStringLiteral("bare"));
}

void DetailSheetTest::vanishedProductLeavesAnEmptySheetThatStillCloses() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    CorvexaProduct tape = libraryProduct("tape", "1.0", "1.1");
    loadLibrary(harness, {tape});
    auto& store = *harness.store;
    auto root = showRoot(store);
    store.setSheet(CorvexaSheet::releaseNotes("tape"));
    auto* sheet = openSheet(*root);
    // The notes start empty, so "Later" is absent before the refresh.
    QVERIFY(!shownTexts(*sheet).contains("Later"));

    // A refresh brings a new note: the open content follows it.
    tape.releaseNotes = {{"Later", "A note that arrived."}};
    // A second loadLibrary is a refresh. The open sheet stays the same object and rebuilds its
    // content from the new product.
    loadLibrary(harness, {tape});
    QCOMPARE(openSheet(*root), sheet);
    QVERIFY(shownTexts(*sheet).contains("Later"));

    // A refresh without the product: the sheet stays, empty, and closes as ever.
    loadLibrary(harness, {libraryProduct("other", "1.0", "1.0")});
    QCOMPARE(openSheet(*root), sheet);
    QVERIFY(shownTexts(*sheet).isEmpty());
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QVERIFY(!store.sheet());

    // An id that never existed also gives empty content rather than an error.
    store.setSheet(CorvexaSheet::product("missing"));
    QVERIFY(shownTexts(*openSheet(*root)).isEmpty());
}

void DetailSheetTest::storyContentShowsTheFirstStoryWithItsId() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    // Two stories share the id "s"; the sheet shows the first one, "First". Story "e" has no body,
    // so only its heading lines and the button remain.
    loadLibrary(harness, {libraryProduct("a", "1.0", "1.0")},
                QList<XeloNewsArticle>{story("s", "First", {"One.", "Two <b>bold</b>."}),
                                       story("s", "Second", {"Other."}), story("e", "Empty", {})});
    auto& store = *harness.store;
    auto root = showRoot(store);
    QCOMPARE(store.page(), CorvexaPage::overview);

    store.setSheet(CorvexaSheet::article("s"));
    auto* sheet = openSheet(*root);
    QCOMPARE(shownTexts(*sheet), (QStringList{"STUDIO", "First", "Subtitle of First", "One.",
                                              "Two <b>bold</b>.", "Explore my products"}));
    QVERIFY(richLabels(*sheet).isEmpty());

    store.setSheet(CorvexaSheet::article("e"));
    QCOMPARE(shownTexts(*openSheet(*root)),
             (QStringList{"STUDIO", "Empty", "Subtitle of Empty", "Explore my products"}));
    // "Explore my products" closes the sheet and switches to the products page.
    QTest::mouseClick(control<VeskButton>(*openSheet(*root), "Explore my products"),
                      Qt::LeftButton);
    QVERIFY(!store.sheet());
    QCOMPARE(store.page(), CorvexaPage::products);

    // An unknown story id leaves the content empty.
    store.setSheet(CorvexaSheet::article("nope"));
    QVERIFY(shownTexts(*openSheet(*root)).isEmpty());
}

void DetailSheetTest::accountContentFollowsTheStoreAndSignsOutAtOnce() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    harness.service->configuredWebsite = QUrl(QStringLiteral("https://example.com/"));
    loadLibrary(harness, {libraryProduct("a", "1.0", "1.0"), libraryProduct("b", "1.0", "1.0")});
    auto& store = *harness.store;
    auto root = showRoot(store);

    store.setSheet(CorvexaSheet::account());
    auto* sheet = openSheet(*root);
    // "Products owned" counts the loaded products, 2 here. The refresh below to one product turns
    // it into "1" in the same open sheet.
    QCOMPARE(shownTexts(*sheet),
             (QStringList{"Mira Holt", "mira@example.com", "Account connected", "Products owned",
                          "2", "Website account & billing", "Sign out"}));
    loadLibrary(harness, {libraryProduct("a", "1.0", "1.0")});
    QVERIFY(shownTexts(*sheet).contains("1"));

    // The website button opens externally and leaves the account sheet open.
    QTest::mouseClick(control<VeskButton>(*sheet, "Website account & billing"), Qt::LeftButton);
    runPendingTasks();
    QTRY_COMPARE(harness.workspace->opened.size(), 1);
    QVERIFY(store.sheet());

    // Sign-out closes the sheet and hides the host at once. The store stays signed in until the
    // service's sign-out call succeeds, and only then does the root show its welcome view.
    QTest::mouseClick(control<VeskButton>(*openSheet(*root), "Sign out"), Qt::LeftButton);
    QVERIFY(!store.sheet());
    QVERIFY(!root->sheetHost()->isVisible());
    QTRY_COMPARE(harness.service->signOutCalls.size(), 1);
    QVERIFY(store.isSignedIn());
    harness.service->signOutCalls.last()->succeed();
    QTRY_VERIFY(root->showsWelcome());
}

void DetailSheetTest::keyboardStaysInTheSheetAndEscapeClosesIt() {
    // Demo mode supplies its own signed-in products, including "magnatrel".
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    auto& store = *harness.store;
    store.setPage(CorvexaPage::products);
    auto root = showRoot(store);
    store.setSheet(CorvexaSheet::product("magnatrel"));
    auto* sheet = openSheet(*root);
    // The sheet exposes exactly three focusable controls, with the close button first.
    const QList<QWidget*> controls = sheet->focusableControls();
    QCOMPARE(controls.size(), 3);
    QCOMPARE(controls.first(), sheet->closeButton());
    QCOMPARE(sheet->closeButton()->accessibleName(), QStringLiteral("Close"));

    // From the first control, Tab goes round the sheet's three controls and back, never to the
    // page behind it.
    QCOMPARE(QApplication::focusWidget(), controls.at(0));
    // Three Tabs go once around the three controls, and after each one focus is still inside the
    // sheet. Focus ends on the close button again.
    for (qsizetype step = 0; step < controls.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
    }
    QCOMPARE(QApplication::focusWidget(), controls.at(0));
    // One more Tab reaches the second control, "Update product", showing the order repeats.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Update product"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!store.sheet());
}

// QTEST_MAIN creates the application object the widgets need. The moc include supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(DetailSheetTest)
#include "tst_detail_sheet.moc"
