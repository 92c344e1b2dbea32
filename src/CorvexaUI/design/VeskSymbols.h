#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The design names its symbols by the platform's symbol names ("bell", "arrow.down.circle");
// here each is an icon embedded from Bootstrap Icons and tinted when drawn.
namespace VeskSymbols {

// The embedded icon file for a symbol name, or an empty text for a name the table lacks.
[[nodiscard]] QString iconPath(const QString& symbolName);
// Every symbol name the table covers.
[[nodiscard]] QStringList names();

// The square a symbol set at `fontSize` points occupies.
[[nodiscard]] double boxSide(double fontSize);

// Draws the symbol centred in `box`, fitted inside it, in `color`. An unknown name draws
// nothing.
void paint(QPainter& painter, const QString& symbolName, const QRectF& box, const QColor& color);

} // namespace VeskSymbols
