/*
 * Measures and places the layout's items with one routine, arrange, which heightForWidth runs only
 * to measure and setGeometry runs to move the items. Both sizeHint and arrange skip hidden items
 * through shownItems. sizeHint assumes a single line of items, while minimumSize is only the
 * widest and tallest item minimum plus margins.
 */
#include "pages/updates/WrappingRowLayout.h"

#include <algorithm>
#include <utility>

WrappingRowLayout::WrappingRowLayout(int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing) {}

WrappingRowLayout::~WrappingRowLayout() {
    // The layout owns the items it still holds; an item removed by takeAt has left m_items and
    // belongs to the caller.
    qDeleteAll(m_items);
}

void WrappingRowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int WrappingRowLayout::count() const {
    return int(m_items.size());
}

QLayoutItem* WrappingRowLayout::itemAt(int index) const {
    // QList::value gives nullptr for an index out of range, which QLayout callers expect at the
    // end of the items.
    return m_items.value(index);
}

QLayoutItem* WrappingRowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations WrappingRowLayout::expandingDirections() const {
    return {};
}

bool WrappingRowLayout::hasHeightForWidth() const {
    return true;
}

int WrappingRowLayout::heightForWidth(int width) const {
    // The zero height does not matter: arrange measures downward from the top and never reads the
    // rect's height.
    return arrange(QRect(0, 0, width, 0), false);
}

QList<QLayoutItem*> WrappingRowLayout::shownItems() const {
    QList<QLayoutItem*> shown;
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(shown),
                 [](const QLayoutItem* item) { return !item->isEmpty(); });
    return shown;
}

QSize WrappingRowLayout::sizeHint() const {
    // Everything on one line.
    int width = 0;
    int height = 0;
    const auto shown = shownItems();
    for (const auto* item : shown) {
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    // One gap between each pair of items: three items give two gaps, and none gives zero rather
    // than minus one.
    width += m_spacing * std::max(0, int(shown.size()) - 1);
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize WrappingRowLayout::minimumSize() const {
    // One item a line, each at its narrowest.
    QSize least(0, 0);
    for (const auto* item : shownItems())
        least = least.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return least.grownBy(margins);
}

void WrappingRowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.left();
    int top = area.top();
    int lineHeight = 0;
    QList<std::pair<QLayoutItem*, QRect>> line;
    const auto endLine = [&] {
        for (auto& [item, place] : line) {
            // Centres each item in its line: a 20-high item in a 30-high line starts 5 below the
            // line's top.
            place.moveTop(top + (lineHeight - place.height()) / 2);
            if (apply)
                item->setGeometry(place);
        }
        if (!line.isEmpty())
            top += lineHeight + m_lineSpacing;
        line.clear();
        x = area.left();
        lineHeight = 0;
    };
    for (auto* item : shownItems()) {
        const QSize hint = item->sizeHint();
        const int width =
            std::max(std::min(hint.width(), area.width()), item->minimumSize().width());
        // The first item of a line always stays on it, however wide, so an overwide item never
        // leaves an empty line behind.
        if (!line.isEmpty() && x + width > area.left() + area.width())
            endLine();
        line.append({item, QRect(x, 0, width, hint.height())});
        x += width + m_spacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    endLine();
    // Drops the line spacing added after the last line: two 20-high lines with spacing 8 leave top
    // 56 below the area, so used is 48; no items give 0.
    const int used = top > area.top() ? top - m_lineSpacing - area.top() : 0;
    return used + contentsMargins().top() + contentsMargins().bottom();
}
