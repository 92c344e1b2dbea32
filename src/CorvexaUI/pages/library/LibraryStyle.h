/*
 * Size, colour and font constants for the library page's search field, product filter, product
 * cards, page layout and detail sheet, grouped into one namespace per part. Colours are built from
 * VeskTheme values or from VeskTheme::rgba with an explicit alpha. The card and grid code combine
 * several of these values into derived sizes, so changing one constant can move another part's
 * layout.
 */
#pragma once

#include "design/VeskComponentStyle.h"

#include <QColor>
#include <QFont>

// Sizes, colours and fonts of the library page, its controls, its cards and the detail sheet.
// Sizes are points (logical pixels).

namespace SearchFieldStyle {
// The search field has a fixed height; its clear symbol is drawn smaller and dimmer than the
// leading symbol.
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

namespace ProductFilterStyle {
// ProductFilterSegment fixes every segment at exactly this width and the height below, so a longer
// filter text is not given more room.
inline constexpr double segmentWidth = 117;
inline constexpr double segmentHeight = 33;
// Within the control, the margin surrounds the whole row of segments and the spacing separates
// neighbouring segments.
inline constexpr double spacing = 2;
inline constexpr double margin = 2;
inline constexpr double textSize = 12;
inline constexpr QFont::Weight textWeight = QFont::Medium;
inline constexpr double segmentRadius = 7;
inline constexpr QColor selectedFill = VeskTheme::rgba(89, 244, 207, 0.12);
inline constexpr double borderWidth = 1;
inline constexpr double cornerRadius = 9;
inline constexpr QColor fill = VeskTheme::panelDeep;
inline constexpr QColor borderColor = VeskTheme::border;
} // namespace ProductFilterStyle

namespace ProductCardStyle {
// ProductCard fixes its height to this value, and ProductGrid adds gridSpacing to it for the row
// pitch: 245 + 16 = 261 points from one row's top to the next.
inline constexpr double height = 245;
inline constexpr double radius = 12;
// The card uses this margin on all four sides. With the minimum artwork width it gives the card's
// minimum width: 140 + 2 × 18 = 176 points.
inline constexpr double margin = 18;
inline constexpr double spacing = 17;
// The artwork takes this share of the card's width, but never less than the minimum.
inline constexpr double artworkShare = 0.53;
inline constexpr double minimumArtworkWidth = 140;
// Cards at least this wide show the larger name.
inline constexpr double wideFrom = 480;
// The card picks one of these two name sizes and recreates its name label only when the chosen
// size changes.
inline constexpr double wideNameSize = 22;
inline constexpr double regularNameSize = 19;
inline constexpr QFont::Weight nameWeight = QFont::DemiBold;
// This value goes to the name label as its least scale.
inline constexpr double nameLeastScale = 0.75;
inline constexpr double columnVerticalMargin = 14;
inline constexpr double taglineSize = 11;
inline constexpr double taglineTopMargin = 6;
// This is the maximum number of lines the tagline block shows.
inline constexpr int taglineLines = 2;
inline constexpr double statusTopMargin = 22;
inline constexpr double statusSpacing = 8;
// This is the minimum height of the expanding spacer above the action row, which pushes the
// actions to the bottom of the text column.
inline constexpr double actionsMinimumGap = 15;
inline constexpr double actionSpacing = 12;
// The "Update available" pill.
inline constexpr double pillTextSize = 10;
// The pill's size hint is its text width plus twice this margin, and its text height plus twice
// the vertical margin.
inline constexpr double pillSideMargin = 9;
inline constexpr double pillVerticalMargin = 5;
inline constexpr QColor pillText = VeskTheme::orange;
inline constexpr QColor pillFill = VeskTheme::rgba(255, 135, 10, 0.1);
inline constexpr QColor pillBorder = VeskTheme::rgba(255, 135, 10, 0.85);
// The pill's border is stroked inside its shape, so this width does not make the pill any larger.
inline constexpr double pillBorderWidth = 1;
inline constexpr double versionsSize = 10;
inline constexpr double installedSpacing = 7;
inline constexpr double installedSymbolSize = 16;
// The "ready to install" row also uses this value as its symbol size, so the symbol matches its
// text.
inline constexpr double statusTextSize = 11;
} // namespace ProductCardStyle

namespace LibraryPageStyle {
inline constexpr double spacing = 26;
inline constexpr double headerMinimumGap = 15;
// The platform's default gap between the items of a row.
inline constexpr double defaultSpacing = 8;
inline constexpr double searchWidth = 265;
inline constexpr double searchTopMargin = 18;
inline constexpr double actionsLeadingMargin = 15;
inline constexpr double actionsTopMargin = 14;
// The grid uses this gap both between its two columns and between rows. It is subtracted once from
// the grid's total height, so no gap follows the last row.
inline constexpr double gridSpacing = 16;
inline constexpr double emptyMinimumHeight = 360;
inline constexpr double emptySpacing = 12;
inline constexpr double emptySymbolSize = 28;
inline constexpr QColor emptySymbolColor = VeskTheme::violet;
inline constexpr double emptyTitleSize = 20;
inline constexpr double emptyDescriptionSize = 13;
} // namespace LibraryPageStyle

namespace DetailSheetStyle {
// The detail sheet's header and content each have their own margins.
inline constexpr double headerMargin = 22;
inline constexpr double brandSize = 12;
inline constexpr QFont::Weight brandWeight = QFont::Medium;
inline constexpr double closeSymbolSize = 12;
inline constexpr double contentMargin = 28;
inline constexpr double contentSpacing = 19;
inline constexpr double eyebrowSize = 10;
inline constexpr QFont::Weight eyebrowWeight = QFont::DemiBold;
// The eyebrow, note title and category each have their own tracking; the note title's value is
// negative.
inline constexpr double eyebrowTracking = 1.6;
inline constexpr double productNameSize = 29;
inline constexpr double artworkHeight = 210;
inline constexpr double bodySize = 13;
inline constexpr double descriptionLineSpacing = 4;
inline constexpr double metadataSize = 12;
inline constexpr double actionSpacing = 12;
// Release notes.
inline constexpr double releaseHeadingSize = 28;
inline constexpr double noteTitleSize = 17;
inline constexpr double noteTitleTracking = -0.18;
inline constexpr double noteSpacing = 8;
inline constexpr double noteVerticalMargin = 5;
// Story.
inline constexpr double storyArtworkRadius = 9;
inline constexpr double categoryTracking = 1.2;
inline constexpr double storyTitleSize = 27;
inline constexpr double storySubtitleSize = 15;
inline constexpr double paragraphLineSpacing = 6;
// Account.
inline constexpr double accountSpacing = 22;
inline constexpr double identitySpacing = 17;
inline constexpr double avatarSize = 58;
inline constexpr double identityTextSpacing = 6;
inline constexpr double accountNameSize = 25;
} // namespace DetailSheetStyle
