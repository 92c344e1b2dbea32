/*
 * Surrounds a top-level widget with eight child grips, four edge strips and four corner squares,
 * that resize the window when dragged. WindowResizeEdges creates the grips and watches the window
 * through an event filter. It re-places them on each resize, show, state change and added child,
 * raises them above the window's other children, and hides them while the window is maximized or
 * full screen. Each grip first asks the window system to resize; only if that fails does it record
 * the press and compute the new geometry itself on every move, clamped to the window's size
 * limits.
 */
#include "shell/WindowResizeEdges.h"

#include "design/WindowChromeStyle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

namespace Style = WindowChromeStyle;

namespace {
Qt::CursorShape cursorFor(Qt::Edges edges) {
    // The two diagonal corner pairs get the diagonal cursors. Any other set that includes a left
    // or right edge is horizontal, which leaves top and bottom as vertical.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

// `start` with the given edges moved by `delta`, each kept where the window's size limits allow;
// the opposite edges stay put.
QRect resized(QRect start, Qt::Edges edges, QPoint delta, QSize minimum, QSize maximum) {
    QRect target = start;
    if (edges & Qt::LeftEdge)
        target.setLeft(std::clamp(start.left() + delta.x(), start.right() + 1 - maximum.width(),
                                  start.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge)
        target.setRight(std::clamp(start.right() + delta.x(), start.left() - 1 + minimum.width(),
                                   start.left() - 1 + maximum.width()));
    if (edges & Qt::TopEdge)
        target.setTop(std::clamp(start.top() + delta.y(), start.bottom() + 1 - maximum.height(),
                                 start.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        target.setBottom(std::clamp(start.bottom() + delta.y(), start.top() - 1 + minimum.height(),
                                    start.top() - 1 + maximum.height()));
    return target;
}

bool standsAside(const QWidget& window) {
    // Grips are not needed in these states, since a maximized or full-screen window fills its
    // area.
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}
} // namespace

WindowResizeGrip::WindowResizeGrip(Qt::Edges edges, QWidget* window)
    : QWidget(window)
    , m_edges(edges) {
    setCursor(cursorFor(edges));
}

void WindowResizeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Ignoring the press lets buttons other than the left one propagate to the window.
        event->ignore();
        return;
    }
    auto* handle = window()->windowHandle();
    // On success the window system runs the resize and no Drag is kept, so mouseMoveEvent does
    // nothing.
    if (handle && handle->startSystemResize(m_edges))
        return;
    // A window system that cannot resize for us: follow the pointer here.
    m_drag = Drag{event->globalPosition().toPoint(), window()->geometry()};
}

void WindowResizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag)
        return;
    auto* target = window();
    // Per dimension, the effective minimum is the larger of the explicit minimum and the layout's
    // minimum hint, so a drag the grip follows itself cannot squeeze the contents below what they
    // need.
    const auto minimum = target->minimumSize().expandedTo(target->minimumSizeHint());
    // The new geometry is always computed from the geometry at the press, not the current one, so
    // clamping in earlier moves never builds up.
    target->setGeometry(resized(m_drag->geometry, m_edges,
                                event->globalPosition().toPoint() - m_drag->pressed, minimum,
                                target->maximumSize()));
}

void WindowResizeGrip::mouseReleaseEvent(QMouseEvent*) {
    m_drag.reset();
}

WindowResizeEdges::WindowResizeEdges(QWidget& window)
    : QObject(&window)
    , m_window(window) {
    for (const Qt::Edges edges :
         {Qt::Edges(Qt::TopEdge), Qt::Edges(Qt::BottomEdge), Qt::Edges(Qt::LeftEdge),
          Qt::Edges(Qt::RightEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
          Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge})
        m_grips.append(new WindowResizeGrip(edges, &window));
    window.installEventFilter(this);
    place();
}

bool WindowResizeEdges::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowStateChange:
    // Children added later would cover the strips.
    case QEvent::ChildAdded:
        place();
        break;
    default:
        break;
    }
    // The filter only reacts to events; it never consumes one, so the window still handles each of
    // them.
    return QObject::eventFilter(watched, event);
}

void WindowResizeEdges::place() {
    const auto area = m_window.rect();
    const int edge = Style::resizeEdgeWidth;
    const int corner = Style::resizeCornerLength;
    const bool shown = !standsAside(m_window);
    for (auto* grip : m_grips) {
        const auto edges = grip->edges();
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        // A corner is a square; an edge runs between the corners.
        const int width = horizontal ? (vertical ? corner : edge) : area.width() - 2 * corner;
        const int height = vertical ? (horizontal ? corner : edge) : area.height() - 2 * corner;
        const int x = edges & Qt::LeftEdge    ? 0
                      : edges & Qt::RightEdge ? area.width() - width
                                              : corner;
        const int y = edges & Qt::TopEdge      ? 0
                      : edges & Qt::BottomEdge ? area.height() - height
                                               : corner;
        grip->setGeometry(x, y, width, height);
        // Hidden grips neither resize the window nor show resize cursors over a maximized or
        // full-screen window.
        grip->setVisible(shown);
        // Raising each grip on every placement keeps it above children added after it.
        grip->raise();
    }
}
