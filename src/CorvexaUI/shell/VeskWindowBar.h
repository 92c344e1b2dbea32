#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <optional>

class CorvexaStore;
class QLabel;
class QMenu;
class FineDivider;
class VeskSymbolView;

// One of the three coloured circles that close, minimize and zoom the window.
class WindowButton : public QAbstractButton {
    Q_OBJECT

public:
    WindowButton(const QColor& color, const QString& accessibleName, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// The window's own 40-point title bar: window buttons, the product name, the connection status.
// Pressing its empty area or the title moves the window.
class VeskWindowBar : public QWidget {
    Q_OBJECT

public:
    explicit VeskWindowBar(CorvexaStore& store, QWidget* parent = nullptr);

    // Places a menu's button after the window buttons (the desktop has no global menu bar).
    QAbstractButton* addMenu(const QString& title, QMenu* menu);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where a drag that the bar follows itself began: the pointer and the window's position.
    struct Drag {
        QPoint pressed;
        QPoint windowPosition;
    };

    void showConnection();

    CorvexaStore& m_store;
    class QHBoxLayout* m_leading;
    VeskSymbolView* m_statusSymbol;
    FineDivider* m_divider;
    QLabel* m_statusText;
    std::optional<Drag> m_drag;
};
