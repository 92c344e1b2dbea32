#pragma once

#include <QFont>
#include <QWidget>

// One line of text (verbatim) that shrinks, down to a least scale, to fit the width it is given,
// and is cut with an ellipsis when even that is too wide; a cut line tells its whole text in its
// tooltip. A kept end (a version after a name) is never cut: the ellipsis goes before it. Drawn
// in the inherited text colour.
class ShrinkingLabel : public QWidget {
    Q_OBJECT

public:
    ShrinkingLabel(const QString& text, const QFont& font, double minimumScale,
                   QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    // The end of the text that stays whole when the line is cut; none when the text does not end
    // with it.
    void setKeptEnd(const QString& end);
    // The text as drawn in the current width, ellipsis included.
    [[nodiscard]] QString shownText() const;
    // The scale the text is drawn at in the current width, between the least scale and 1.
    [[nodiscard]] double scale() const { return m_scale; }
    // Whether the text is cut in the current width.
    [[nodiscard]] bool isCut() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] double naturalWidth() const;
    [[nodiscard]] QString keptEnd() const;
    void updateScale();

    QString m_text;
    QString m_keptEnd;
    QFont m_font;
    double m_minimumScale;
    double m_scale = 1;
};
