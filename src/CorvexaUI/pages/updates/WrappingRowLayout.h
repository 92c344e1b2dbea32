#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right, like words in a line: an item that does not fit the rest
// of the line starts the next one, and an item wider than a whole line is narrowed to the line
// (never below its minimum width). Each item is centred vertically in its line; hidden items
// take no room.
class WrappingRowLayout : public QLayout {
    Q_OBJECT

public:
    WrappingRowLayout(int spacing, int lineSpacing, QWidget* parent = nullptr);
    ~WrappingRowLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    [[nodiscard]] QLayoutItem* takeAt(int index) override;

    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures unless `apply`); returns the height taken,
    // margins included.
    int arrange(const QRect& rect, bool apply) const;
    [[nodiscard]] QList<QLayoutItem*> shownItems() const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_lineSpacing;
};
