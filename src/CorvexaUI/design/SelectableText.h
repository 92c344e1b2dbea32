#pragma once

#include <QFont>
#include <QTextEdit>

// Read-only lines the user can select and copy, drawn without a frame or background, with
// extra space between the lines, as tall as its lines.
class SelectableText : public QTextEdit {
    Q_OBJECT

public:
    SelectableText(const QStringList& lines, const QFont& font, double lineSpacing,
                   const QColor& color, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
};
