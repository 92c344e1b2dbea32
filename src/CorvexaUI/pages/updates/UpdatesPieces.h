#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <optional>

class QVariantAnimation;
class ShrinkingLabel;
class VeskSymbolView;

// Small pieces of the updates page's cards.

// One line of verbatim text that changes often: a new text repaints this widget and nothing
// else (its size never follows the text, so no layout runs). It takes the width it is given
// and cuts the text with an ellipsis when that is too narrow; a cut line tells its whole text in
// its tooltip.
class LiveText : public QWidget {
    Q_OBJECT

public:
    LiveText(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    // Whether the text is cut in the current width.
    [[nodiscard]] bool isCut() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
};

// A 5-point capsule track with the spectrum filling it from the leading edge; even at 0 a
// 4-point sliver shows.
class DownloadProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit DownloadProgressBar(QWidget* parent = nullptr);

    [[nodiscard]] double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    // The width the fill takes in the current width.
    [[nodiscard]] double fillWidth() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
};

// A small turning arc that says work is under way without saying how much; it turns only
// while shown.
class ActivitySpinner : public QWidget {
    Q_OBJECT

public:
    explicit ActivitySpinner(QWidget* parent = nullptr);

    [[nodiscard]] bool isTurning() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_turn;
    double m_angle = 0;
};

// "Version 1.2" on a faint violet rounded rectangle with a violet edge.
class VersionBadge : public QWidget {
    Q_OBJECT

public:
    explicit VersionBadge(QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// A symbol before a line of text, as the platform's label sets them: both at the text's size,
// in one colour (none: the inherited text colour).
class SymbolLabel : public QWidget {
    Q_OBJECT

public:
    SymbolLabel(const QString& symbol, const QString& text, double size, QFont::Weight weight,
                std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    // The end of the text that stays whole when the line is cut (a version after a name).
    void setKeptEnd(const QString& end);

private:
    VeskSymbolView* m_symbol;
    // A text too long for the width ends in an ellipsis rather than widening what holds it.
    ShrinkingLabel* m_text;
};

// "Close your DAW before continuing." in a faint gold box with a gold edge, as wide as offered.
class NoticeBox : public QWidget {
    Q_OBJECT

public:
    explicit NoticeBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
