#pragma once

#include <QColor>
#include <QWidget>

class VeskTextBlock;

// A section heading of the overview: a short coloured capsule and the title beside it, which
// wraps in a narrow column.
class OverviewHeading : public QWidget {
    Q_OBJECT

public:
    OverviewHeading(const QString& title, const QColor& color, QWidget* parent = nullptr);

    [[nodiscard]] QString title() const;
    void setTitle(const QString& title);

private:
    VeskTextBlock* m_title;
};
