/*
 * Constants for the settings page: spacings, margins, radii, font sizes and weights in points for
 * the header, the tab list, the content card and each of the three tabs, plus the tab list's
 * colours. SettingsPage.cpp reads them unqualified through a using-directive. The three tab
 * colours work in pairs: chosenTabFill and chosenTabText apply while a tab is checked, and tabText
 * applies otherwise.
 */
#pragma once

#include "design/VeskTheme.h"

#include <QFont>

// Sizes and colours of the settings page, in points.
namespace SettingsStyle {
inline constexpr double pageSpacing = 26;
inline constexpr double headerSpacing = 8;
inline constexpr double tabRowSpacing = 21;

// The tab list.
inline constexpr double tabListWidth = 170;
inline constexpr double tabSpacing = 5;
inline constexpr double tabTitleSize = 13;
// A QFont weight rather than a size.
inline constexpr QFont::Weight tabTitleWeight = QFont::Medium;
inline constexpr double tabSideMargin = 14;
inline constexpr double tabHeight = 39;
inline constexpr double tabRadius = 7;
// Mostly transparent, with an alpha of 0.14, so the surface beneath shows through the chosen tab.
inline constexpr QColor chosenTabFill = VeskTheme::rgba(171, 114, 255, 0.14);
// Opaque, since it has no alpha component.
inline constexpr QColor chosenTabText{221, 196, 255};
inline constexpr QColor tabText = VeskTheme::secondary;

// The content card.
inline constexpr double cardMargin = 27;
inline constexpr double cardRadius = 12;
inline constexpr double titleSize = 20;
inline constexpr double subtitleSize = 12;
inline constexpr double subtitleTop = 6;
// The preferences and downloads tabs leave different gaps below their subtitles, 20 and 22 points.
inline constexpr double preferencesSubtitleBottom = 20;
inline constexpr double downloadsSubtitleBottom = 22;

// A toggle row and the rows like it.
inline constexpr double rowPadding = 19;
inline constexpr double rowTextSpacing = 5;
inline constexpr double rowTitleSize = 13;
// A QFont weight, not points.
inline constexpr QFont::Weight rowTitleWeight = QFont::Medium;
inline constexpr double rowSubtitleSize = 11;
inline constexpr double notificationsButtonTop = 18;

// The downloads tab.
inline constexpr double formatsBottom = 24;
inline constexpr double locationPadding = 22;
inline constexpr double locationRowSpacing = 8;
inline constexpr double defaultSize = 12;
inline constexpr double folderListSize = 11;
// The extra spacing between the folder lines, passed to SelectableText.
inline constexpr double folderListLineSpacing = 8;
inline constexpr double folderListTop = 22;

// The account tab.
inline constexpr double identitySpacing = 15;
inline constexpr double identityBottom = 25;
inline constexpr double avatarSize = 50;
inline constexpr double nameSize = 20;
inline constexpr double emailSize = 12;
inline constexpr double connectedSize = 13;
inline constexpr double connectedSpacing = 8;
inline constexpr double connectedPadding = 22;
inline constexpr double ownedSize = 12;
inline constexpr double ownedBottom = 24;
inline constexpr double actionSpacing = 8;
} // namespace SettingsStyle
