#pragma once

#include <QList>

class QWidget;

// The keyboard's path through a window, in the order the window shows its controls: each
// widget before its content, the content of a layout in the layout's order (a grid row by row),
// then children the layout does not place, top to bottom and left to right. Qt's own chain
// follows the order widgets were made in, so a part built later is reached last wherever it
// shows.
namespace TabChain {

// Every widget under `top`, shown or not, in that order.
[[nodiscard]] QList<QWidget*> inOrder(QWidget& top);

// The control under `top` that Tab (or Backtab, for `next` false) reaches from `from`, round
// and round; null when no control under `top` takes Tab focus. `from` may be hidden: it keeps
// its place while it goes.
[[nodiscard]] QWidget* step(QWidget& top, const QWidget* from, bool next);

} // namespace TabChain
