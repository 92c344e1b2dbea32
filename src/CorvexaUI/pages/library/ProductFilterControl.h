#pragma once

#include "design/AccessibleControl.h"
#include "design/KeyboardFocusRing.h"
#include "store/Models.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class CorvexaStore;

// One segment of the filter control: the filter's display text, highlighted while selected. One
// of a set, it reads as a radio button.
class ProductFilterSegment : public QAbstractButton, public AccessibleControl {
    Q_OBJECT

public:
    explicit ProductFilterSegment(XeloProductFilter filter, QWidget* parent = nullptr);

    [[nodiscard]] XeloProductFilter filter() const { return m_filter; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool showsFocusRing() const { return m_focusRing.shows(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The store decides the selection: a click asks it, and the control checks the segment back.
    void nextCheckState() override {}

private:
    XeloProductFilter m_filter;
    KeyboardFocusRing m_focusRing{*this};
};

// Three segments choosing the store's filter; the highlight follows the filter whoever sets it.
class ProductFilterControl : public QWidget {
    Q_OBJECT

public:
    explicit ProductFilterControl(CorvexaStore& store, QWidget* parent = nullptr);

    [[nodiscard]] const QList<ProductFilterSegment*>& segments() const { return m_segments; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    CorvexaStore& m_store;
    QList<ProductFilterSegment*> m_segments;
};
