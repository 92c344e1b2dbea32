/*
 * Builds the window's text styles. It resolves the Inter family once, and if the system does not
 * list it, adds the packaged Inter files to the application's font database. It then makes
 * pixel-sized fonts with the theme's tracking and applies them, with an optional colour, to
 * widgets and to new plain-text labels. veskFont goes through veskFontFamily on every call, so the
 * family is registered before any font is built.
 */
#include "design/VeskTypography.h"

#include "design/VeskTheme.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {

const QString kFamily = QStringLiteral("Inter");

// Where the Debian package puts Inter, for systems whose font configuration misses it.
const QStringList kInstalledFontFolders{
    QStringLiteral("/usr/share/fonts/opentype/inter"),
    QStringLiteral("/usr/share/fonts/truetype/inter"),
};

bool familyKnown() {
    return QFontDatabase::families().contains(kFamily);
}

void loadInstalledInter() {
    for (const QString& folder : kInstalledFontFolders) {
        const QDir dir(folder);
        const QStringList files =
            dir.entryList({QStringLiteral("Inter-*.otf"), QStringLiteral("Inter-*.ttf")});
        for (const QString& file : files)
            QFontDatabase::addApplicationFont(dir.filePath(file));
    }
}

} // namespace

QString veskFontFamily() {
    // Initialised on the first call only, so the folders are scanned at most once per process and
    // later calls return the stored name.
    static const QString family = [] {
        if (!familyKnown())
            loadInstalledInter();
        // The name is returned even when no file was found; Qt then matches its nearest available
        // family for it.
        return kFamily;
    }();
    return family;
}

double veskTracking(double size) {
    // The boundary is inclusive: 20 gives -0.65, while 19.9 gives -0.18.
    return size >= VeskTheme::largeTextFrom ? VeskTheme::largeTracking : VeskTheme::regularTracking;
}

QFont veskFont(double size, QFont::Weight weight, double tracking) {
    QFont font(veskFontFamily());
    // Fonts take whole pixel sizes; a fractional size (an avatar's 19.95) rounds to the nearest.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont veskFont(double size, QFont::Weight weight) {
    return veskFont(size, weight, veskTracking(size));
}

void veskForeground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // All three roles are set because labels, text editors and buttons each read a different one.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

void veskText(QWidget* widget, double size, QFont::Weight weight, std::optional<QColor> color) {
    widget->setFont(veskFont(size, weight));
    if (color)
        veskForeground(widget, *color);
}

void veskToolTipWhenCut(QWidget* line, const QString& text, bool cut) {
    const QString tip = cut ? text : QString();
    // Comparing first skips setToolTip when nothing changed; an empty tip clears any tooltip the
    // line had.
    if (line->toolTip() != tip)
        line->setToolTip(tip);
}

QLabel* veskLabel(const QString& text, double size, QFont::Weight weight,
                  std::optional<QColor> color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The format is set before the text, so a string containing markup is never parsed as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    veskText(label, size, weight, color);
    return label;
}
