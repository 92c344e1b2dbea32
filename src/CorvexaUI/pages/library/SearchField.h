#pragma once

#include "design/KeyboardFocusRing.h"

#include <QWidget>

class CorvexaStore;
class PlainButton;
class QLineEdit;

// The product search: a field bound both ways to the store's search text, with a clear button
// while that text is not empty. Its height is its own; whoever embeds it sets its width. The
// field is built once and only ever updated, so typing is never interrupted.
class SearchField : public QWidget {
    Q_OBJECT

public:
    explicit SearchField(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* edit() const { return m_edit; }
    [[nodiscard]] PlainButton* clearButton() const { return m_clear; }
    // Whether the ring around the field shows, for the text reached by the keyboard.
    [[nodiscard]] bool showsFocusRing() const { return m_focusRing.shows(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void follow();

    CorvexaStore& m_store;
    QLineEdit* m_edit;
    PlainButton* m_clear;
    KeyboardFocusRing m_focusRing;
};
