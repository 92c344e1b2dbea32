#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>

// A thin strip along one edge or at one corner of a frameless window that resizes it.
class WindowResizeGrip : public QWidget {
    Q_OBJECT

public:
    WindowResizeGrip(Qt::Edges edges, QWidget* window);

    [[nodiscard]] Qt::Edges edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where a drag that this strip follows itself began.
    struct Drag {
        QPoint pressed;
        QRect geometry;
    };

    Qt::Edges m_edges;
    std::optional<Drag> m_drag;
};

// Lets the user resize a frameless window from every edge and corner: the strips lie above the
// window's content, show the matching cursor and hand a press to the window system. They stand
// aside while the window is maximized or full screen.
class WindowResizeEdges : public QObject {
    Q_OBJECT

public:
    explicit WindowResizeEdges(QWidget& window);

    [[nodiscard]] const QList<WindowResizeGrip*>& grips() const { return m_grips; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget& m_window;
    QList<WindowResizeGrip*> m_grips;
};
