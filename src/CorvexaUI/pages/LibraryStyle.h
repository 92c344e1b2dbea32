#pragma once

#include "design/VeskComponentStyle.h"

#include <QColor>
#include <QFont>

// Sizes, colours and fonts of the library page, its controls, its cards and the detail sheet.
// Sizes are points (logical pixels).

namespace SearchFieldStyle {
inline constexpr double height = 38;
inline constexpr double sideMargin = 12;
inline constexpr double spacing = 9;
inline constexpr double symbolSize = 15;
inline constexpr QColor symbolColor = VeskTheme::secondary;
inline constexpr double textSize = 12;
inline constexpr double clearSymbolSize = 11;
inline constexpr QColor clearSymbolColor = VeskTheme::muted;
inline constexpr QColor placeholderColor = VeskTheme::muted;
inline constexpr double cornerRadius = 8;
inline constexpr QColor fill = VeskTheme::rgba(0, 0, 0, 0.12);
inline constexpr QColor borderColor = VeskTheme::rgba(232, 187, 105, 0.7);
inline constexpr double borderWidth = 1;
inline constexpr QColor selection = VeskTheme::rgba(89, 244, 207, 0.3);
} // namespace SearchFieldStyle
