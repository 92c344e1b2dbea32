#pragma once

#include <QAbstractButton>

class QGraphicsOpacityEffect;

// A frameless button whose label is ordinary widgets laid out inside it. The whole rectangle
// takes clicks (the label's widgets let them through) and the label dims while pressed.
class PlainButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PlainButton(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void updatePressed();

    QGraphicsOpacityEffect* m_dimming;
};
