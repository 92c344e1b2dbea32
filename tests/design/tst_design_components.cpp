/*
 * Tests for the Vesk design widgets, through their public API and through rendered pixels. They
 * cover letter tracking by font size, click and focus-ring behaviour of buttons and links, and
 * button sizing and pressed opacity. They also cover StudioCard's overlay and accent strip, the
 * SpectrumToggle switch, VeskHorizontalFit's choice between wide and narrow content, plain-text
 * labels, and embedded symbol icons. VeskTextBlock's line counting, cutting and height round out
 * the set. Widgets are drawn offscreen into transparent images by `rendered`. Tests that need real
 * input events show the widget and wait until it is exposed or active.
 */
#include "design/SectionHeader.h"
#include "design/SpectrumSwitch.h"
#include "design/SpectrumToggle.h"
#include "design/StudioCard.h"
#include "design/VeskButton.h"
#include "design/VeskComponentStyle.h"
#include "design/VeskEmptyState.h"
#include "design/VeskHorizontalFit.h"
#include "design/VeskLink.h"
#include "design/VeskSymbols.h"
#include "design/VeskTextBlock.h"
#include "design/VeskTypography.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QVBoxLayout>

namespace {

QImage rendered(QWidget& widget) {
    // Polishing first applies the style even to a widget that was never shown.
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A fixed-width stand-in for the wide or narrow content of a fit container.
class Block : public QWidget {
public:
    // The fit container learns the content width only through this size hint, 20 pixels high.
    explicit Block(int width)
        : m_width(width) {}
    [[nodiscard]] QSize sizeHint() const override { return {m_width, 20}; }

private:
    int m_width;
};

} // namespace

class DesignComponentsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trackingTightensFromTwentyPoints_data();
    void trackingTightensFromTwentyPoints();
    void buttonsEmitOnlyWhileEnabled_data();
    void buttonsEmitOnlyWhileEnabled();
    void buttonHeightAndMarginsFollowCompactness_data();
    void buttonHeightAndMarginsFollowCompactness();
    void quietButtonHasNoFaceAndEveryKindDimsWhilePressed();
    void cardOverlayLetsClicksThrough();
    void accentedCardDrawsTheTopStrip();
    void toggleFlipsOnlyFromTheSwitch();
    void horizontalFitShowsWideOnlyWhenItFits();
    void handedTextsAreShownVerbatim();
    void everySymbolResolvesToAnEmbeddedIcon();
    void textBlockWrapsAndCutsAtItsLineLimit_data();
    void textBlockWrapsAndCutsAtItsLineLimit();
    void textBlockHeightFollowsWidthAndSpacing();
    void focusRingShowsOnlyForKeyboardFocus_data();
    void focusRingShowsOnlyForKeyboardFocus();
};

// The cut-off lies between 19.5 and 20, and 20 itself counts as large. The avatar rows multiply a
// diameter by fontPerDiameter; their names record the products, 19.95 and 20.3, which fall either
// side of 20.
void DesignComponentsTest::trackingTightensFromTwentyPoints_data() {
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("tight");
    QTest::newRow("20 is large") << 20.0 << true;
    QTest::newRow("19.5 is small") << 19.5 << false;
    QTest::newRow("13 is small") << 13.0 << false;
    QTest::newRow("avatar 57 (19.95)") << 57 * AvatarStyle::fontPerDiameter << false;
    QTest::newRow("avatar 58 (20.3)") << 58 * AvatarStyle::fontPerDiameter << true;
}

void DesignComponentsTest::trackingTightensFromTwentyPoints() {
    QFETCH(double, size);
    QFETCH(bool, tight);
    // largeTracking is expected at and above 20 points, regularTracking below.
    const double expected = tight ? VeskTheme::largeTracking : VeskTheme::regularTracking;
    QCOMPARE(veskTracking(size), expected);
    const QFont font = veskFont(size, QFont::Normal);
    // veskFont must set tracking as an absolute amount, not a percentage of the font size.
    QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
    // Fonts keep letter spacing in 1/64 steps.
    QVERIFY(qAbs(font.letterSpacing() - expected) <= 1.0 / 64);
}

void DesignComponentsTest::buttonsEmitOnlyWhileEnabled_data() {
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("button") << false << true;
    QTest::newRow("disabled button") << false << false;
    QTest::newRow("link") << true << true;
    QTest::newRow("disabled link") << true << false;
}

// The owning pointer to QAbstractButton holds either a VeskLink or a VeskButton. The click lands
// at the centre of a widget sized to its own hint.
void DesignComponentsTest::buttonsEmitOnlyWhileEnabled() {
    QFETCH(bool, link);
    QFETCH(bool, enabled);
    std::unique_ptr<QAbstractButton> button;
    if (link)
        button = std::make_unique<VeskLink>(QStringLiteral("Details"), VeskTheme::secondary);
    else
        button = std::make_unique<VeskButton>(QStringLiteral("Update"));
    button->resize(button->sizeHint());
    button->setEnabled(enabled);
    QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, button->rect().center());
    // A disabled control must swallow the click, giving no clicked signal.
    QCOMPARE(clicks.count(), enabled ? 1 : 0);
}

void DesignComponentsTest::buttonHeightAndMarginsFollowCompactness_data() {
    QTest::addColumn<bool>("compact");
    QTest::newRow("regular") << false;
    QTest::newRow("compact") << true;
}

// Three rules are checked. Height is the style height. An empty label gives a width of exactly two
// side margins. A label adds its text advance in the style's font size and label weight, with the
// sum rounded up before the int conversion.
void DesignComponentsTest::buttonHeightAndMarginsFollowCompactness() {
    QFETCH(bool, compact);
    const auto& style = compact ? VeskButtonStyle::compact : VeskButtonStyle::regular;
    VeskButton empty(QString(), VeskButtonKind::outline, compact);
    VeskButton labelled(QStringLiteral("Download installer"), VeskButtonKind::outline, compact);
    QCOMPARE(empty.sizeHint().height(), int(style.height));
    QCOMPARE(empty.sizeHint().width(), int(2 * style.sideMargin));
    const QFontMetricsF metrics(veskFont(style.fontSize, VeskButtonStyle::labelWeight));
    QCOMPARE(labelled.sizeHint().width(),
             int(std::ceil(metrics.horizontalAdvance(labelled.title()) + 2 * style.sideMargin)));
}

void DesignComponentsTest::quietButtonHasNoFaceAndEveryKindDimsWhilePressed() {
    for (const auto kind :
         {VeskButtonKind::primary, VeskButtonKind::outline, VeskButtonKind::quiet}) {
        VeskButton button(QString(), kind);
        button.resize(120, 40);
        // Inside the face, away from border and label.
        const QPoint inside(30, 20);
        const int alpha = qAlpha(rendered(button).pixel(inside));
        if (kind == VeskButtonKind::quiet)
            QCOMPARE(alpha, 0);
        else
            QVERIFY(alpha > 0);
        button.setDown(true);
        const int pressed = qAlpha(rendered(button).pixel(inside));
        // Pressed alpha must be the unpressed alpha scaled by pressedOpacity, within one step of
        // rounding. For the quiet kind both are 0.
        QVERIFY(qAbs(pressed - qRound(alpha * VeskButtonStyle::pressedOpacity)) <= 1);
    }
}

void DesignComponentsTest::cardOverlayLetsClicksThrough() {
    // The first argument turns the accent strip on, matching the accented card below.
    StudioCard card(true, 12);
    auto* layout = new QVBoxLayout(&card);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new VeskButton(QStringLiteral("Inside"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
    card.resize(200, 100);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // The layer drawing the border and the strip covers the whole card, above the button:
    // clicks go through the window so that they meet it first.
    QTest::mouseClick(card.windowHandle(), Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(clicks.count(), 1);
}

void DesignComponentsTest::accentedCardDrawsTheTopStrip() {
    StudioCard accented(true, 12);
    StudioCard plain(false, 12);
    accented.resize(200, 100);
    plain.resize(200, 100);
    // Midway along the top edge the strip is between blue and magenta; without it, the gold
    // border shows.
    const QRgb strip = rendered(accented).pixel(100, 0);
    const QRgb border = rendered(plain).pixel(100, 0);
    // Blue above red marks the strip; red above blue marks the gold border.
    QVERIFY(qBlue(strip) > qRed(strip));
    QVERIFY(qRed(border) > qBlue(border));
}

void DesignComponentsTest::toggleFlipsOnlyFromTheSwitch() {
    SpectrumToggle toggle(QStringLiteral("Update notifications"));
    toggle.resize(300, 30);
    toggle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toggle));
    QSignalSpy flips(&toggle, &SpectrumToggle::flipped);

    // A click on the label must leave the toggle off.
    QTest::mouseClick(toggle.label(), Qt::LeftButton);
    QVERIFY(!toggle.isOn());

    SpectrumSwitch* switchButton = toggle.switchButton();
    QTest::mouseClick(switchButton, Qt::LeftButton);
    QVERIFY(toggle.isOn());
    QCOMPARE(flips.count(), 1);
    QCOMPARE(flips.first().first().toBool(), true);
    QCOMPARE(switchButton->accessibleDescription(), QStringLiteral("On"));
    // The switch state changes at once, but the knob animates: it is below 1 straight after the
    // click and reaches 1 later.
    QVERIFY(switchButton->knobProgress() < 1.0);
    QTRY_COMPARE(switchButton->knobProgress(), 1.0);

    // Setting the state from code moves the knob to 0 without animation and emits no flipped
    // signal.
    toggle.setOn(false);
    QCOMPARE(switchButton->knobProgress(), 0.0);
    QCOMPARE(flips.count(), 1);
}

// The wide content is shown when the container is at least as wide as its 300-pixel hint, so
// exactly 300 still fits. At 299 the narrow content takes over. At 50 it stays narrow even though
// its own 100 pixels no longer fit.
void DesignComponentsTest::horizontalFitShowsWideOnlyWhenItFits() {
    auto* wide = new Block(300);
    auto* narrow = new Block(100);
    VeskHorizontalFit fit(wide, narrow);
    fit.resize(300, 20);
    fit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fit));
    QVERIFY(fit.showsWide());
    QVERIFY(!wide->isHidden() && narrow->isHidden());
    fit.resize(299, 20);
    QVERIFY(!fit.showsWide());
    QVERIFY(wide->isHidden() && !narrow->isHidden());
    fit.resize(50, 20);
    QVERIFY(!fit.showsWide());
}

void DesignComponentsTest::handedTextsAreShownVerbatim() {
    const QString markup = QStringLiteral("<b>R&amp;D</b>");
    // The markup includes a tag and an entity. Plain-text labels must show both literally.
    SectionHeader header(markup, markup, markup);
    VeskEmptyState empty(markup, QStringLiteral("newspaper"), markup);
    SectionHeader bare(markup, markup);
    // A header built from two texts has no eyebrow label at all. Only the three-text header is
    // checked in the loop.
    QVERIFY(bare.eyebrowLabel() == nullptr);
    for (QLabel* label : {header.titleLabel(), header.subtitleLabel(), header.eyebrowLabel(),
                          empty.titleLabel(), empty.descriptionLabel()}) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), markup);
    }
}

// Every listed name must map to an existing file that loads as valid SVG. An unknown name gives an
// empty path.
void DesignComponentsTest::everySymbolResolvesToAnEmbeddedIcon() {
    const QStringList names = VeskSymbols::names();
    QVERIFY(names.contains(QStringLiteral("bell")));
    for (const QString& name : names) {
        const QString path = VeskSymbols::iconPath(name);
        QVERIFY2(QFile::exists(path), qPrintable(name));
        QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(name));
    }
    QVERIFY(VeskSymbols::iconPath(QStringLiteral("no.such.symbol")).isEmpty());

    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    VeskSymbols::paint(painter, QStringLiteral("bell"), QRectF(0, 0, 40, 40), VeskTheme::gold);
    // Painting an unknown symbol must draw nothing.
    VeskSymbols::paint(painter, QStringLiteral("no.such.symbol"), QRectF(0, 0, 40, 40), Qt::red);
    painter.end();
    bool inked = false;
    // Only fully opaque pixels are checked, so anti-aliased edge pixels blended with transparency
    // are skipped. At least one pixel must be inked.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                inked = true;
                QVERIFY(qAbs(qRed(image.pixel(x, y)) - VeskTheme::gold.red()) <= 2);
            }
    QVERIFY(inked);
}

// An expectedLines of 0 stands for "more than three lines", checked separately in the test. A
// limit of 0 means no limit. An empty paragraph still takes one line, so "a\n\nc" counts 3.
void DesignComponentsTest::textBlockWrapsAndCutsAtItsLineLimit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("expectedLines");
    QTest::addColumn<bool>("expectedCut");
    const QString word = QStringLiteral("word ");
    QTest::newRow("one short line") << QStringLiteral("Short") << 0 << 1 << false;
    QTest::newRow("wraps with no limit") << word.repeated(40) << 0 << 0 << false;
    QTest::newRow("cut at two lines") << word.repeated(40) << 2 << 2 << true;
    QTest::newRow("fits exactly its limit") << QStringLiteral("a\nb") << 2 << 2 << false;
    QTest::newRow("next paragraph past the limit") << QStringLiteral("a\nb\nc") << 2 << 2 << true;
    QTest::newRow("empty paragraph is one line") << QStringLiteral("a\n\nc") << 0 << 3 << false;
    QTest::newRow("empty paragraph past the limit") << QStringLiteral("a\n\nc") << 1 << 1 << true;
    QTest::newRow("markup stays text") << QStringLiteral("<b>bold</b>") << 1 << 1 << false;
}

void DesignComponentsTest::textBlockWrapsAndCutsAtItsLineLimit() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(int, expectedLines);
    QFETCH(bool, expectedCut);
    // Every row is laid out at 200 pixels in a 13-point font.
    VeskTextBlock block(text, veskFont(13, QFont::Normal));
    block.setMaximumLines(limit);
    const int width = 200;
    if (expectedLines == 0)
        QVERIFY(block.lineCount(width) > 3);
    else
        QCOMPARE(block.lineCount(width), expectedLines);
    QCOMPARE(block.isCut(width), expectedCut);
    // The accessible name keeps the full text even when the visible block is cut.
    QCOMPARE(block.accessibleName(), text);
}

// Height is the line count times the font line height, rounded up, plus the spacing between lines.
// For example, 5 lines of 16 pixels with spacing 4 give ceil(80 + 16) = 96.
void DesignComponentsTest::textBlockHeightFollowsWidthAndSpacing() {
    const QFont font = veskFont(13, QFont::Normal);
    VeskTextBlock block(QStringLiteral("word ").repeated(30), font);
    const double line = QFontMetricsF(font).height();
    const int narrowLines = block.lineCount(120);
    QVERIFY(narrowLines > block.lineCount(600));
    QCOMPARE(block.heightForWidth(120), int(std::ceil(narrowLines * line)));
    block.setLineSpacing(4);
    QCOMPARE(block.heightForWidth(120), int(std::ceil(narrowLines * line + (narrowLines - 1) * 4)));

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&block);
    layout->addStretch();
    host.resize(120, 800);
    host.show();
    // Inside a layout at width 120 the block settles at heightForWidth(120), and the stretch takes
    // the rest of the 800 pixels.
    QTRY_COMPARE(block.height(), block.heightForWidth(120));
    // The block lives on the stack, and host is destroyed first. Unparenting keeps host from
    // deleting it.
    layout->removeWidget(&block);
    block.setParent(nullptr);
}

// The ring depends on the last user input as well as on the focus reason. Tab, backtab and
// shortcut after a key press show it. A mouse or window-activation reason does not, and neither
// does a Tab reason that follows a click.
void DesignComponentsTest::focusRingShowsOnlyForKeyboardFocus_data() {
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("afterClick");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("ring");
    for (const bool link : {false, true}) {
        const char* kind = link ? "link" : "button";
        QTest::addRow("%s, tab", kind) << link << false << Qt::TabFocusReason << true;
        QTest::addRow("%s, backtab", kind) << link << false << Qt::BacktabFocusReason << true;
        QTest::addRow("%s, shortcut", kind) << link << false << Qt::ShortcutFocusReason << true;
        QTest::addRow("%s, click", kind) << link << true << Qt::MouseFocusReason << false;
        QTest::addRow("%s, window activation", kind)
            << link << false << Qt::ActiveWindowFocusReason << false;
        // What Qt does when a clicked control hides: it passes focus on with a Tab reason.
        QTest::addRow("%s, passed on after a click", kind)
            << link << true << Qt::TabFocusReason << false;
    }
}

void DesignComponentsTest::focusRingShowsOnlyForKeyboardFocus() {
    QFETCH(bool, link);
    QFETCH(bool, afterClick);
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, ring);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new VeskButton(QStringLiteral("Other"));
    // Both kinds derive from QAbstractButton. showsFocusRing is not on the base class, so the
    // lambda casts back to the concrete type.
    QAbstractButton* control = link ? static_cast<QAbstractButton*>(new VeskLink(
                                          QStringLiteral("Release notes"), VeskTheme::gold))
                                    : new VeskButton(QStringLiteral("Update"));
    layout->addWidget(other);
    layout->addWidget(control);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto showsRing = [&] {
        return link ? static_cast<VeskLink*>(control)->showsFocusRing()
                    : static_cast<VeskButton*>(control)->showsFocusRing();
    };
    // This is the unfocused picture that the focused and unfocused states are compared against.
    const QImage before = rendered(*control);

    // The user's last press: the pointer on the other control, or a key.
    if (afterClick)
        QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    else
        QTest::keyClick(other, Qt::Key_Shift);
    control->setFocus(reason);
    QTRY_VERIFY(control->hasFocus());
    QCOMPARE(showsRing(), ring);
    // The rendered pixels must change exactly when the ring is reported.
    QCOMPARE(rendered(*control) != before, ring);

    // Once focus leaves, the ring must go and the control must draw as it did before focus.
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!control->hasFocus());
    QVERIFY(!showsRing());
    QCOMPARE(rendered(*control), before);
}

QTEST_MAIN(DesignComponentsTest)
#include "tst_design_components.moc"
