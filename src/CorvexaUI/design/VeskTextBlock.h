#pragma once

#include <QFont>
#include <QWidget>

// Several lines of verbatim text, wrapped at word boundaries to the width it is given, with an
// optional limit on the number of lines (the last one shown is cut with an ellipsis) and extra
// spacing between lines. Its height follows its width, so layouts can give it exactly the room
// it needs. A text cut by the limit tells its whole text in its tooltip. Drawn in the inherited
// text colour unless given one.
class VeskTextBlock : public QWidget {
    Q_OBJECT

public:
    VeskTextBlock(const QString& text, const QFont& font, QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return m_text; }
    // 0 shows every line.
    void setMaximumLines(int lines);
    // Points added between two lines, on top of the font's own line height.
    void setLineSpacing(double spacing);
    void setAlignment(Qt::Alignment alignment);
    void setTextColor(const QColor& color);

    // The lines the text takes at `width`, after the line limit.
    [[nodiscard]] int lineCount(int width) const;
    // Whether the text is cut at `width` by the line limit.
    [[nodiscard]] bool isCut(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line {
        QString text;
        double width = 0;
        // The paragraph's text from this line on, for cutting it with an ellipsis.
        QString rest;
    };
    [[nodiscard]] QList<Line> layoutLines(double width, bool* cut = nullptr) const;
    [[nodiscard]] double lineHeight() const;
    void textChanged();
    void followCut();

    QString m_text;
    QFont m_font;
    int m_maximumLines = 0;
    double m_lineSpacing = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QColor m_color;
};
