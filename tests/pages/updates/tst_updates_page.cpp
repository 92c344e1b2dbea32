/*
 * Widget tests for the updates page. Each slot builds a signed-in store from fake products with
 * signedInStore, then shows an UpdatesPage, either alone in a window through ShownPage or inside
 * CorvexaRootView. It then clicks the installation card's visible actions or drives the store, and
 * checks texts, geometry, accessibility and repaints. Fake download and prepare calls recorded on
 * the harness service are finished by hand with progress, succeed or fail, and runPendingTasks
 * lets the store's queued work land before each check. driveTo replays the same steps in user
 * order, so layout tests can start from any phase.
 */
#include "StudioPagesFixture.h"
#include "UpdatesFixture.h"
#include "design/PlainButton.h"
#include "design/ShrinkingLabel.h"
#include "design/SpectrumSwitch.h"
#include "design/SpectrumToggle.h"
#include "design/StatusDot.h"
#include "design/VeskButton.h"
#include "design/VeskEmptyState.h"
#include "design/VeskLink.h"
#include "design/VeskTheme.h"
#include "pages/updates/FormatSelector.h"
#include "pages/updates/InstallationCard.h"
#include "pages/updates/InstallationStepper.h"
#include "pages/updates/QueueRow.h"
#include "pages/updates/UpdatesPage.h"
#include "pages/updates/UpdatesPieces.h"
#include "pages/updates/UpdatesSideCards.h"
#include "shell/CorvexaRootView.h"
#include "store/CorvexaStore.h"
#include "website/XeloWebsiteError.h"

#include <QAccessible>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using Mode = CorvexaIntegrationMode;
using Phase = XeloInstallPhase;

namespace {

// Destination handed to each faked download and prepare success below.
const QUrl kInstaller = QUrl::fromLocalFile(QStringLiteral("/tmp/tape-1.1.pkg"));

// "tape" (selected) and two more products wait for an update; "done" is current.
QList<CorvexaProduct> accountProducts() {
    // Order matters: the first product is the card's selection and queue checks expect q0 before
    // q1; "done" has equal installed and latest versions, and the road test shows it stays out of
    // the queue.
    return {fakeProduct(QStringLiteral("tape"), QStringLiteral("1.0"), QStringLiteral("1.1")),
            fakeProduct(QStringLiteral("done"), QStringLiteral("2.0"), QStringLiteral("2.0")),
            fakeProduct(QStringLiteral("q0"), QStringLiteral("1.0"), QStringLiteral("1.2")),
            fakeProduct(QStringLiteral("q1"), QStringLiteral("0.9"), QStringLiteral("1.0"))};
}

// The page in a shown window, laid out as in the shell.
struct ShownPage {
    // SetNoConstraint keeps the layout from fixing the window's size, so resize alone sets it. The
    // trailing stretch leaves the page at the top, sized by its own hint rather than by the
    // window.
    explicit ShownPage(CorvexaStore& store, QSize size = {1180, 1300})
        : page(new UpdatesPage(store)) {
        auto* column = new QVBoxLayout(&window);
        column->setSizeConstraint(QLayout::SetNoConstraint);
        column->addWidget(page);
        column->addStretch(1);
        window.resize(size);
        window.show();
        // Fatal rather than a failed check, because no check that follows means anything without
        // an exposed window.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the page's window did not show");
    }

    // Dereferences without a check, so it is only valid while the account has products; in the
    // empty state installationCard() returns null.
    [[nodiscard]] InstallationCard& card() const { return *page->installationCard(); }
    [[nodiscard]] QStringList buttonTitles() const {
        QStringList titles;
        for (const auto* button : card().visibleActions())
            titles << button->title();
        return titles;
    }
    // Clicks the first visible action whose title matches exactly, then drains pending tasks so
    // the store's reaction has landed before the caller checks. An unknown title records a test
    // failure.
    void press(const QString& title) const {
        for (auto* button : card().visibleActions()) {
            if (button->title() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                runPendingTasks();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button \u201c%1\u201d").arg(title)));
    }
    // Names in the order the page's queue rows are laid out.
    [[nodiscard]] QStringList queueNames() const {
        QStringList names;
        for (const auto* row : page->queueRows())
            names << row->product().name;
        return names;
    }

    QWidget window;
    UpdatesPage* page;
};

// Every paint a widget of `window` receives, in the window's coordinates.
class PaintRecorder : public QObject {
public:
    // Only widgets that exist at construction are filtered; later widgets go unrecorded, which is
    // why the progress test also compares child lists.
    explicit PaintRecorder(QWidget& window)
        : m_window(window) {
        for (auto* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }

    // Union of all paint regions, in window coordinates.
    QRegion painted;
    // Each object that received at least one paint event.
    QSet<QObject*> painters;

protected:
    // Returns false so every paint still reaches its widget. The region is shifted by the widget's
    // offset in the window so that regions from nested widgets can be compared with regionOf.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            painted += static_cast<QPaintEvent*>(event)->region().translated(
                widget->mapTo(&m_window, QPoint()));
            painters.insert(watched);
        }
        return false;
    }

private:
    QWidget& m_window;
};

// Whole rectangle of a widget in window coordinates: the area a paint of that widget may cover.
QRegion regionOf(QWidget* widget, QWidget& window) {
    return QRegion(QRect(widget->mapTo(&window, QPoint()), widget->size()));
}

// Every phase the card shows, the paused download among them.
enum class RoadPhase {
    idle,
    downloading,
    paused,
    verifying,
    ready,
    installing,
    handedOff,
    complete,
    failed
};

// Takes the store's selected product along the road to `phase`, as a user and the website would.
void driveTo(StoreHarness& harness, RoadPhase phase) {
    auto& store = *harness.store;
    if (phase == RoadPhase::idle)
        return;
    store.startDownload();
    runPendingTasks();
    auto download = harness.service->downloadCalls.last();
    // The failure comes before any progress, straight from a started download.
    if (phase == RoadPhase::failed) {
        download->fail(XeloWebsiteError(XeloWebsiteError::Case::integrity));
        runPendingTasks();
        return;
    }
    if (phase == RoadPhase::downloading || phase == RoadPhase::paused) {
        // Half progress gives the bar and labels a partial state; pause is toggled only after
        // progress was reported.
        download->progress(0.5);
        if (phase == RoadPhase::paused)
            store.togglePause();
        runPendingTasks();
        return;
    }
    download->progress(1.0);
    if (phase == RoadPhase::verifying)
        return;
    download->succeed(XeloInstallerDestination::localFile(kInstaller));
    runPendingTasks();
    if (phase == RoadPhase::ready)
        return;
    store.launchInstaller();
    runPendingTasks();
    if (phase == RoadPhase::installing)
        return;
    harness.service->prepareCalls.last()->succeed(XeloInstallerDestination::localFile(kInstaller));
    runPendingTasks();
    if (phase == RoadPhase::handedOff)
        return;
    // Copies the products, marks the selected one installed at its latest version and serves that
    // as the next snapshot, so the check finds the new version and completes.
    auto installed = store.products();
    for (auto& product : installed)
        if (product.id == store.selectedProductID())
            product.installedVersion = product.latestVersion;
    harness.service->immediateSnapshot = fakeSnapshot(installed);
    store.checkInstallation();
    runPendingTasks();
}

// Lets every layout the last store change asked for run, nested ones included.
void settleLayouts() {
    // Several passes let layout requests posted by other layouts run too; one processEvents can
    // leave nested ones pending.
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

// Like regionOf but relative to any ancestor, used against the scroll viewport and the root view.
QRect rectIn(const QWidget* widget, const QWidget* ancestor) {
    return {widget->mapTo(ancestor, QPoint()), widget->size()};
}

} // namespace

// QTest data columns of these types need them registered as metatypes.
Q_DECLARE_METATYPE(RoadPhase)
Q_DECLARE_METATYPE(XeloInstallPhase::Case)

class UpdatesPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void downloadLabelTruncates_data();
    void downloadLabelTruncates();
    void accountWithoutProductsShowsOnlyTheEmptyState();
    void websiteRoadFromDownloadToTheNextUpdate();
    void cancelInstallLaterAndAFailureThatRetries();
    void queueRowsOpenTheirUpdateUnlessTheCardIsBusy();
    void releaseNotesListTheNotesAndOpenTheSheet();
    void notifySwitchWritesAtOnceAndFollowsTheStore();
    void rightColumnKeepsItsWidthAndTheCardTakesTheRest();
    void pageFitsTheWindowWhateverTheNamesAndButtons_data();
    void pageFitsTheWindowWhateverTheNamesAndButtons();
    void everyControlIsNamedAndTakesTabFocus();
    void progressRepaintsOnlyTheBarAndItsLinesAndBuildsNothing();
};

// The expected MB is megabytes × progress truncated toward zero, and progress 1.0 switches to the
// "downloaded" wording. For example, 248 × 0.999 = 247.752 reads 247, not 248.
void UpdatesPageTest::downloadLabelTruncates_data() {
    QTest::addColumn<qint64>("megabytes");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("label");
    QTest::newRow("nothing yet") << qint64(248) << 0.0 << "Tape \u00b7 0 MB of 248 MB";
    QTest::newRow("half") << qint64(248) << 0.5 << "Tape \u00b7 124 MB of 248 MB";
    QTest::newRow("truncated, not rounded")
        << qint64(248) << 0.999 << "Tape \u00b7 247 MB of 248 MB";
    QTest::newRow("done") << qint64(248) << 1.0 << "Tape \u00b7 248 MB downloaded";
    // 100 × 0.29 is 28.999…96 in binary floating point; the line read 28 MB.
    QTest::newRow("just under a whole megabyte")
        << qint64(100) << 0.29 << "Tape \u00b7 29 MB of 100 MB";
}

void UpdatesPageTest::downloadLabelTruncates() {
    QFETCH(qint64, megabytes);
    QFETCH(double, progress);
    QFETCH(QString, label);
    // No installed version; the name is set so the expected text can spell it exactly.
    auto product = fakeProduct(QStringLiteral("tape"), std::nullopt, QStringLiteral("1.0"));
    product.name = QStringLiteral("Tape");
    product.downloadMegabytes = megabytes;
    QCOMPARE(downloadLabel(product, progress), label);
}

void UpdatesPageTest::accountWithoutProductsShowsOnlyTheEmptyState() {
    // Signed in with an empty product list.
    auto harness = signedInStore(Mode::website, {});
    ShownPage shown(*harness->store);
    QVERIFY(shown.page->showsEmptyState());
    QVERIFY(shown.page->emptyState()->height() >= 400);
    // In the empty state the card, download line and switch are not built at all, not merely
    // hidden.
    QVERIFY(!shown.page->installationCard());
    QVERIFY(!shown.page->downloadLine());
    QVERIFY(!shown.page->notifySwitch());

    // Products arriving later bring the columns; losing them brings the empty state back.
    harness->service->immediateSnapshot = fakeSnapshot(accountProducts());
    // Loading a snapshot with products swaps the empty state for the columns in place, with no new
    // page.
    TaskProbe<void> load([&] { return harness->store->load(); });
    QVERIFY(!shown.page->showsEmptyState());
    QVERIFY(shown.page->installationCard()->isVisible());
    harness->service->immediateSnapshot = fakeSnapshot({});
    TaskProbe<void> empty([&] { return harness->store->load(); });
    QVERIFY(shown.page->showsEmptyState());
    // Once products vanish the card still exists but is hidden, unlike the first empty state,
    // where it was null.
    QVERIFY(!shown.page->installationCard()->isVisible());
}

void UpdatesPageTest::websiteRoadFromDownloadToTheNextUpdate() {
    auto harness = signedInStore(Mode::website, accountProducts());
    auto& store = *harness->store;
    ShownPage shown(store);
    auto& card = shown.card();
    QCOMPARE(card.model().title, QStringLiteral("Ready to download"));
    QCOMPARE(shown.queueNames(), (QStringList{"Q0", "Q1"}));
    // The queue lists only the other outdated products, neither the selection nor the current
    // "done".
    QCOMPARE(shown.page->downloadLine()->text(), QStringLiteral("TAPE \u00b7 0 MB of 100 MB"));

    // press drains tasks, so the download call is already recorded.
    shown.press(QStringLiteral("Download installer"));
    QCOMPARE(harness->service->downloadCalls.size(), 1);
    auto download = harness->service->downloadCalls.last();
    QCOMPARE(store.installPhase(), Phase::downloading());
    QVERIFY(!card.formatSelector()->isVisible());
    // Progress reaches the card and download line synchronously; no task draining is needed.
    download->progress(0.5);
    QCOMPARE(card.progressStatus()->text(), QStringLiteral("50% downloaded"));
    // The bar's fill is its width times progress, here half.
    QCOMPARE(card.progressBar()->fillWidth(), card.progressBar()->width() * 0.5);
    QCOMPARE(shown.page->downloadLine()->text(), QStringLiteral("TAPE \u00b7 50 MB of 100 MB"));

    // Pausing keeps the same link and flips its title between Pause and Resume.
    QTest::mouseClick(card.pauseLink(), Qt::LeftButton);
    QVERIFY(store.isPaused());
    QCOMPARE(card.pauseLink()->title(), QStringLiteral("Resume"));
    QCOMPARE(card.progressStatus()->text(), QStringLiteral("Download paused"));
    QTest::mouseClick(card.pauseLink(), Qt::LeftButton);
    QVERIFY(!store.isPaused());
    QCOMPARE(card.pauseLink()->title(), QStringLiteral("Pause"));

    // Full progress without success yet means verifying: the pause link hides and only Cancel
    // download remains.
    download->progress(1.0);
    QCOMPARE(store.installPhase(), Phase::verifying());
    QVERIFY(!card.pauseLink()->isVisible());
    QCOMPARE(shown.buttonTitles(), QStringList{"Cancel download"});
    // The success is only seen as ready after pending tasks run.
    download->succeed(XeloInstallerDestination::localFile(kInstaller));
    runPendingTasks();
    QCOMPARE(store.installPhase(), Phase::ready());
    QCOMPARE(shown.buttonTitles(), (QStringList{"Launch installer", "Install later"}));
    // Website chips show the product's formats, locked.
    QVERIFY(card.formatSelector()->isVisible());
    QCOMPARE(card.formatSelector()->chips().size(), 3);
    QVERIFY(!card.formatSelector()->chips().first()->isEnabled());

    shown.press(QStringLiteral("Launch installer"));
    QCOMPARE(store.installPhase(), Phase::installing());
    // While installing there are no actions at all and the format selector is disabled.
    QVERIFY(shown.buttonTitles().isEmpty());
    QVERIFY(!card.formatSelector()->isEnabled());
    harness->service->prepareCalls.last()->succeed(XeloInstallerDestination::localFile(kInstaller));
    runPendingTasks();
    QCOMPARE(store.installPhase(), Phase::handedOff());
    QCOMPARE(card.model().title, QStringLiteral("Installer opened"));
    // From handed off the card also offers the next queued product, Q0.
    QCOMPARE(shown.buttonTitles(),
             (QStringList{"Check installation", "Back to my products", "Update Q0"}));

    // Copy with tape at 1.1, served only after the first check.
    auto installed = accountProducts();
    installed[0].installedVersion = QStringLiteral("1.1");
    // Before the installer has run, the check finds the old version and the card waits.
    shown.press(QStringLiteral("Check installation"));
    QCOMPARE(store.installPhase(), Phase::handedOff());
    QCOMPARE(store.notification().value_or(QString()),
             QStringLiteral("Finish the installer, then check again. "
                            "Installation is verified using its macOS "
                            "receipt."));
    // Now the snapshot shows the new version, so the next check completes.
    harness->service->immediateSnapshot = fakeSnapshot(installed);
    shown.press(QStringLiteral("Check installation"));
    QCOMPARE(store.installPhase(), Phase::complete());
    // Step index 4 on the stepper marks completion.
    QCOMPARE(card.stepper()->activeStep(), 4);
    QCOMPARE(shown.buttonTitles(), (QStringList{"Back to my products", "Update Q0"}));

    // Updating Q0 selects it, resets the card to ready to download, drops Q0 from the queue and
    // stays on the updates page.
    shown.press(QStringLiteral("Update Q0"));
    QCOMPARE(store.selectedProductID(), QStringLiteral("q0"));
    QCOMPARE(card.model().name, QStringLiteral("Q0"));
    QCOMPARE(card.model().title, QStringLiteral("Ready to download"));
    QCOMPARE(shown.queueNames(), QStringList{"Q1"});
    QCOMPARE(store.page(), CorvexaPage::updates);
}

void UpdatesPageTest::cancelInstallLaterAndAFailureThatRetries() {
    auto harness = signedInStore(Mode::website, accountProducts());
    auto& store = *harness->store;
    // Starting on the updates page lets Install later's switch to products be observed.
    store.setPage(CorvexaPage::updates);
    ShownPage shown(store);

    shown.press(QStringLiteral("Download installer"));
    // Cancelling at 0.3 resets both the phase and the progress to their idle values.
    harness->service->downloadCalls.last()->progress(0.3);
    shown.press(QStringLiteral("Cancel download"));
    QCOMPARE(store.installPhase(), Phase::idle());
    QCOMPARE(store.downloadProgress(), 0.0);
    QCOMPARE(shown.card().shownBlock(), PhaseBlock::notice);

    shown.press(QStringLiteral("Download installer"));
    harness->service->downloadCalls.last()->fail(
        XeloWebsiteError(XeloWebsiteError::Case::integrity));
    runPendingTasks();
    // The failed phase carries a message, which the card shows as its description.
    const QString failure = store.installPhase().message();
    QVERIFY(!failure.isEmpty());
    QCOMPARE(shown.card().model().title, QStringLiteral("Something needs attention"));
    QCOMPARE(shown.card().model().description, failure);
    shown.press(QStringLiteral("Download installer"));
    // The retry starts a new download: the third call, after one cancelled and one failed.
    QCOMPARE(harness->service->downloadCalls.size(), 3);
    QCOMPARE(store.installPhase(), Phase::downloading());

    // Cancel first, since a running download offers only Cancel download; idle adds Install later.
    shown.press(QStringLiteral("Cancel download"));
    shown.press(QStringLiteral("Install later"));
    QCOMPARE(store.page(), CorvexaPage::products);
}

void UpdatesPageTest::queueRowsOpenTheirUpdateUnlessTheCardIsBusy() {
    auto harness = signedInStore(Mode::website, accountProducts());
    auto& store = *harness->store;
    ShownPage shown(store);
    auto* arrow = shown.page->queueRows().first()->arrow();
    QCOMPARE(arrow->toolTip(), QStringLiteral("Open Q0 update"));
    QCOMPARE(QAccessible::queryAccessibleInterface(arrow)->text(QAccessible::Name),
             QStringLiteral("Open Q0 update"));
    // StrongFocus makes the arrow reachable by both Tab and click.
    QCOMPARE(arrow->focusPolicy(), Qt::StrongFocus);

    // While a download runs the card keeps its product and the store says why.
    shown.press(QStringLiteral("Download installer"));
    // The click comes while downloading, so the store refuses to switch the selection.
    QTest::mouseClick(arrow, Qt::LeftButton);
    QCOMPARE(store.selectedProductID(), QStringLiteral("tape"));
    QCOMPARE(store.notification().value_or(QString()),
             QStringLiteral("Finish or cancel the current download first."));

    shown.press(QStringLiteral("Cancel download"));
    // QPointer tracks the row in case the queue change from the click deletes it.
    QPointer<QueueRow> clicked = shown.page->queueRows().first();
    QTest::mouseClick(clicked->arrow(), Qt::LeftButton);
    QCOMPARE(store.selectedProductID(), QStringLiteral("q0"));
    QCOMPARE(shown.card().model().name, QStringLiteral("Q0"));
    // The product that was on the card waits in the queue now, in product order.
    QCOMPARE(shown.queueNames(), (QStringList{"TAPE", "Q1"}));
}

void UpdatesPageTest::releaseNotesListTheNotesAndOpenTheSheet() {
    auto products = accountProducts();
    // Five notes on tape, enough to see the dot colours repeat.
    for (const char* title : {"One", "Two", "Three", "Four", "Five"})
        products[0].releaseNotes << XeloReleaseNote(QString::fromLatin1(title),
                                                    QStringLiteral("Detail of ") + title);
    // q0 gets a newer latest version and no notes, for the empty-list case below.
    products[2].latestVersion = QStringLiteral("1.4");
    auto harness = signedInStore(Mode::website, products);
    auto& store = *harness->store;
    // A sheet is already open, so the link's effect shows up as a replaced sheet id.
    store.setSheet(CorvexaSheet::account());
    ShownPage shown(store);
    auto* notes = shown.page->releaseNotesCard();
    QCOMPARE(notes->titleLabel()->text(), QStringLiteral("What\u2019s new in 1.1"));
    QList<QColor> dots;
    for (auto* row : notes->noteRows())
        dots << row->findChild<StatusDot*>()->color();
    // Colours cycle cyan, violet, magenta and start again at the fourth note.
    QCOMPARE(dots, (QList<QColor>{VeskTheme::cyan, VeskTheme::violet, VeskTheme::magenta,
                                  VeskTheme::cyan, VeskTheme::violet}));

    QTest::mouseClick(notes->link(), Qt::LeftButton);
    QCOMPARE(store.sheet()->id(), QStringLiteral("release-tape"));

    // With the sheet cleared, preparing q0 retitles the same notes card with 1.4 and empties its
    // rows.
    store.setSheet(std::nullopt);
    store.prepareUpdate(products[2]);
    QCOMPARE(notes->titleLabel()->text(), QStringLiteral("What\u2019s new in 1.4"));
    QVERIFY(notes->noteRows().isEmpty());
}

void UpdatesPageTest::notifySwitchWritesAtOnceAndFollowsTheStore() {
    auto harness = signedInStore(Mode::demo, CorvexaProduct::demoProducts());
    auto& store = *harness->store;
    ShownPage shown(store);
    auto* toggle = shown.page->notifySwitch();
    QVERIFY(toggle->isOn());
    // The switch keeps a fixed width of 225.
    QCOMPARE(toggle->width(), 225);

    // One click writes the preference to defaults at once; decoding the stored bytes proves it was
    // persisted, not just held in memory.
    QTest::mouseClick(toggle->switchButton(), Qt::LeftButton);
    QVERIFY(!store.preferences().updateNotifications);
    const auto stored =
        harness->defaults->value(QString::fromLatin1(CorvexaStore::kPreferencesKey));
    QVERIFY(stored);
    QVERIFY(!CorvexaPreferences::decoded(stored->toByteArray())->updateNotifications);

    // Changes made through the store flow back to the switch.
    store.editPreferences([](auto& preferences) { preferences.updateNotifications = true; });
    QVERIFY(toggle->isOn());
}

void UpdatesPageTest::rightColumnKeepsItsWidthAndTheCardTakesTheRest() {
    auto harness = signedInStore(Mode::demo, CorvexaProduct::demoProducts());
    // Narrow width first; the wider size then shows where the extra space goes.
    ShownPage shown(*harness->store, {1100, 1300});
    const int narrowCard = shown.card().width();
    QCOMPARE(shown.page->releaseNotesCard()->width(), 340);
    shown.window.resize(1500, 1300);
    // QTRY because the resize relayout is asynchronous; all 400 extra pixels must go to the card
    // while the notes column stays at 340.
    QTRY_COMPARE(shown.card().width(), narrowCard + 400);
    QCOMPARE(shown.page->releaseNotesCard()->width(), 340);
    // The queue rows span the left column with the card.
    QCOMPARE(shown.page->queueRows().first()->width(), shown.card().width());
}

// One row per phase × name × window size: nine phases, the short name plus longProductNames(), two
// sizes. buttons is the visible action count for that phase, e.g. 3 when handed off: check, back
// and update the next product.
void UpdatesPageTest::pageFitsTheWindowWhateverTheNamesAndButtons_data() {
    QTest::addColumn<RoadPhase>("phase");
    QTest::addColumn<XeloInstallPhase::Case>("reached");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("buttons");
    using Case = XeloInstallPhase::Case;
    const QList<std::tuple<const char*, RoadPhase, Case, int>> phases{
        {"idle", RoadPhase::idle, Case::idle, 2},
        {"downloading", RoadPhase::downloading, Case::downloading, 1},
        {"paused", RoadPhase::paused, Case::downloading, 1},
        {"verifying", RoadPhase::verifying, Case::verifying, 1},
        {"ready", RoadPhase::ready, Case::ready, 2},
        {"installing", RoadPhase::installing, Case::installing, 0},
        {"handed off", RoadPhase::handedOff, Case::handedOff, 3},
        {"complete", RoadPhase::complete, Case::complete, 2},
        {"failed", RoadPhase::failed, Case::failed, 2}};
    const QList<std::pair<const char*, QString>> names =
        QList<std::pair<const char*, QString>>{{"short", QStringLiteral("Q0")}} +
        longProductNames();
    for (const auto& [phaseName, phase, reached, buttons] : phases) {
        for (const auto& [nameName, name] : names) {
            for (const QSize window : {QSize(1080, 740), QSize(1440, 930)}) {
                QTest::addRow("%s, %s, %d", phaseName, nameName, window.width())
                    << phase << reached << name << window << buttons;
            }
        }
    }
}

// The left column grew with its longest row, and the page area cut off what passed the window:
// the installation guide and the notify switch were out of reach. Later the complete line
// "Name · v1.1" kept a long name whole and widened the card past the window.
void UpdatesPageTest::pageFitsTheWindowWhateverTheNamesAndButtons() {
    QFETCH(RoadPhase, phase);
    QFETCH(XeloInstallPhase::Case, reached);
    QFETCH(QString, name);
    QFETCH(QSize, window);
    QFETCH(int, buttons);
    // The selected product and the next one in the queue carry the name under test.
    auto products = accountProducts();
    // Indexes 0 and 2 are tape, the selection, and q0, the first queued product.
    products[0].name = name;
    products[2].name = name;
    auto harness = signedInStore(Mode::website, products);
    auto& store = *harness->store;
    store.setPage(CorvexaPage::updates);
    // The full shell wraps the page in a scroll area as in the app; WA_DontShowOnScreen lays it
    // out without a visible window.
    CorvexaRootView root(store);
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.resize(window);
    root.show();
    driveTo(*harness, phase);
    settleLayouts();
    // A paused run must reach downloading with the store paused; every other phase reaches its own
    // case.
    QCOMPARE(int(store.installPhase().kind()), int(reached));
    QCOMPARE(store.isPaused(), phase == RoadPhase::paused);

    auto* page = qobject_cast<UpdatesPage*>(root.currentPage());
    QVERIFY(page);
    // Expected nesting: page in a holder, holder in the viewport, viewport in the scroll area.
    auto* holder = page->parentWidget();
    auto* viewport = holder->parentWidget();
    QVERIFY(qobject_cast<QScrollArea*>(viewport->parentWidget()));
    QCOMPARE(root.width(), window.width());
    // A holder no wider than the viewport means nothing overflows sideways.
    QVERIFY2(holder->width() <= viewport->width(),
             qPrintable(QStringLiteral("page area %1 wide in a viewport of %2")
                            .arg(holder->width())
                            .arg(viewport->width())));
    QCOMPARE(page->releaseNotesCard()->width(), 340);
    QVERIFY(rectIn(page->releaseNotesCard(), viewport).right() < viewport->width());

    auto& card = *page->installationCard();
    const QRect cardArea = rectIn(&card, &root);
    const QRect visible = rectIn(viewport, &root);
    QCOMPARE(card.visibleActions().size(), buttons);
    // Only horizontal bounds are checked; content below the viewport can still be scrolled to.
    for (auto* button : page->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        const QRect area = rectIn(button, &root);
        const QString what = button->accessibleName();
        QVERIFY2(area.left() >= visible.left() && area.right() <= visible.right(),
                 qPrintable(what + QStringLiteral(" leaves the window")));
    }
    // Wrapped lines make the card taller; no button overlaps another or the card's edge.
    QRegion taken;
    // Each action must lie inside the card and must not overlap any action placed before it.
    for (auto* action : card.visibleActions()) {
        const QRect area = rectIn(action, &root);
        QVERIFY2(cardArea.contains(area),
                 qPrintable(action->title() + QStringLiteral(" leaves the card")));
        QVERIFY2(!taken.intersects(area),
                 qPrintable(action->title() + QStringLiteral(" covers another button")));
        taken += area;
    }

    // Every line that shows the name and ends in an ellipsis tells its whole text to the pointer
    // and to a screen reader.
    QList<std::tuple<QWidget*, QString, bool>> lines;
    // Gathers the three kinds of text widgets with their text and whether it is cut.
    for (auto* label : page->findChildren<ShrinkingLabel*>())
        lines.append({label, label->text(), label->isCut()});
    for (auto* line : page->findChildren<LiveText*>())
        lines.append({line, line->text(), line->isCut()});
    for (auto* button : page->findChildren<VeskButton*>())
        lines.append({button, button->title(), button->isTitleCut()});
    int cutLines = 0;
    for (const auto& [line, text, cut] : lines) {
        // Only visible lines that show the product name count.
        if (!line->isVisible() || !text.contains(name))
            continue;
        const auto* accessible = QAccessible::queryAccessibleInterface(line);
        QCOMPARE(accessible->text(QAccessible::Name), text);
        // A tooltip appears only when the text is cut, and it holds the whole text.
        QCOMPARE(line->toolTip(), cut ? text : QString());
        cutLines += cut ? 1 : 0;
    }
    // Names longer than 100 characters must be cut in at least one line.
    if (name.size() > 100)
        QVERIFY(cutLines > 0);
}

void UpdatesPageTest::everyControlIsNamedAndTakesTabFocus() {
    auto harness = signedInStore(Mode::demo, CorvexaProduct::demoProducts());
    ShownPage shown(*harness->store);
    int controls = 0;
    for (auto* button : shown.page->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        ++controls;
        // Checks the TabFocus bit, so StrongFocus also passes.
        QVERIFY2(button->focusPolicy() & Qt::TabFocus,
                 qPrintable(button->metaObject()->className()));
        const auto* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                 qPrintable(button->metaObject()->className()));
    }
    // Bell, avatar, three chips, two buttons, the queue arrow, the link and the switch.
    QCOMPARE(controls, 10);
}

void UpdatesPageTest::progressRepaintsOnlyTheBarAndItsLinesAndBuildsNothing() {
    auto harness = signedInStore(Mode::website, accountProducts());
    auto& store = *harness->store;
    ShownPage shown(store);
    shown.press(QStringLiteral("Download installer"));
    auto download = harness->service->downloadCalls.last();
    // A tiny first progress puts the card in its downloading layout before recording;
    // processEvents flushes those repaints.
    download->progress(0.001);
    QCoreApplication::processEvents();

    // Child list before the run, compared after it to show nothing was created or deleted.
    const auto before = shown.window.findChildren<QObject*>();
    PaintRecorder recorder(shown.window);
    // 300 steps from 1/301 to 300/301 never reach 1.0, so the phase stays downloading. Events run
    // every 30 steps, letting updates coalesce.
    for (int step = 1; step <= 300; ++step) {
        download->progress(step / 301.0);
        if (step % 30 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();

    auto& card = shown.card();
    QVERIFY(recorder.painters.contains(card.progressBar()));
    QVERIFY(recorder.painters.contains(card.progressStatus()));
    QVERIFY(recorder.painters.contains(shown.page->downloadLine()));
    const QRegion allowed = regionOf(card.progressBar(), shown.window) +
                            regionOf(card.progressStatus(), shown.window) +
                            regionOf(shown.page->downloadLine(), shown.window);
    // Any paint outside the bar, status and download line leaves a non-empty remainder.
    QCOMPARE(recorder.painted.subtracted(allowed), QRegion());
    QCOMPARE(shown.window.findChildren<QObject*>(), before);
}

QTEST_MAIN(UpdatesPageTest)
#include "tst_updates_page.moc"
