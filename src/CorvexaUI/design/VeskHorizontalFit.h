#pragma once

#include <QWidget>

// Shows `wide` while its ideal width fits the width this container is given, otherwise
// `narrow` (also when neither fits). The choice is made again on every resize. Takes ownership
// of both.
class VeskHorizontalFit : public QWidget {
    Q_OBJECT

public:
    VeskHorizontalFit(QWidget* wide, QWidget* narrow, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* wide() const { return m_wide; }
    [[nodiscard]] QWidget* narrow() const { return m_narrow; }
    [[nodiscard]] bool showsWide() const { return m_showsWide; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool wideFits(int width) const;
    [[nodiscard]] QWidget* chosen(int width) const;
    void choose();

    QWidget* m_wide;
    QWidget* m_narrow;
    bool m_showsWide = false;
};
