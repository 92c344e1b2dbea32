#pragma once

#include "design/VeskComponentStyle.h"

#include <QColor>
#include <QFont>
#include <array>

// Sizes, colours and fonts of the window shell's own views: the sidebar, the page header's
// account actions and the welcome page. Sizes are points (logical pixels).

namespace SidebarStyle {
inline constexpr double width = 238;
inline constexpr double sideMargin = 12;
// The column's fill, top to bottom.
inline constexpr std::array<VeskTheme::GradientStop, 2> fill{{
    {0.0, QColor(26, 27, 32)},
    {1.0, QColor(21, 22, 26)},
}};
// Margins around the product lockup at the top.
inline constexpr double lockupSideMargin = 11;
inline constexpr double lockupTopMargin = 29;
inline constexpr double lockupBottomMargin = 43;
inline constexpr double rowSpacing = 7;
// The least gap between the page rows and the settings row.
inline constexpr double minimumGap = 40;
inline constexpr double settingsBottomMargin = 18;
inline constexpr double dividerSideMargin = 10;
} // namespace SidebarStyle

namespace SidebarRowStyle {
inline constexpr double rowHeight = 44;
inline constexpr double sideMargin = 15;
inline constexpr double spacing = 14;
inline constexpr double symbolSize = 17;
inline constexpr double symbolFrameWidth = 20;
inline constexpr double titleSize = 13;
inline constexpr QFont::Weight selectedWeight = QFont::DemiBold;
inline constexpr QFont::Weight regularWeight = QFont::Normal;
inline constexpr QColor selectedSymbol = VeskTheme::seafoam;
inline constexpr QColor symbol = VeskTheme::gold;
// The selected row: a tinted fill, a spectrum edge and a faint seafoam glow.
inline constexpr double cornerRadius = 9;
inline constexpr double borderWidth = 1;
inline constexpr std::array<VeskTheme::GradientStop, 2> selectedFill{{
    {0.0, VeskTheme::rgba(89, 244, 207, 0.17)},
    {1.0, VeskTheme::rgba(34, 140, 255, 0.07)},
}};
inline constexpr VeskShadowStyle selectedGlow{VeskTheme::rgba(89, 244, 207, 0.16), 3, {0, 0}};
// The count of pending updates on the updates row.
inline constexpr double badgeSize = 21;
inline constexpr double badgeFontSize = 10;
inline constexpr QFont::Weight badgeWeight = QFont::DemiBold;
inline constexpr QColor badgeText{36, 24, 11};
inline constexpr QColor badgeFill = VeskTheme::orange;
} // namespace SidebarRowStyle

namespace SidebarAccountStyle {
inline constexpr double spacing = 10;
inline constexpr double avatarSize = 38;
inline constexpr double textSpacing = 4;
inline constexpr double nameSize = 13;
inline constexpr QFont::Weight nameWeight = QFont::DemiBold;
inline constexpr double statusSpacing = 5;
inline constexpr QColor dotColor = VeskTheme::green;
inline constexpr double dotSize = 6;
inline constexpr double statusSize = 10;
inline constexpr QColor statusColor = VeskTheme::secondary;
inline constexpr double chevronSize = 10;
inline constexpr QColor chevronColor = VeskTheme::secondary;
inline constexpr double sideMargin = 10;
inline constexpr double topMargin = 16;
inline constexpr double bottomMargin = 8;
} // namespace SidebarAccountStyle

namespace PageAccountActionsStyle {
inline constexpr double spacing = 17;
inline constexpr double bellSize = 19;
inline constexpr QColor bellColor = VeskTheme::gold;
// The dot over the bell's top-trailing corner, nudged outwards.
inline constexpr double dotSize = 6;
inline constexpr QColor dotColor = VeskTheme::orange;
inline constexpr QPointF dotOffset{2, -2};
inline constexpr double ruleWidth = 1;
inline constexpr double ruleHeight = 25;
inline constexpr QColor ruleColor = VeskTheme::border;
inline constexpr double avatarSize = 37;
} // namespace PageAccountActionsStyle

namespace WelcomePageStyle {
// Share of the page width the presentation column takes; the sign-in column takes the rest.
inline constexpr double leftColumnShare = 0.6;
inline constexpr double leftMargin = 40;
inline constexpr double lockupTopMargin = 8;
inline constexpr double headingSize = 39;
inline constexpr QFont::Weight headingWeight = QFont::DemiBold;
inline constexpr double headingTracking = -0.65;
inline constexpr double headingTopMargin = 39;
// Long titles shrink to this share of their size before they are cut.
inline constexpr double minimumTextScale = 0.7;
inline constexpr double flexibleMinimum = 20;
inline constexpr double closingSize = 14;
inline constexpr QFont::Weight closingWeight = QFont::Medium;
inline constexpr double closingBottomMargin = 3;
// The orbit behind the artworks reaches this far beyond the group on either side.
inline constexpr double orbitHeight = 350;
inline constexpr double orbitOverhang = 35;
inline constexpr double artworkSpacing = 18;
inline constexpr double magnatrelRatio = 2.09;
inline constexpr double magnatrelMaxWidth = 540;
inline constexpr double qx12Ratio = 2.76;
inline constexpr double glowmereRatio = 2.79;
// The sign-in column.
inline constexpr double rightLeadingMargin = 6;
inline constexpr double rightTrailingMargin = 34;
inline constexpr double rightVerticalMargin = 27;
inline constexpr double rightFlexibleMinimum = 10;
inline constexpr double systemNoteSize = 11;
inline constexpr QColor systemNoteColor = VeskTheme::secondary;
} // namespace WelcomePageStyle

namespace WelcomeSignInCardStyle {
inline constexpr double margin = 30;
// Added above and below the sign-in section on top of the margin.
inline constexpr double extraVerticalMargin = 22;
inline constexpr double titleSize = 25;
inline constexpr QFont::Weight titleWeight = QFont::DemiBold;
inline constexpr double titleTracking = -0.65;
inline constexpr double subtitleSize = 13;
inline constexpr double subtitleTopMargin = 10;
inline constexpr QColor subtitleColor = VeskTheme::secondary;
inline constexpr double buttonTopMargin = 48;
inline constexpr double buttonSpacing = 12;
inline constexpr double buttonSymbolSize = 17;
inline constexpr double secureTopMargin = 19;
inline constexpr double secureSpacing = 8;
inline constexpr double secureSymbolSize = 19;
inline constexpr QColor secureSymbolColor = VeskTheme::violet;
inline constexpr double noteSize = 11;
inline constexpr QColor noteColor = VeskTheme::secondary;
inline constexpr double dividerSideMargin = 30;
inline constexpr double linkSpacing = 25;
inline constexpr double linkVerticalMargin = 35;
inline constexpr double returnSpacing = 5;
inline constexpr QColor linkColor = VeskTheme::magenta;
// The surface runs from the top-trailing to the bottom-leading corner, under a metal edge.
inline constexpr std::array<VeskTheme::GradientStop, 2> surface{{
    {0.0, QColor(37, 35, 46)},
    {1.0, QColor(28, 29, 35)},
}};
inline constexpr double cornerRadius = 14;
inline constexpr double borderWidth = 1;
} // namespace WelcomeSignInCardStyle

namespace OrbitAccentStyle {
inline constexpr double lineWidth = 1.5;
inline constexpr double miterLimit = 10;
inline constexpr double rotationDegrees = -18;
inline constexpr VeskShadowStyle violetGlow{VeskTheme::rgba(171, 114, 255, 0.6), 14, {0, 0}};
inline constexpr VeskShadowStyle cyanGlow{VeskTheme::rgba(81, 221, 255, 0.4), 7, {0, 0}};
// The soft violet disc behind the ring: a fill blurred by this radius.
inline constexpr QColor haze = VeskTheme::rgba(171, 114, 255, 0.055);
inline constexpr double hazeBlur = 40;
// How far beyond its frame the blurred disc spreads (about three blur radii).
inline constexpr double hazeSpread = 3 * hazeBlur + 1;
// The haze and the glows are drawn at these fractions of the display resolution, then scaled
// up: being soft, they look the same.
inline constexpr double hazeResolution = 0.25;
inline constexpr double glowResolution = 0.5;
} // namespace OrbitAccentStyle
