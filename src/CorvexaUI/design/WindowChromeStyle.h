#pragma once

#include "design/VeskComponentStyle.h"
#include "design/VeskTheme.h"

#include <QColor>
#include <QSize>
#include <array>

// The window's own bar, frame, notice toast and sheet host. Sizes are points.
namespace WindowChromeStyle {

inline constexpr QSize minimumWindow{1080, 740};
// The default text style of everything in the window.
inline constexpr double defaultTextSize = 13;
// The window background behind everything, before the first paint.
inline constexpr QColor windowBackground{20, 21, 25};
inline constexpr double frameRadius = 14;
inline constexpr double frameLineWidth = 1;

// The strips along the frameless window's border that resize it; a corner's strip reaches
// further along both edges, so corners are easy to catch.
inline constexpr int resizeEdgeWidth = 5;
inline constexpr int resizeCornerLength = 14;

inline constexpr int barHeight = 40;
inline constexpr int barSideInset = 20;
inline constexpr int windowButtonSpacing = 9;
inline constexpr int windowButtonSize = 12;
inline constexpr std::array<VeskTheme::GradientStop, 2> barFill{{
    {0.0, QColor(28, 29, 33)},
    {1.0, QColor(24, 25, 29)},
}};
inline constexpr QColor closeButton = VeskTheme::systemRed;
inline constexpr QColor minimizeButton{255, 190, 48};
inline constexpr QColor zoomButton{50, 200, 74};
inline constexpr double titleSize = 14;
inline constexpr int statusSpacing = 7;
inline constexpr double statusTextSize = 11;
// The status symbol takes the window's default text size.
inline constexpr double statusSymbolSize = 13;
// The menu button beside the window buttons, where the desktop has no global menu bar.
inline constexpr int menuButtonGap = 18;
inline constexpr double menuTextSize = 12;
// Its drop-down list, in the window's own dark colours.
inline constexpr QColor menuFill = VeskTheme::panelDeep;
inline constexpr QColor menuBorder = VeskTheme::border;
inline constexpr QColor menuText = VeskTheme::text;
inline constexpr QColor menuDisabledText = VeskTheme::muted;
inline constexpr QColor menuHighlight = VeskTheme::rgba(89, 244, 207, 0.17);
inline constexpr int menuRadius = 8;
inline constexpr int menuItemPadding = 6;

inline constexpr int pageInset = 28;
inline constexpr double ruleOpacity = 0.7;

inline constexpr int toastTop = 54;
inline constexpr int toastTrailing = 25;
inline constexpr int toastMaximumWidth = 360;
inline constexpr int toastInset = 15;
inline constexpr int toastSpacing = 12;
inline constexpr double toastRadius = 12;
inline constexpr double toastTextSize = 12;
inline constexpr double toastCloseSize = 10;
inline constexpr VeskShadowStyle toastShadow{VeskTheme::rgba(0, 0, 0, 0.4), 12, {0, 8}};
inline constexpr int noticeAnimationMs = 180;

// Dims the window behind a sheet, as the platform's modal sheets do.
inline constexpr QColor sheetScrim = VeskTheme::rgba(0, 0, 0, 0.45);
inline constexpr VeskShadowStyle sheetShadow{VeskTheme::rgba(0, 0, 0, 0.5), 24, {0, 12}};

// The card shown while the browser sign-in waits.
inline constexpr int browserCardWidth = 420;
inline constexpr int browserCardInset = 30;
inline constexpr int browserCardSpacing = 12;
inline constexpr double browserCardRadius = 14;
inline constexpr double browserTitleSize = 21;
inline constexpr double browserTextSize = 13;
inline constexpr double browserSymbolSize = 30;
inline constexpr int browserButtonGap = 12;

} // namespace WindowChromeStyle
