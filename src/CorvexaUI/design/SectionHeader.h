#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

// A page or section heading: an optional small spaced-out eyebrow, the title at 29 points and
// a subtitle, leading-aligned. Texts are shown verbatim.
class SectionHeader : public QWidget {
    Q_OBJECT

public:
    SectionHeader(const QString& title, const QString& subtitle,
                  std::optional<QString> eyebrow = std::nullopt, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* titleLabel() const { return m_title; }
    [[nodiscard]] QLabel* subtitleLabel() const { return m_subtitle; }
    // Null without an eyebrow.
    [[nodiscard]] QLabel* eyebrowLabel() const { return m_eyebrow; }

private:
    QLabel* m_eyebrow = nullptr;
    QLabel* m_title;
    QLabel* m_subtitle;
};
