/*
 * Sizes of the news page, its featured and grid story cards and its side-column cards, in points.
 * Most are doubles and are cast to int where layouts take them, so fractions such as
 * storyCategoryTracking matter only where a font or painter takes the value.
 */
#pragma once

#include "design/VeskTheme.h"

#include <QFont>

// Sizes of the news page and its side column, in points.
namespace NewsStyle {
// Gaps between the header, the empty state and the stories area in the page's vertical stack.
inline constexpr double pageSpacing = 25;
inline constexpr double headerSpacing = 8;
// Holds the empty state open when it stands alone under the header.
inline constexpr double emptyMinimumHeight = 400;
inline constexpr double columnsSpacing = 18;
inline constexpr double columnSpacing = 17;
inline constexpr double gridColumnSpacing = 8;
inline constexpr double gridRowSpacing = 17;
// The floor of each grid column's width; equal stretch shares out the rest.
inline constexpr double gridColumnMinimum = 10;
// The side column never grows or shrinks; the left column takes the remaining width.
inline constexpr double sideColumnWidth = 314;

// The featured story.
inline constexpr double featuredArtworkHeight = 276;
inline constexpr double featuredSpacing = 7;
inline constexpr double featuredMargin = 22;
inline constexpr double featuredCategorySize = 10;
inline constexpr double featuredCategoryTracking = 1;
inline constexpr double featuredTitleSize = 24;
inline constexpr double featuredSubtitleSize = 12;
// Added on top of featuredSpacing: 7 plus 9 leaves 16 above the buttons.
inline constexpr double actionTopMargin = 9;
inline constexpr double actionSpacing = 18;
inline constexpr double featuredRadius = 12;

// A story card of the grid.
inline constexpr double storyArtworkHeight = 133;
inline constexpr double storySpacing = 7;
inline constexpr double storySideMargin = 15;
inline constexpr double storyVerticalMargin = 14;
inline constexpr double storyTextMinimumHeight = 76;
inline constexpr double storyCategorySize = 9;
inline constexpr double storyCategoryTracking = 0.9;
inline constexpr double storyTitleSize = 16;
// A count of lines, not points, hence an int.
inline constexpr int storyTitleLines = 2;
inline constexpr double storyRadius = 11;
// Shared by both story kinds for the rounded clip's border.
inline constexpr double borderWidth = 1;

// The side column's cards.
inline constexpr double cardRadius = 12;
inline constexpr double summarySpacing = 18;
inline constexpr double summaryMargin = 22;
inline constexpr double cardTitleSize = 20;
inline constexpr double cardTitleSpacing = 8;
inline constexpr double summaryLabelSpacing = 12;
inline constexpr double summarySymbolWidth = 18;
inline constexpr double summarySymbolSize = 17;
inline constexpr double summaryTextSize = 12;
inline constexpr double summaryRowSpacing = 8;
// The connected row's check mark, at the page's default text size.
inline constexpr double connectedCheckSize = 13;
// Used on all four sides of the preferences card.
inline constexpr double preferencesMargin = 22;
inline constexpr double preferencesNoteSize = 11;
inline constexpr double preferencesNoteTop = 6;
inline constexpr double preferencesNoteBottom = 20;
inline constexpr double preferenceTitleSize = 11;
inline constexpr double preferencePadding = 12;
inline constexpr double noticeSpacing = 10;
inline constexpr double noticeMargin = 16;
inline constexpr double noticeSymbolSize = 21;
inline constexpr double noticeTextSpacing = 5;
inline constexpr double noticeNameSize = 12;
inline constexpr double noticeNoteSize = 10;
} // namespace NewsStyle
