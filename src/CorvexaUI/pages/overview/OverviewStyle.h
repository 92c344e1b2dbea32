/*
 * Constants that lay out the overview page: spacing, margins, corner radii, font sizes and minimum
 * heights for the header, the metric cards, the featured product, the empty state, the news teaser
 * and the connection footer. Nothing here computes anything; code elsewhere reads the values by
 * name. Most are doubles in points. The QSize values give a width and a height together, the int
 * values are counts rather than distances, and the QFont::Weight values choose a font weight. The
 * chevron size is the only value tied to another style, through WindowChromeStyle.
 */
#pragma once

#include "design/VeskTheme.h"
#include "design/WindowChromeStyle.h"

#include <QFont>

// Sizes of the overview page, in points.
namespace OverviewStyle {
inline constexpr double pageSpacing = 22;
inline constexpr double headerSpacing = 18;
inline constexpr double searchWidth = 220;

inline constexpr double metricsSpacing = 16;
inline constexpr double metricSpacing = 14;
inline constexpr double metricSymbolSize = 25;
inline constexpr double metricTitleSize = 16;
// A font weight from QFont, not a point size.
inline constexpr QFont::Weight metricTitleWeight = QFont::Medium;
// A unitless factor of 0.8, unlike the point values around it.
inline constexpr double metricLeastScale = 0.8;
inline constexpr double metricSideMargin = 22;
inline constexpr double metricHeight = 72;
inline constexpr double cardRadius = 12;

inline constexpr double headingSpacing = 10;
inline constexpr double headingBarWidth = 3;
inline constexpr double headingBarHeight = 22;
inline constexpr double headingSize = 20;

inline constexpr double featuredSpacing = 18;
inline constexpr double summaryWidth = 246;
inline constexpr double featuredMargin = 22;
inline constexpr double featuredMinimumHeight = 324;
inline constexpr double productCardSpacing = 20;
inline constexpr double wideSpacing = 22;
// Width then height, 265 by 200, held as an integer QSize rather than a double.
inline constexpr QSize wideArtwork{265, 200};
inline constexpr double informationMinimumWidth = 235;
inline constexpr double narrowSpacing = 18;
inline constexpr double narrowArtworkHeight = 140;

inline constexpr double informationSpacing = 13;
inline constexpr double nameSize = 26;
// A count of text lines, not a distance in points.
inline constexpr int nameLines = 2;
inline constexpr double taglineSize = 13;
// Also a count of lines.
inline constexpr int taglineLines = 2;
inline constexpr double versionSize = 11;
inline constexpr double actionSpacing = 10;

inline constexpr double summarySpacing = 17;
inline constexpr double releaseTitleSize = 19;
inline constexpr double noteSpacing = 10;
inline constexpr double noteSize = 12;
inline constexpr double formatsSize = 10;

inline constexpr double emptySpacing = 12;
inline constexpr double emptyMargin = 24;
inline constexpr double emptyMinimumHeight = 260;
inline constexpr double emptyTextSize = 13;

// The news teaser and the connection footer.
inline constexpr double teaserSpacing = 16;
inline constexpr double titleRowSpacing = 8;
inline constexpr double storySpacing = 14;
inline constexpr double storyMargin = 14;
// The story artwork's width and height together, 118 by 94.
inline constexpr QSize storyArtwork{118, 94};
inline constexpr double storyArtworkRadius = 7;
inline constexpr double storyTextSpacing = 8;
inline constexpr double categorySize = 9;
inline constexpr double storyTitleSize = 17;
// The story row's chevron has no size of its own: it takes the window's default text size.
inline constexpr double storyChevronSize = WindowChromeStyle::defaultTextSize;
inline constexpr int storyTitleLines = 3;
// A count of stories, not points.
inline constexpr int teaserStories = 2;
// Width and height of the empty teaser's artwork, 170 by 94.
inline constexpr QSize emptyArtwork{170, 94};
inline constexpr double emptyArtworkRadius = 8;
inline constexpr double emptyTeaserSpacing = 16;
inline constexpr double emptyTeaserTextSpacing = 6;
inline constexpr double emptyTeaserMargin = 16;
inline constexpr double emptyTeaserTitleSize = 17;
inline constexpr double emptyTeaserTextSize = 12;

inline constexpr double footerSpacing = 12;
inline constexpr double footerSymbolSize = 22;
inline constexpr double footerTextSize = 11;
inline constexpr double footerSideMargin = 20;
inline constexpr double footerHeight = 54;
} // namespace OverviewStyle
