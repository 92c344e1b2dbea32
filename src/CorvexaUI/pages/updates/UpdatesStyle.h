/*
 * Constants for the updates page and its pieces, one namespace per widget. Code reads them
 * unqualified through a using-directive inside the method that lays out or paints. Each is an
 * inline constexpr variable, so every file that includes this header shares one definition and can
 * use the values in constant expressions. Sizes are doubles: the layout code truncates them with
 * int(), while a painter can take a fractional value such as the spinner's 1.6 pen directly. Most
 * colours come from VeskTheme, and the rest are literal RGB triples or VeskTheme::rgba values.
 */
#pragma once

#include "design/VeskComponentStyle.h"

#include <QColor>
#include <QFont>
#include <array>

// Sizes, colours and fonts of the updates page and its pieces. Sizes are points.

namespace FormatSelectorStyle {
inline constexpr double spacing = 10;
inline constexpr double chipHeight = 32;
inline constexpr double chipSideMargin = 12;
inline constexpr double chipLabelSpacing = 7;
inline constexpr double fontSize = 11;
inline constexpr QFont::Weight weight = QFont::Normal;
inline constexpr double cornerRadius = 6;
inline constexpr double borderWidth = 1;
// The fill is white with a fourth rgba argument of only 0.025, a barely visible wash over the
// panel.
inline constexpr QColor fill = VeskTheme::rgba(255, 255, 255, 0.025);
// Close to the stepper's future ring, but a colour of its own.
inline constexpr QColor chosenBorder{108, 109, 120};
inline constexpr QColor border = VeskTheme::border;
inline constexpr QColor chosenSymbol = VeskTheme::cyan;
inline constexpr QColor symbol = VeskTheme::muted;
inline constexpr QColor label = VeskTheme::text;
} // namespace FormatSelectorStyle

namespace InstallationStepperStyle {
inline constexpr double stripHeight = 44;
// Four steps at a share of 0.25 each cover exactly the full width, so changing one of these two
// values needs the other to follow.
inline constexpr int steps = 4;
// The share of the width each step's column takes.
inline constexpr double columnShare = 0.25;
// The track and the progress line, from the first column's centre to the fourth's.
inline constexpr double lineTop = 11;
// The track and the progress line span from 11 to 13 points down the 44-point strip.
inline constexpr double lineHeight = 2;
inline constexpr QColor track = VeskTheme::border;
inline constexpr double circleSize = 23;
inline constexpr double labelSpacing = 7;
inline constexpr QColor doneFill = VeskTheme::cyan;
inline constexpr QColor doneRing = VeskTheme::cyan;
inline constexpr double doneRingWidth = 1.3;
inline constexpr QColor currentFill = VeskTheme::panelDeep;
inline constexpr QColor currentRing = VeskTheme::magenta;
// The current step's ring is nearly twice as thick as the done and future rings: 2.5 against 1.3.
inline constexpr double currentRingWidth = 2.5;
inline constexpr QColor futureFill = VeskTheme::panelDeep;
// Close to a chosen format chip's border, but a colour of its own.
inline constexpr QColor futureRing{108, 109, 119};
inline constexpr double futureRingWidth = 1.3;
inline constexpr double checkmarkSize = 10;
inline constexpr QColor checkmark = VeskTheme::graphite;
inline constexpr double labelSize = 10;
inline constexpr double labelTracking = VeskTheme::regularTracking;
inline constexpr QFont::Weight currentLabelWeight = QFont::DemiBold;
inline constexpr QFont::Weight labelWeight = QFont::Normal;
inline constexpr QColor currentLabel = VeskTheme::text;
inline constexpr QColor label = VeskTheme::secondary;
} // namespace InstallationStepperStyle

namespace InstallationCardStyle {
inline constexpr double padding = 24;
// This matches ReleaseNotesCardStyle::radius, so the card corners agree across the two columns.
inline constexpr double radius = 12;
inline constexpr double headerSpacing = 12;
inline constexpr double headerBottom = 19;
inline constexpr double nameSize = 23;
inline constexpr QFont::Weight nameWeight = QFont::DemiBold;
inline constexpr double artworkHeight = 205;
inline constexpr double artworkBottom = 21;
inline constexpr double stepperBottom = 24;
inline constexpr double titleSize = 24;
inline constexpr QFont::Weight titleWeight = QFont::DemiBold;
inline constexpr double descriptionSize = 12;
inline constexpr double descriptionTop = 5;
// The progress block.
inline constexpr double progressTop = 22;
inline constexpr double progressSpacing = 10;
// DownloadProgressBar fixes its height and its size hint to this value. setFraction also uses the
// same height as its cap margin when it repaints.
inline constexpr double barHeight = 5;
inline constexpr QColor barTrack = VeskTheme::border;
inline constexpr double statusSize = 11;
inline constexpr QColor pauseLinkColor = VeskTheme::gold;
// The complete block.
inline constexpr double completeTop = 24;
inline constexpr double completeSize = 13;
inline constexpr QColor completeColor = VeskTheme::green;
// The notice block.
inline constexpr double noticeTop = 18;
inline constexpr double noticeSize = 12;
inline constexpr double noticeSideMargin = 14;
inline constexpr double noticeHeight = 42;
inline constexpr double noticeRadius = 7;
// The fill and the border share one RGB and differ only in the fourth rgba argument, 0.025 against
// 0.75: a faint wash inside a strong edge.
inline constexpr QColor noticeFill = VeskTheme::rgba(232, 187, 105, 0.025);
inline constexpr QColor noticeBorder = VeskTheme::rgba(232, 187, 105, 0.75);
inline constexpr double noticeBorderWidth = 1;
inline constexpr double formatsTop = 15;
inline constexpr double footnoteTop = 7;
inline constexpr double footnoteSize = 10;
// The action row.
inline constexpr double actionsTop = 17;
inline constexpr double actionSpacing = 12;
// Wrapped lines of buttons sit as far apart as the buttons in a line.
inline constexpr double actionLineSpacing = actionSpacing;
inline constexpr double activitySize = 12;
} // namespace InstallationCardStyle

namespace VersionBadgeStyle {
inline constexpr double fontSize = 11;
inline constexpr QColor textColor{222, 204, 241};
inline constexpr double sideMargin = 10;
inline constexpr double topMargin = 5;
inline constexpr double radius = 5;
// The badge follows the same pattern as the notice: one RGB, with 0.13 for the fill and 0.5 for
// the border.
inline constexpr QColor fill = VeskTheme::rgba(171, 114, 255, 0.13);
inline constexpr QColor border = VeskTheme::rgba(171, 114, 255, 0.5);
inline constexpr double borderWidth = 1;
} // namespace VersionBadgeStyle

namespace ActivitySpinnerStyle {
// The platform's small control size.
inline constexpr double size = 16;
// paintEvent insets the arc by half this width, 0.8, and the pen takes the fractional value
// unchanged.
inline constexpr double lineWidth = 1.6;
// One full 360-degree turn takes this long before the animation loops.
inline constexpr int turnMs = 900;
inline constexpr QColor color = VeskTheme::secondary;
} // namespace ActivitySpinnerStyle

namespace ReleaseNotesCardStyle {
inline constexpr double padding = 23;
inline constexpr double radius = 12;
inline constexpr double spacing = 20;
inline constexpr double titleSize = 21;
inline constexpr QFont::Weight titleWeight = QFont::DemiBold;
inline constexpr double noteSpacing = 12;
inline constexpr double dotSize = 7;
inline constexpr double dotTop = 5;
// noteRow picks a colour by note position modulo the array size, so notes past the third reuse
// these colours in order.
inline constexpr std::array<QColor, 3> dotColors{VeskTheme::cyan, VeskTheme::violet,
                                                 VeskTheme::magenta};
inline constexpr double noteTextSpacing = 5;
inline constexpr double noteTitleSize = 13;
inline constexpr QFont::Weight noteTitleWeight = QFont::DemiBold;
inline constexpr double noteDetailSize = 11;
inline constexpr QColor noteDetail = VeskTheme::secondary;
inline constexpr QColor link = VeskTheme::magenta;
} // namespace ReleaseNotesCardStyle

namespace InstallationGuideStyle {
inline constexpr double stepSpacing = 12;
inline constexpr double numberSize = 12;
inline constexpr QFont::Weight numberWeight = QFont::Medium;
inline constexpr double numberFrame = 28;
inline constexpr double ringWidth = 1;
inline constexpr QColor firstNumber = VeskTheme::cyan;
inline constexpr QColor firstRing = VeskTheme::cyan;
inline constexpr QColor laterNumber = VeskTheme::magenta;
inline constexpr QColor laterRing = VeskTheme::violet;
inline constexpr double textSize = 12;
} // namespace InstallationGuideStyle

namespace QueueRowStyle {
inline constexpr double radius = 9;
inline constexpr double height = 49;
inline constexpr double sideMargin = 17;
inline constexpr double spacing = 13;
inline constexpr double symbolSize = 19;
inline constexpr double nameSize = 13;
inline constexpr QFont::Weight nameWeight = QFont::DemiBold;
inline constexpr double versionSize = 11;
inline constexpr QColor version = VeskTheme::secondary;
inline constexpr double pillSize = 10;
inline constexpr QColor pillText = VeskTheme::secondary;
// The pill's side margin matches VersionBadgeStyle::sideMargin, 10, while its top margin is 4
// against the badge's 5.
inline constexpr double pillSideMargin = 10;
inline constexpr double pillTopMargin = 4;
inline constexpr double pillBorderWidth = 1;
inline constexpr QColor pillBorder = VeskTheme::border;
inline constexpr double arrowSize = 12;
} // namespace QueueRowStyle

namespace UpdatesPageStyle {
// The header row's default spacing.
inline constexpr double headerSpacing = 8;
inline constexpr double spacing = 24;
inline constexpr double columnSpacing = 18;
inline constexpr double leftSpacing = 14;
inline constexpr double rightSpacing = 18;
// The right column's fixed width. The left column gets whatever remains beyond this and
// columnSpacing.
inline constexpr double rightWidth = 340;
inline constexpr double emptyMinimumHeight = 400;
// The download line sits this much closer to the divider than the page's spacing.
inline constexpr double downloadLineLift = 10;
inline constexpr double downloadLineSpacing = 8;
inline constexpr double downloadSymbolSize = 14;
inline constexpr double downloadTextSize = 11;
inline constexpr QColor downloadText = VeskTheme::secondary;
inline constexpr double switchSize = 11;
// The switch keeps this fixed width, so the download text, which has stretch 1, gives way first
// and elides.
inline constexpr double switchWidth = 225;
} // namespace UpdatesPageStyle
