#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QLabel;
class QPainter;
class QWidget;

// The window's text styles: the system font (Inter) at a size in points and a weight, with the
// tracking rule applied.

// −0.65 from 20 points up, else −0.18.
[[nodiscard]] double veskTracking(double size);

// The system font at `size` points and `weight`, letter spacing by the tracking rule.
[[nodiscard]] QFont veskFont(double size, QFont::Weight weight);
// The same font with an explicit letter spacing in points.
[[nodiscard]] QFont veskFont(double size, QFont::Weight weight, double tracking);

// Gives a widget and everything inside it that sets no font of its own this text style, and,
// when given, this text colour.
void veskText(QWidget* widget, double size, QFont::Weight weight,
              std::optional<QColor> color = std::nullopt);
// Sets the text (and symbol) colour that a widget's descendants inherit.
void veskForeground(QWidget* widget, const QColor& color);

// A label showing `text` verbatim (never rich text) in the given style.
[[nodiscard]] QLabel* veskLabel(const QString& text, double size, QFont::Weight weight,
                                std::optional<QColor> color = std::nullopt,
                                QWidget* parent = nullptr);

// A line cut with an ellipsis carries its whole text as its tooltip; a whole line carries none.
void veskToolTipWhenCut(QWidget* line, const QString& text, bool cut);

// The family the system font resolves to; loads Inter from the installed fonts if the font
// configuration does not already provide it.
[[nodiscard]] QString veskFontFamily();
