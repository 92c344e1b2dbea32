#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class VeskSymbolView;

// The placeholder of an empty list: a seafoam symbol, a title and a centred description that
// wraps within 420 points, 24 points of space all round. Texts are shown verbatim.
class VeskEmptyState : public QWidget {
    Q_OBJECT

public:
    VeskEmptyState(const QString& title, const QString& systemImage, const QString& description,
                   QWidget* parent = nullptr);

    [[nodiscard]] QLabel* titleLabel() const { return m_title; }
    [[nodiscard]] QLabel* descriptionLabel() const { return m_description; }
    [[nodiscard]] VeskSymbolView* symbolView() const { return m_symbol; }

private:
    VeskSymbolView* m_symbol;
    QLabel* m_title;
    QLabel* m_description;
};
