#pragma once

#include <QWidget>

class QLabel;

// The mark beside the product name over the maker's name; smaller when compact.
class BrandLockup : public QWidget {
    Q_OBJECT

public:
    explicit BrandLockup(bool compact = false, QWidget* parent = nullptr);

    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] QLabel* nameLabel() const { return m_name; }
    [[nodiscard]] QLabel* makerLabel() const { return m_maker; }

private:
    bool m_compact;
    QLabel* m_name;
    QLabel* m_maker;
};
