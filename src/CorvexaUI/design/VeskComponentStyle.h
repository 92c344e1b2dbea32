#pragma once

#include "design/VeskTheme.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <array>

// Sizes, colours and timings of the shared components, one namespace per component.
// Sizes are points (logical pixels).

// A soft shadow: colour, blur radius and offset.
struct VeskShadowStyle {
    QColor color;
    double radius;
    QPointF offset;
};

namespace StudioCardStyle {
inline constexpr double defaultRadius = 12;
inline constexpr double borderWidth = 1;
inline constexpr double stripHeight = 1;
inline constexpr double accentedBlueOpacity = 0.1;
inline constexpr double accentedMagentaOpacity = 0.09;
inline constexpr double plainTintOpacity = 0.025;
// The accent strip along the top edge, leading to trailing.
inline constexpr std::array<VeskTheme::GradientStop, 4> strip{{
    {0.0, VeskTheme::clear},
    {1.0 / 3.0, VeskTheme::blue},
    {2.0 / 3.0, VeskTheme::magenta},
    {1.0, VeskTheme::clear},
}};
} // namespace StudioCardStyle

namespace VeskButtonStyle {
struct Size {
    double fontSize;
    double sideMargin;
    double height;
};
inline constexpr Size regular{13, 20, 40};
inline constexpr Size compact{12, 15, 34};
inline constexpr QFont::Weight labelWeight = QFont::DemiBold;
inline constexpr double cornerRadius = 8;
inline constexpr double borderWidth = 1;
inline constexpr double pressedOpacity = 0.75;
inline constexpr double labelSpacing = 12;
inline constexpr QColor primaryLabel{20, 21, 28};
// The primary fill runs top to bottom.
inline constexpr std::array<VeskTheme::GradientStop, 3> primaryFill{{
    {0.0, QColor(255, 173, 35)},
    {0.5, VeskTheme::orange},
    {1.0, QColor(255, 104, 0)},
}};
inline constexpr QColor outlineFill = VeskTheme::rgba(255, 255, 255, 0.025);
// The small activity spinner a button can show before its label.
inline constexpr double spinnerSize = 14;
inline constexpr double spinnerLineWidth = 1.6;
inline constexpr int spinnerTurnMs = 900;
} // namespace VeskButtonStyle

// The platform's plain button style: no frame, the label dims while pressed.
namespace VeskPlainButtonStyle {
inline constexpr double pressedOpacity = 0.7;
} // namespace VeskPlainButtonStyle

namespace VeskLinkStyle {
inline constexpr double focusRingRadius = 4;
inline constexpr double spacing = 6;
inline constexpr double fontSize = 12;
inline constexpr QFont::Weight weight = QFont::Medium;
inline constexpr double symbolSize = 10;
} // namespace VeskLinkStyle

namespace SpectrumToggleStyle {
inline constexpr double spacing = 15;
inline constexpr double width = 39;
inline constexpr double height = 22;
inline constexpr QColor offFill{72, 74, 84};
inline constexpr double knobSize = 18;
inline constexpr double knobInset = 2;
inline constexpr QColor knobColor = VeskTheme::white;
inline constexpr VeskShadowStyle knobShadow{VeskTheme::rgba(0, 0, 0, 0.2), 2, {0, 1}};
inline constexpr int slideMs = 160;
} // namespace SpectrumToggleStyle

namespace SectionHeaderStyle {
inline constexpr double spacing = 6;
inline constexpr double eyebrowSize = 10;
inline constexpr QFont::Weight eyebrowWeight = QFont::Medium;
inline constexpr double eyebrowTracking = 1.8;
inline constexpr double eyebrowBottomMargin = 6;
inline constexpr double titleSize = 29;
inline constexpr QFont::Weight titleWeight = QFont::DemiBold;
inline constexpr double subtitleSize = 13;
inline constexpr QFont::Weight subtitleWeight = QFont::Normal;
} // namespace SectionHeaderStyle

namespace VeskEmptyStateStyle {
inline constexpr double spacing = 14;
inline constexpr double margin = 24;
inline constexpr double symbolSize = 30;
inline constexpr double titleSize = 21;
inline constexpr QFont::Weight titleWeight = QFont::DemiBold;
inline constexpr double descriptionSize = 13;
inline constexpr double descriptionMaxWidth = 420;
} // namespace VeskEmptyStateStyle

namespace FineDividerStyle {
inline constexpr double height = 1;
inline constexpr double opacity = 0.55;
} // namespace FineDividerStyle

namespace AvatarStyle {
inline constexpr double fontPerDiameter = 0.35;
inline constexpr QFont::Weight weight = QFont::Medium;
inline constexpr std::array<VeskTheme::GradientStop, 2> fill{{
    {0.0, QColor(69, 67, 74)},
    {1.0, QColor(42, 42, 50)},
}};
inline constexpr QColor ring{90, 90, 100};
inline constexpr double ringWidth = 1;
} // namespace AvatarStyle

namespace IconCircleStyle {
inline constexpr double diameter = 34;
inline constexpr double symbolSize = 15;
inline constexpr double fillOpacity = 0.07;
inline constexpr double ringOpacity = 0.7;
inline constexpr double ringWidth = 1;
} // namespace IconCircleStyle

namespace CorvexaMarkStyle {
inline constexpr double ringWidth = 2;
inline constexpr VeskShadowStyle ringGlow{VeskTheme::rgba(34, 140, 255, 0.4), 4, {0, 0}};
inline constexpr double letterInset = 3;
// The letterform is drawn in a 48-unit box scaled to the space inside the inset.
inline constexpr double letterBox = 48;
inline constexpr double letterLineWidth = 2.3;
inline constexpr double letterMiterLimit = 10;
inline constexpr std::array<QPointF, 3> letterArch{{{12, 37}, {24, 9}, {36, 37}}};
inline constexpr std::array<QPointF, 2> letterBar{{{16, 29}, {29, 22}}};
inline constexpr std::array<VeskTheme::GradientStop, 3> letterStroke{{
    {0.0, QColor(255, 240, 193)},
    {0.5, VeskTheme::gold},
    {1.0, QColor(153, 113, 58)},
}};
} // namespace CorvexaMarkStyle

namespace BrandLockupStyle {
inline constexpr double spacing = 10;
inline constexpr double textSpacing = 3;
struct Size {
    double markSize;
    double nameSize;
    double makerSize;
};
inline constexpr Size regular{62, 34, 15};
inline constexpr Size compact{46, 23, 11};
inline constexpr QFont::Weight nameWeight = QFont::DemiBold;
inline constexpr QFont::Weight makerWeight = QFont::Normal;
} // namespace BrandLockupStyle

namespace VeskSymbolStyle {
// A symbol set at a font size of s fills a square of about s × this, like a glyph with its
// side bearings.
inline constexpr double boxPerPoint = 1.15;
} // namespace VeskSymbolStyle

// How a design shadow radius maps onto a blur kernel here: the design's radius is about one
// standard deviation, the blur below reaches about two.
inline constexpr double veskShadowBlurPerRadius = 2.0;

namespace VeskButtonStyle {
// The gap a platform label leaves between its symbol and its title.
inline constexpr double symbolSpacing = 8;
} // namespace VeskButtonStyle
