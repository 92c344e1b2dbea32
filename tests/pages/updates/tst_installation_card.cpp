/*
 * Tests the pure functions behind the installation card: installationCardModel for texts, step,
 * block and action buttons, progressBlockModel for the download line, progressFillWidth, and
 * stepLook with stepperGeometry for the step strip. It also tests the InstallationStepper widget's
 * accessible name and description. Most tests are data-driven: each row fixes a phase, a mode and
 * a few inputs, and lists the expected outputs. Action rows are flattened to
 * "label|kind|on/off|call" strings, so each row's button set is checked in a single comparison.
 */
#include "FakeCorvexaService.h"
#include "pages/updates/InstallationCardModel.h"
#include "pages/updates/InstallationStepper.h"

#include <QAccessible>
#include <QTest>

using Mode = CorvexaIntegrationMode;
using Phase = XeloInstallPhase;

// Lets XeloInstallPhase travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(XeloInstallPhase)

namespace {

// A product named Magnatrel. 1.4 is the version the badge and completion text name. `published`
// decides whether the installer can be downloaded.
CorvexaProduct cardProduct(bool published = true) {
    auto product =
        fakeProduct(QStringLiteral("tape"), QStringLiteral("1.3"), QStringLiteral("1.4"));
    product.name = QStringLiteral("Magnatrel");
    product.downloadAvailable = published;
    return product;
}

// Products q0, q1 and so on, named "Queued 0" and so on. The card offers only the first of them as
// the next update.
QList<CorvexaProduct> queue(int count) {
    QList<CorvexaProduct> products;
    for (int index = 0; index < count; ++index) {
        auto product = fakeProduct(QStringLiteral("q%1").arg(index), QStringLiteral("1.0"),
                                   QStringLiteral("1.1"));
        product.name = QStringLiteral("Queued %1").arg(index);
        products << product;
    }
    return products;
}

// "label|kind|on or off|what it calls", one entry per button, left to right.
QStringList actionTexts(const QList<InstallActionModel>& actions) {
    QStringList texts;
    for (const auto& action : actions) {
        // Indexed by the enums' integer values, so these arrays must stay in the same order as
        // InstallActionModel's kind and action values.
        const char* kinds[] = {"primary", "outline", "quiet"};
        const char* calls[] = {"startDownload",     "cancelDownload", "launchInstaller",
                               "checkInstallation", "showProducts",   "prepareUpdate"};
        QString call = QString::fromLatin1(calls[int(action.action)]);
        // Only actions aimed at one product carry an ID, for example "prepareUpdate:q0".
        if (!action.productID.isEmpty())
            call += u':' + action.productID;
        texts << QStringList{action.label, QString::fromLatin1(kinds[int(action.kind)]),
                             action.enabled ? QStringLiteral("on") : QStringLiteral("off"), call}
                     .join(u'|');
    }
    return texts;
}

// One of every phase, used to prove that no other phase gets a progress block.
const QList<Phase> kEveryPhase{Phase::idle(),       Phase::downloading(),
                               Phase::verifying(),  Phase::ready(),
                               Phase::installing(), Phase::complete(),
                               Phase::handedOff(),  Phase::failed(QStringLiteral("Disk full."))};

} // namespace

class InstallationCardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void phaseTextsStepAndBlock_data();
    void phaseTextsStepAndBlock();
    void actionRow_data();
    void actionRow();
    void progressBlock_data();
    void progressBlock();
    void progressFillKeepsASliver_data();
    void progressFillKeepsASliver();
    void stepLooksAndGeometry_data();
    void stepLooksAndGeometry();
    void stepperShowsOnlyFourLabels();
    void stepperSaysItsCurrentStep_data();
    void stepperSaysItsCurrentStep();
};

void InstallationCardTest::phaseTextsStepAndBlock_data() {
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("activeStep");
    QTest::addColumn<PhaseBlock>("block");

    // One row per phase. `website` is the website-mode description, and nullptr means it reuses
    // the demo text.
    struct Row {
        Phase phase;
        const char* title;
        const char* demo;
        const char* website;
        int step;
        PhaseBlock block;
    };
    const Row rows[] = {
        {Phase::idle(), "Ready to download", "Choose your formats and download the installer.",
         nullptr, 0, PhaseBlock::notice},
        {Phase::downloading(), "Downloading your installer",
         "Your studio will be ready in a moment.", nullptr, 0, PhaseBlock::progress},
        {Phase::verifying(), "Verifying your download",
         "Checking the installer before you continue.", nullptr, 1, PhaseBlock::progress},
        {Phase::ready(), "Ready to install", "Your download is verified. Let\u2019s finish setup.",
         nullptr, 2, PhaseBlock::notice},
        {Phase::installing(), "Installing your plugins",
         "Finishing the demo installation on this Mac.", "Checking and opening your installer.", 2,
         PhaseBlock::notice},
        {Phase::complete(), "Installation complete",
         "Demo complete. Your library has been updated.",
         "Your installation is verified. You\u2019re ready to create.", 4, PhaseBlock::complete},
        {Phase::handedOff(), "Installer opened", "Follow the installer, then return to Corvexa.",
         nullptr, 2, PhaseBlock::notice},
        {Phase::failed(QStringLiteral("The installer could not be opened.")),
         "Something needs attention", "The installer could not be opened.", nullptr, 2,
         PhaseBlock::notice},
    };
    for (const auto& row : rows) {
        for (const auto mode : {Mode::demo, Mode::website}) {
            const bool demo = mode == Mode::demo;
            // The installing row, for example, gets "Checking and opening your installer." in
            // website mode, while the idle row uses its demo text in both modes.
            const char* description = demo || !row.website ? row.demo : row.website;
            QTest::addRow("%s, %s", row.title, demo ? "demo" : "website")
                << row.phase << mode << QString::fromUtf8(row.title)
                << QString::fromUtf8(description) << row.step << row.block;
        }
    }
    // A failure with no message still gets the attention title. Its description is then simply
    // empty.
    QTest::newRow("failed with an empty message")
        << Phase::failed(QString()) << Mode::website << QStringLiteral("Something needs attention")
        << QString() << 2 << PhaseBlock::notice;
}

void InstallationCardTest::phaseTextsStepAndBlock() {
    QFETCH(Phase, phase);
    QFETCH(Mode, mode);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(int, activeStep);
    QFETCH(PhaseBlock, block);
    // Progress 0.5, not paused, every format preferred and nothing queued. Only phase and mode
    // vary between rows.
    const auto card =
        installationCardModel(phase, 0.5, false, mode, allPluginFormats(), {}, cardProduct());
    QCOMPARE(card.name, QStringLiteral("Magnatrel"));
    // The badge names the latest version whatever the phase.
    QCOMPARE(card.versionBadge, QStringLiteral("Version 1.4"));
    QCOMPARE(card.title, title);
    QCOMPARE(card.description, description);
    QCOMPARE(card.activeStep, activeStep);
    QCOMPARE(card.block, block);
    // A progress value exists exactly when the block is the progress block.
    QCOMPARE(card.progress.has_value(), block == PhaseBlock::progress);
    QCOMPARE(card.completeText,
             block == PhaseBlock::complete ? QStringLiteral("Magnatrel \u00b7 v1.4") : QString());
    const QString footnote =
        mode == Mode::demo
            ? QStringLiteral("Standard plugin locations")
            : QStringLiteral("Choose formats and installation options in the installer.");
    // The footnote appears only under a notice block, and its wording depends on the mode.
    QCOMPARE(card.footnote, block == PhaseBlock::notice ? footnote : QString());
    // The chips stop taking taps only while the installer runs.
    QCOMPARE(card.formatsEnabled, phase != Phase::installing());
}

void InstallationCardTest::actionRow_data() {
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("published");
    QTest::addColumn<XeloPluginFormats>("preferred");
    QTest::addColumn<int>("queued");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("activity");

    const auto all = allPluginFormats();
    const XeloPluginFormats none;
    // Shared expected buttons, in actionTexts' "label|kind|on/off|call" form.
    const QString later = QStringLiteral("Install later|outline|on|showProducts");
    const QString back = QStringLiteral("Back to my products|primary|on|showProducts");
    const QString updateNext = QStringLiteral("Update Queued 0|outline|on|prepareUpdate:q0");
    const QString cancel = QStringLiteral("Cancel download|outline|on|cancelDownload");

    QTest::newRow("idle, installer published")
        << Phase::idle() << Mode::website << true << all << 0
        << QStringList{"Download installer|primary|on|startDownload", later} << QString();
    QTest::newRow("idle, installer not published")
        << Phase::idle() << Mode::demo << false << all << 0
        << QStringList{"Download installer|primary|off|startDownload", later} << QString();
    // A failed phase offers the same buttons as idle, even with nothing preferred and products
    // queued.
    QTest::newRow("failed retries the download")
        << Phase::failed(QString()) << Mode::website << true << none << 2
        << QStringList{"Download installer|primary|on|startDownload", later} << QString();
    QTest::newRow("downloading") << Phase::downloading() << Mode::demo << true << all << 1
                                 << QStringList{cancel} << QString();
    QTest::newRow("verifying") << Phase::verifying() << Mode::website << true << all << 1
                               << QStringList{cancel} << QString();
    QTest::newRow("ready with one format")
        << Phase::ready() << Mode::demo << true << XeloPluginFormats{XeloPluginFormat::aax} << 0
        << QStringList{"Launch installer|primary|on|launchInstaller", later} << QString();
    // With no format preferred, Launch installer stays visible but turns off, in both modes.
    QTest::newRow("ready without formats, demo")
        << Phase::ready() << Mode::demo << true << none << 0
        << QStringList{"Launch installer|primary|off|launchInstaller", later} << QString();
    QTest::newRow("ready without formats, website too")
        << Phase::ready() << Mode::website << true << none << 0
        << QStringList{"Launch installer|primary|off|launchInstaller", later} << QString();
    // While installing, no buttons are shown, only the activity line.
    QTest::newRow("installing shows only the spinner line")
        << Phase::installing() << Mode::demo << true << all << 2 << QStringList{}
        << QStringLiteral("Finishing setup\u2026");
    QTest::newRow("handedOff, nothing queued")
        << Phase::handedOff() << Mode::website << true << all << 0
        << QStringList{"Check installation|primary|on|checkInstallation", back} << QString();
    // With two products queued, only "Update Queued 0" is added after Back to my products.
    QTest::newRow("handedOff, two queued")
        << Phase::handedOff() << Mode::website << true << all << 2
        << QStringList{"Check installation|primary|on|checkInstallation", back, updateNext}
        << QString();
    QTest::newRow("complete, nothing queued")
        << Phase::complete() << Mode::demo << true << none << 0 << QStringList{back} << QString();
    QTest::newRow("complete, two queued") << Phase::complete() << Mode::website << true << all << 2
                                          << QStringList{back, updateNext} << QString();
}

void InstallationCardTest::actionRow() {
    QFETCH(Phase, phase);
    QFETCH(Mode, mode);
    QFETCH(bool, published);
    QFETCH(XeloPluginFormats, preferred);
    QFETCH(int, queued);
    QFETCH(QStringList, actions);
    QFETCH(QString, activity);
    // Progress 1 and not paused. These rows vary only phase, mode, publication, preferences and
    // queue length.
    const auto card = installationCardModel(phase, 1, false, mode, preferred, queue(queued),
                                            cardProduct(published));
    QCOMPARE(actionTexts(card.actions), actions);
    QCOMPARE(card.activityText, activity);
}

void InstallationCardTest::progressBlock_data() {
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<double>("progress");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("link");

    // The percentage is truncated, as the 0.999 row shows, but 0.29 must still read 29% despite
    // binary rounding.
    QTest::newRow("start") << Phase::downloading() << 0.0 << false << "0% downloaded"
                           << "Pause";
    QTest::newRow("half") << Phase::downloading() << 0.5 << false << "50% downloaded"
                          << "Pause";
    QTest::newRow("truncated, not rounded")
        << Phase::downloading() << 0.999 << false << "99% downloaded"
        << "Pause";
    QTest::newRow("whole") << Phase::downloading() << 1.0 << false << "100% downloaded"
                           << "Pause";
    // 0.29 × 100 is 28.999…96 in binary floating point; the bar read 28%.
    QTest::newRow("a fraction just under a whole percent")
        << Phase::downloading() << 0.29 << false << "29% downloaded"
        << "Pause";
    // Pausing replaces the percentage text and turns the link into Resume.
    QTest::newRow("paused") << Phase::downloading() << 0.42 << true << "Download paused"
                            << "Resume";
    // Verifying keeps the percentage but offers no pause link.
    QTest::newRow("verifying has no link")
        << Phase::verifying() << 1.0 << false << "100% downloaded" << QString();
}

void InstallationCardTest::progressBlock() {
    QFETCH(Phase, phase);
    QFETCH(double, progress);
    QFETCH(bool, paused);
    QFETCH(QString, status);
    QFETCH(QString, link);
    const auto block = progressBlockModel(phase, progress, paused);
    QVERIFY(block);
    QCOMPARE(block->fraction, progress);
    QCOMPARE(block->status, status);
    QCOMPARE(block->link.value_or(QString()), link);

    // Outside downloading and verifying there is no progress block at all.
    for (const auto& other : kEveryPhase)
        if (other != Phase::downloading() && other != Phase::verifying())
            QVERIFY(!progressBlockModel(other, progress, paused));
}

// The fill is the width times the progress, but never less than 4 points and never more than the
// width. So 600 × 0.001 = 0.6 becomes 4, 600 × 0.01 = 6 stays 6, and a 3-point bar fills 3.
void InstallationCardTest::progressFillKeepsASliver_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("fill");
    QTest::newRow("nothing yet") << 600.0 << 0.0 << 4.0;
    QTest::newRow("a thousandth") << 600.0 << 0.001 << 4.0;
    QTest::newRow("just past the sliver") << 600.0 << 0.01 << 6.0;
    QTest::newRow("half") << 600.0 << 0.5 << 300.0;
    QTest::newRow("all") << 600.0 << 1.0 << 600.0;
    QTest::newRow("a bar narrower than the sliver") << 3.0 << 0.0 << 3.0;
}

void InstallationCardTest::progressFillKeepsASliver() {
    QFETCH(double, width);
    QFETCH(double, progress);
    QFETCH(double, fill);
    QCOMPARE(progressFillWidth(width, progress), fill);
}

void InstallationCardTest::stepLooksAndGeometry_data() {
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QString>("looks");
    QTest::addColumn<double>("line");
    // d done, c current, f future; the line's length on a 400-point strip.
    QTest::newRow("idle") << Phase::idle() << "cfff" << 0.0;
    QTest::newRow("downloading") << Phase::downloading() << "cfff" << 0.0;
    QTest::newRow("verifying") << Phase::verifying() << "dcff" << 100.0;
    QTest::newRow("ready") << Phase::ready() << "ddcf" << 200.0;
    QTest::newRow("installing") << Phase::installing() << "ddcf" << 200.0;
    QTest::newRow("handedOff") << Phase::handedOff() << "ddcf" << 200.0;
    QTest::newRow("failed") << Phase::failed(QStringLiteral("x")) << "ddcf" << 200.0;
    QTest::newRow("complete") << Phase::complete() << "dddd" << 300.0;
}

void InstallationCardTest::stepLooksAndGeometry() {
    QFETCH(Phase, phase);
    QFETCH(QString, looks);
    QFETCH(double, line);
    const int active =
        installationCardModel(phase, 0, false, Mode::demo, {}, {}, cardProduct()).activeStep;
    QString shown;
    for (int index = 0; index < 4; ++index)
        shown += QStringLiteral("dcf")[int(stepLook(index, active))];
    QCOMPARE(shown, looks);

    const auto geometry = stepperGeometry(400, active);
    QCOMPARE(geometry.columnWidth, 100.0);
    // The track spans column centres 50 to 350 and is 2 points tall at y 11, whatever the phase.
    QCOMPARE(geometry.track, QRectF(50, 11, 300, 2));
    QCOMPARE(geometry.line, QRectF(50, 11, line, 2));
}

// A fifth label is dropped. The accessible name joins only the first four.
void InstallationCardTest::stepperShowsOnlyFourLabels() {
    InstallationStepper stepper({"Download", "Verify", "Install", "Finish", "Celebrate"});
    QCOMPARE(stepper.accessibleName(), QStringLiteral("Download, Verify, Install, Finish"));
}

// Only the circles showed which step was under way; a screen reader heard the four labels alone.
void InstallationCardTest::stepperSaysItsCurrentStep_data() {
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("activeStep");
    QTest::addColumn<QString>("description");
    const QStringList four{"Download", "Verify", "Install", "Finish"};
    QTest::newRow("first") << four << 0 << "Step 1 of 4: Download";
    QTest::newRow("second") << four << 1 << "Step 2 of 4: Verify";
    QTest::newRow("last") << four << 3 << "Step 4 of 4: Finish";
    QTest::newRow("past the last") << four << 4 << "All steps done";
    // The count stays 4 even with one label. A step past the labels gets no name after its number.
    QTest::newRow("a step without a label") << QStringList{"Download"} << 2 << "Step 3 of 4";
}

void InstallationCardTest::stepperSaysItsCurrentStep() {
    QFETCH(QStringList, labels);
    QFETCH(int, activeStep);
    QFETCH(QString, description);
    InstallationStepper stepper(labels);
    // Through a step before, so the description follows a change and not only the start.
    stepper.setActiveStep(activeStep == 0 ? 1 : 0);
    stepper.setActiveStep(activeStep);
    const auto* accessible = QAccessible::queryAccessibleInterface(&stepper);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    // The name stays the labels joined with commas. Only the description carries the current step.
    QCOMPARE(accessible->text(QAccessible::Name), labels.mid(0, 4).join(QStringLiteral(", ")));
}

QTEST_MAIN(InstallationCardTest)
#include "tst_installation_card.moc"
