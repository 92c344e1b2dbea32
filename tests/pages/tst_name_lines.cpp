#include "StudioPagesFixture.h"
#include "design/ShrinkingLabel.h"
#include "design/VeskButton.h"
#include "design/VeskTextBlock.h"
#include "design/WindowChromeStyle.h"
#include "shell/CorvexaRootView.h"
#include "shell/NoticeToast.h"
#include "shell/SheetHost.h"
#include "store/CorvexaStore.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

// Where a product's name shows with its version.
enum class Surface {
    overview,
    news,
    library,
    productSheet,
    releaseNotesSheet,
    toast,
    updatesComplete
};
Q_DECLARE_METATYPE(Surface)

namespace {

const QString kVersion = QStringLiteral("1.1");
// How a line puts the version after the name: "Name 1.1", or "Name · v1.1" on the updates page.
const QStringList kVersionEnds{u' ' + kVersion, QStringLiteral(" \u00b7 v") + kVersion};

// One line of text as the window shows it.
struct ShownLine {
    QWidget* widget = nullptr;
    // The whole text the line stands for.
    QString text;
    // What it draws; empty when its end is lost.
    QString shown;
    bool cut = false;
    // Drawn past its own edge, without an ellipsis.
    bool clipped = false;
};

bool fits(const QString& text, const QFont& font, int width) {
    return QFontMetricsF(font).horizontalAdvance(text) <= width + 0.5;
}

ShownLine label(QLabel* label) {
    const QString whole =
        label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
    const int room = label->contentsRect().width();
    bool clipped = false;
    // A wrapping label breaks lines between words only; a word wider than the line is cut.
    const QStringList pieces =
        label->wordWrap() ? label->text().split(u' ') : QStringList{label->text()};
    for (const QString& piece : pieces)
        clipped = clipped || !fits(piece, label->font(), room);
    return {label, whole, clipped ? QString() : label->text(), label->text() != whole, clipped};
}

QList<ShownLine> linesIn(QWidget& top) {
    QList<ShownLine> lines;
    for (auto* line : top.findChildren<ShrinkingLabel*>())
        lines.append({line, line->text(), line->shownText(), line->isCut()});
    for (auto* block : top.findChildren<VeskTextBlock*>()) {
        const bool cut = block->isCut(block->width());
        lines.append({block, block->text(), cut ? QString() : block->text(), cut});
    }
    for (auto* button : top.findChildren<VeskButton*>()) {
        const bool cut = button->isTitleCut();
        lines.append({button, button->title(), cut ? QString() : button->title(), cut});
    }
    for (auto* text : top.findChildren<QLabel*>())
        lines.append(label(text));
    return lines;
}

// Lets every layout the last store change asked for run, nested ones included.
void settleLayouts() {
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

// Installs the selected product's update through the fake website, to the complete phase.
void completeInstallation(StoreHarness& harness) {
    auto& store = *harness.store;
    const auto installer =
        XeloInstallerDestination::localFile(QUrl::fromLocalFile(QStringLiteral("/tmp/long.pkg")));
    store.startDownload();
    runPendingTasks();
    harness.service->downloadCalls.last()->succeed(installer);
    runPendingTasks();
    store.launchInstaller();
    runPendingTasks();
    harness.service->prepareCalls.last()->succeed(installer);
    runPendingTasks();
    auto installed = store.products();
    for (auto& product : installed)
        product.installedVersion = product.latestVersion;
    harness.service->immediateSnapshot = fakeSnapshot(installed);
    store.checkInstallation();
    runPendingTasks();
}

// Brings up `surface` over the shown page and answers the widget that holds it.
QWidget* bringUp(CorvexaRootView& root, StoreHarness& harness, Surface surface) {
    auto& store = *harness.store;
    switch (surface) {
    case Surface::overview:
    case Surface::news:
    case Surface::library:
        return root.currentPage();
    case Surface::updatesComplete:
        completeInstallation(harness);
        return store.installPhase() == XeloInstallPhase::complete() ? root.currentPage() : nullptr;
    case Surface::productSheet:
        store.setSheet(CorvexaSheet::product(QStringLiteral("long")));
        return root.sheetHost();
    case Surface::releaseNotesSheet:
        store.setSheet(CorvexaSheet::releaseNotes(QStringLiteral("long")));
        return root.sheetHost();
    case Surface::toast:
        store.showNotice(store.products().first().name + u' ' + kVersion +
                         QStringLiteral(" is available."));
        return root.toast();
    }
    return nullptr;
}

CorvexaPage pageUnder(Surface surface) {
    switch (surface) {
    case Surface::news:
        return CorvexaPage::news;
    case Surface::library:
        return CorvexaPage::products;
    case Surface::updatesComplete:
        return CorvexaPage::updates;
    default:
        return CorvexaPage::overview;
    }
}

} // namespace

class NameLinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nameElidesButTheVersionStaysAndTheWholeTextIsTold_data();
    void nameElidesButTheVersionStaysAndTheWholeTextIsTold();
};

void NameLinesTest::nameElidesButTheVersionStaysAndTheWholeTextIsTold_data() {
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("window");
    const QList<std::pair<const char*, Surface>> surfaces{
        {"overview", Surface::overview},
        {"news", Surface::news},
        {"library", Surface::library},
        {"product sheet", Surface::productSheet},
        {"release notes sheet", Surface::releaseNotesSheet},
        {"toast", Surface::toast},
        {"updates, complete", Surface::updatesComplete}};
    auto names = longProductNames();
    names.insert(1, {"52 characters, no space",
                     QStringLiteral("GlowmereMasteringSuiteProfessionalStudioEditionXL20")});
    for (const auto& [surfaceName, surface] : surfaces)
        for (const auto& [nameName, name] : names)
            for (const QSize window : {QSize(1080, 740), QSize(1440, 930)})
                QTest::addRow("%s, %s, %d", surfaceName, nameName, window.width())
                    << surface << name << window;
}

// The news side card's "name 1.1" was a plain label: a long name was clipped with no ellipsis
// and took the version with it. The overview's featured name and the toast's notice were cut
// without telling the whole text. The updates page's complete line "Name · v1.1" was cut from
// its end.
void NameLinesTest::nameElidesButTheVersionStaysAndTheWholeTextIsTold() {
    QFETCH(Surface, surface);
    QFETCH(QString, name);
    QFETCH(QSize, window);
    auto product = fakeProduct(QStringLiteral("long"), QStringLiteral("1.0"), kVersion);
    product.name = name;
    auto harness = storeWith({product}, stories(3));
    auto& store = *harness->store;
    store.setPage(pageUnder(surface));
    CorvexaRootView root(store);
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.resize(window);
    root.show();
    QWidget* shown = bringUp(root, *harness, surface);
    QVERIFY(shown && shown->isVisible());
    settleLayouts();
    // The toast slides in (a finished installation brings one too); it is measured at rest.
    if (root.toast()->isVisible())
        QTRY_COMPARE(root.toast()->geometry().top(), WindowChromeStyle::toastTop);
    QCOMPARE(root.width(), window.width());

    int linesOnSurface = 0;
    for (const ShownLine& line : linesIn(root)) {
        if (!line.widget->isVisible() || !line.text.contains(name))
            continue;
        const QString what = QStringLiteral("\u201c%1\u201d in a %2")
                                 .arg(line.text, line.widget->metaObject()->className());
        linesOnSurface += shown->isAncestorOf(line.widget) ? 1 : 0;
        QVERIFY2(!line.clipped, qPrintable(what + QStringLiteral(" is clipped mid-word")));
        QVERIFY2(line.widget->mapTo(&root, QPoint(line.widget->width(), 0)).x() <= root.width(),
                 qPrintable(what + QStringLiteral(" leaves the window")));
        // A cut line tells its whole text to the pointer and to a screen reader.
        const auto* accessible = QAccessible::queryAccessibleInterface(line.widget);
        QCOMPARE(accessible->text(QAccessible::Name), line.text);
        QCOMPARE(line.widget->toolTip(), line.cut ? line.text : QString());
        // The name gives way, never the version after it.
        for (const QString& end : kVersionEnds)
            if (line.text.contains(name + end))
                QVERIFY2(line.shown.contains(end),
                         qPrintable(what + QStringLiteral(" loses its version")));
    }
    QVERIFY(linesOnSurface > 0);
}

QTEST_MAIN(NameLinesTest)
#include "tst_name_lines.moc"
