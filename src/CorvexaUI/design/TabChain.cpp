/*
 * Builds the tab order by walking the widget tree depth first. visit records a widget and then its
 * children: first those its layout places, in layout order with grids sorted by cell, then the
 * remaining non-window children sorted by position. step rebuilds that order on every call and
 * scans it cyclically from `from`.
 */
#include "design/TabChain.h"

#include <QGridLayout>
#include <QLayout>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

// Declared ahead because visit and visitChildren call each other.
void visit(QWidget& widget, QList<QWidget*>& order);

// The widgets `layout` places, nested layouts included, in the order they read.
void collect(QLayout& layout, QList<QWidget*>& placed) {
    QList<QLayoutItem*> items;
    for (int index = 0; index < layout.count(); ++index)
        items << layout.itemAt(index);
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        // Sorting by (row, column) puts a widget added at row 0 before one added earlier at row 1.
        // stable_sort keeps add order for items sharing a cell.
        const auto cell = [grid](QLayoutItem* item) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
            return std::pair(row, column);
        };
        std::stable_sort(items.begin(), items.end(),
                         [&](QLayoutItem* a, QLayoutItem* b) { return cell(a) < cell(b); });
    }
    for (QLayoutItem* item : items) {
        if (QWidget* widget = item->widget())
            placed << widget;
        else if (QLayout* inner = item->layout())
            collect(*inner, placed);
    }
}

void visitChildren(QWidget& parent, QList<QWidget*>& order) {
    QList<QWidget*> placed;
    if (QLayout* layout = parent.layout())
        collect(*layout, placed);
    const QSet<QWidget*> inLayout(placed.begin(), placed.end());
    // Children placed by hand (a grid of cards, two columns, a scroll area's viewport).
    QList<QWidget*> free;
    for (QObject* object : parent.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !inLayout.contains(child))
            free << child;
    }
    std::stable_sort(free.begin(), free.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    // A layout item may hold a widget with another parent, so only direct children are visited
    // here; windows are skipped in both lists.
    for (QWidget* child : placed)
        if (child->parentWidget() == &parent && !child->isWindow())
            visit(*child, order);
    for (QWidget* child : free)
        visit(*child, order);
}

void visit(QWidget& widget, QList<QWidget*>& order) {
    order << &widget;
    visitChildren(widget, order);
}

// What Qt itself lets Tab reach.
bool takesTabFocus(const QWidget& widget, const QWidget& top) {
    // A hidden top makes every candidate fail, so step returns null.
    return (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy() && widget.isEnabled() &&
           widget.isVisibleTo(&top) && top.isVisible();
}

} // namespace

namespace TabChain {

QList<QWidget*> inOrder(QWidget& top) {
    QList<QWidget*> order;
    visitChildren(top, order);
    return order;
}

QWidget* step(QWidget& top, const QWidget* from, bool next) {
    const QList<QWidget*> order = inOrder(top);
    const auto count = order.size();
    const auto at = order.indexOf(from);
    for (qsizetype offset = 1; offset <= count; ++offset) {
        // With five widgets and `from` at 3, Tab tries 4, 0, 1, 2, 3 and Backtab tries 2, 1, 0, 4,
        // 3; the last try is `from` itself and is skipped. When `from` is not in the list, Tab
        // starts at index 0 and Backtab at the end.
        const auto index = at < 0 ? (next ? offset - 1 : count - offset)
                                  : (at + (next ? offset : count - offset)) % count;
        QWidget* candidate = order.at(index);
        if (candidate != from && takesTabFocus(*candidate, top))
            return candidate;
    }
    return nullptr;
}

} // namespace TabChain
