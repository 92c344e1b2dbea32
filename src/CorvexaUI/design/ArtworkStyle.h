#pragma once

#include "design/VeskComponentStyle.h"

#include <QRect>
#include <QSize>

namespace ArtworkStyle {
// Product pictures: rounded clip and a drop shadow.
inline constexpr double pluginClipRadius = 5;
inline constexpr VeskShadowStyle pluginShadow{VeskTheme::rgba(0, 0, 0, 0.5), 9, {0, 8}};
// The stand-in for a product without artwork of its own.
inline constexpr double genericCardRadius = 9;
inline constexpr double genericPluginMarkSize = 65;
inline constexpr double genericPluginMarkOpacity = 0.8;
inline constexpr double genericNewsMarkSize = 80;
} // namespace ArtworkStyle

// The packaged concept images: their names, pixel sizes, and the crop rectangle of every
// region (x, y, width, height from the image's top-left corner).
namespace ConceptImages {
inline constexpr const char* product = "ProductArtwork";
inline constexpr const char* welcome = "WelcomeArtwork";
inline constexpr const char* update = "UpdateArtwork";
inline constexpr const char* studio = "StudioArtwork";

inline constexpr QSize productSize{1586, 992};
inline constexpr QSize otherSize{1585, 992};

inline constexpr QRect productMagnatrel{316, 316, 366, 226};
inline constexpr QRect productQx12{939, 338, 412, 179};
inline constexpr QRect productGlowmere{317, 623, 364, 201};
inline constexpr QRect productBramblekit{939, 621, 412, 207};
inline constexpr QRect generic{0, 0, 360, 200};

inline constexpr QRect welcomeMagnatrel{218, 353, 589, 282};
inline constexpr QRect welcomeQx12{55, 671, 445, 161};
inline constexpr QRect welcomeGlowmere{521, 670, 453, 162};

inline constexpr QRect installationMagnatrel{325, 253, 684, 229};

inline constexpr QRect studioScene{300, 184, 861, 355};
inline constexpr QRect meter{301, 723, 422, 157};
inline constexpr QRect drums{747, 723, 414, 157};
} // namespace ConceptImages
