/*
 * Turns a read-only QTextEdit into a frameless, transparent block of selectable lines whose height
 * follows its width. The lines become paragraphs of the document. The size hints measure a copy of
 * that document laid out at a given width.
 */
#include "design/SelectableText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

SelectableText::SelectableText(const QStringList& lines, const QFont& font, double lineSpacing,
                               const QColor& color, QWidget* parent)
    : QTextEdit(parent) {
    setReadOnly(true);
    setTabChangesFocus(true);
    // A click takes focus for copying the selection; Tab passes by, as it does any text.
    setFocusPolicy(Qt::ClickFocus);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(0, 0, 0, 0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, color);
    // A transparent base lets the parent's background show through the viewport.
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
    document()->setDocumentMargin(0);
    document()->setDefaultFont(font);

    // One paragraph per line, spaced below all but the last, so a copy gives the lines back
    // joined by line feeds.
    QTextCursor cursor(document());
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index > 0)
            cursor.insertBlock();
        QTextBlockFormat format;
        // Example: three lines get bottom margins of lineSpacing, lineSpacing and 0, so no gap
        // trails the last line.
        format.setBottomMargin(index + 1 < lines.size() ? lineSpacing : 0);
        cursor.setBlockFormat(format);
        cursor.insertText(lines[index]);
    }
    // A fixed vertical policy together with height-for-width makes layouts use heightForWidth() as
    // the widget's height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int SelectableText::heightForWidth(int width) const {
    // Measuring a clone leaves the shown document's layout untouched; the clone is deleted before
    // returning.
    auto* copy = document()->clone();
    copy->setTextWidth(width);
    const int height = int(std::ceil(copy->size().height()));
    delete copy;
    return height;
}

QSize SelectableText::sizeHint() const {
    const int width = int(std::ceil(document()->idealWidth()));
    return {width, heightForWidth(width)};
}

QSize SelectableText::minimumSizeHint() const {
    // The width may shrink to zero; the height is taken from the lines laid out at their ideal
    // width.
    return {0, heightForWidth(int(std::ceil(document()->idealWidth())))};
}
