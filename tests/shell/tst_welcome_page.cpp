/*
 * Widget tests for the welcome page that a signed-out store shows. Each test builds a StoreHarness
 * and wraps its store in a Welcome fixture, which shows the page in its own exposed window and
 * clicks child widgets with real mouse events on that window. The sign-in tests drive the store's
 * connecting state through clicks and then settle the fake service's recorded sign-in calls, so
 * runPendingTasks must run before those calls are read. The layout tests derive the expected
 * geometry from the window size and compare it with the page's columns, card, orbit and titles.
 */
#include "StoreHarness.h"
#include "design/PluginArtworkView.h"
#include "design/ShrinkingLabel.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "shell/WelcomePage.h"
#include "shell/WelcomeSignInCard.h"
#include "website/XeloWebsiteError.h"

#include <QTest>
#include <QWindow>

namespace {

// The page shown in a window of its own, over a store that is signed out.
struct Welcome {
    // The default size matches the "usual window" row of the layout test. On failure QVERIFY only
    // returns from this constructor, so the test goes on with an unexposed page and its later
    // checks fail instead.
    explicit Welcome(StoreHarness& harness, QSize size = {1440, 850})
        : page(*harness.store) {
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }

    [[nodiscard]] WelcomeSignInCard* card() const { return page.signInCard(); }
    // Clicks the centre of target, mapped into page coordinates, through the page's QWindow so the
    // event goes through normal widget hit-testing. For the mapping to be valid, target must be a
    // descendant of page.
    void click(QWidget* target) {
        QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {},
                          target->mapTo(&page, target->rect().center()));
    }

    // Built on the harness's store, so the harness must outlive the fixture; each test declares
    // the harness first, so the page is destroyed before it.
    WelcomePage page;
};

} // namespace

class WelcomePageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void signInButtonWaitsWhileConnecting();
    void returnLinkSignsInAndIsIgnoredWhileConnecting();
    void storeLinkOpensTheWebsiteStore_data();
    void storeLinkOpensTheWebsiteStore();
    void leftColumnTakesSixTenthsOfTheWidth_data();
    void leftColumnTakesSixTenthsOfTheWidth();
    void titlesShrinkBeforeTheyAreCut_data();
    void titlesShrinkBeforeTheyAreCut();
};

void WelcomePageTest::signInButtonWaitsWhileConnecting() {
    StoreHarness harness;
    Welcome welcome(harness);
    VeskButton* button = welcome.card()->signInButton();
    QCOMPARE(button->title(), QStringLiteral("Continue in browser"));
    QVERIFY(button->isEnabled());
    QVERIFY(!button->showsSpinner());

    // The click alone puts the store into connecting and disables the button at once. The
    // service's sign-in call only appears after runPendingTasks, which is why the count is checked
    // after it.
    welcome.click(button);
    QVERIFY(harness.store->isConnecting());
    QVERIFY(!button->isEnabled());
    QVERIFY(button->showsSpinner());
    QCOMPARE(button->title(), QStringLiteral("Connecting…"));
    runPendingTasks();
    QCOMPARE(harness.service->signInCalls.size(), 1);

    // A failed sign-in gives the button back.
    harness.service->signInCalls.last()->fail(XeloWebsiteError(XeloWebsiteError::Case::cancelled));
    runPendingTasks();
    QVERIFY(!harness.store->isConnecting());
    QVERIFY(button->isEnabled());
    QVERIFY(!button->showsSpinner());
    QCOMPARE(button->title(), QStringLiteral("Continue in browser"));
}

void WelcomePageTest::returnLinkSignsInAndIsIgnoredWhileConnecting() {
    StoreHarness harness;
    Welcome welcome(harness);
    VeskLink* link = welcome.card()->returnLink();
    QCOMPARE(link->title(), QStringLiteral("Return to Corvexa."));

    welcome.click(link);
    QVERIFY(harness.store->isConnecting());
    runPendingTasks();
    QCOMPARE(harness.service->signInCalls.size(), 1);

    // Still clickable while connecting; the store lets the running sign-in be.
    QVERIFY(link->isEnabled());
    // The second click reaches an enabled link but must not record a second sign-in call: the
    // count stays at one.
    welcome.click(link);
    runPendingTasks();
    QCOMPARE(harness.service->signInCalls.size(), 1);
}

void WelcomePageTest::storeLinkOpensTheWebsiteStore_data() {
    QTest::addColumn<bool>("connecting");
    QTest::newRow("idle") << false;
    QTest::newRow("while signing in") << true;
}

// Expects the configured website with "/store" appended as the only opened URL, whether or not a
// sign-in is running. The last check shows the click leaves a running connection alone.
void WelcomePageTest::storeLinkOpensTheWebsiteStore() {
    QFETCH(bool, connecting);
    StoreHarness harness;
    harness.service->configuredWebsite = QUrl(QStringLiteral("https://site.example/base"));
    Welcome welcome(harness);
    // Connects on the store directly rather than by a click, so the store link is the only widget
    // clicked.
    if (connecting)
        harness.store->connect();

    welcome.click(welcome.card()->storeLink());
    runPendingTasks();
    QCOMPARE(harness.workspace->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://site.example/base/store"))});
    QCOMPARE(harness.store->isConnecting(), connecting);
}

void WelcomePageTest::leftColumnTakesSixTenthsOfTheWidth_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("smallest window") << QSize(1080, 700);
    QTest::newRow("usual window") << QSize(1440, 850);
    QTest::newRow("odd width") << QSize(1917, 1200);
}

void WelcomePageTest::leftColumnTakesSixTenthsOfTheWidth() {
    QFETCH(QSize, size);
    StoreHarness harness;
    Welcome welcome(harness, size);
    const WelcomePage& page = welcome.page;

    const QRect left = page.leftColumn()->geometry();
    const QRect right = page.rightColumn()->geometry();
    // For the odd width 1917: 0.6 × 1917 = 1150.2 rounds to 1150, so the right column starts at
    // left.right() + 1 = 1150 and is 767 wide; the card is then 767 − 40 = 727 wide.
    QCOMPARE(left, QRect(0, 0, qRound(size.width() * 0.6), size.height()));
    QCOMPARE(right, QRect(left.right() + 1, 0, size.width() - left.width(), size.height()));
    // The card fills the right column between its 6 and 34 point side margins.
    QCOMPARE(page.signInCard()->width(), right.width() - 6 - 34);

    // The orbit reaches 35 points past the artworks on either side and keeps its height.
    const auto artworks = page.leftColumn()->findChildren<PluginArtworkView*>();
    QCOMPARE(artworks.size(), 3);
    // The artwork group spans the left column less 40 points on each side; at 1440 that is 864 −
    // 80 = 784, and the orbit is 784 + 70 = 854.
    const double groupWidth = left.width() - 2 * 40;
    QCOMPARE(page.orbitFrame().width(), groupWidth + 2 * 35);
    QCOMPARE(page.orbitFrame().height(), 350.0);
    for (const PluginArtworkView* artwork : artworks) {
        QVERIFY(!artwork->imageURL());
        QCOMPARE(artwork->presentation(), PluginArtworkView::Presentation::welcome);
        QVERIFY(left.contains(artwork->geometry()));
    }
}

void WelcomePageTest::titlesShrinkBeforeTheyAreCut_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("room to spare") << 1440;
    QTest::newRow("shrunk") << 620;
    QTest::newRow("shrunk to the limit and cut") << 380;
}

void WelcomePageTest::titlesShrinkBeforeTheyAreCut() {
    QFETCH(int, width);
    StoreHarness harness;
    Welcome welcome(harness, {width, 850});

    for (const ShrinkingLabel* title : {welcome.page.heading(), welcome.card()->title()}) {
        const double natural = title->sizeHint().width();
        // The ratio of laid-out width to natural width decides the case: with a natural width of
        // 1000 and a laid-out width of 620, fits is 0.62, which is below the 0.7 floor, so the
        // scale is 0.7 and the title is cut.
        const double fits = title->width() / natural;
        QVERIFY2(title->width() > 0, qPrintable(title->text()));
        if (fits >= 1) {
            QCOMPARE(title->scale(), 1.0);
        } else if (fits >= 0.7) {
            QVERIFY(qAbs(title->scale() - fits) < 0.01);
        } else {
            QCOMPARE(title->scale(), 0.7);
        }
        // The 0.01 tolerance means a title needing between 0.69 and 0.7 takes the 0.7 floor
        // without counting as cut.
        QCOMPARE(title->isCut(), fits < 0.7 - 0.01);
    }
}

QTEST_MAIN(WelcomePageTest)
#include "tst_welcome_page.moc"
