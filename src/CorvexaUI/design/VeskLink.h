#pragma once

#include "design/KeyboardFocusRing.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

// A text link: the title (verbatim) in a colour, optionally followed by a small symbol, with no
// frame or background. Emits clicked() when pressed.
class VeskLink : public QAbstractButton {
    Q_OBJECT

public:
    VeskLink(const QString& title, const QColor& color, const QString& symbol = {},
             QWidget* parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QString symbol() const { return m_symbol; }

    void setTitle(const QString& title);
    void setColor(const QColor& color);
    // An empty name shows the title alone, with no gap after it.
    void setSymbol(const QString& symbol);

    // Whether the ring of keyboard focus shows.
    [[nodiscard]] bool showsFocusRing() const { return m_focusRing.shows(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] double titleWidth() const;
    [[nodiscard]] double symbolSide() const;
    void changed();

    QString m_title;
    QColor m_color;
    QString m_symbol;
    KeyboardFocusRing m_focusRing{*this};
};
