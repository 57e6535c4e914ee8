// SPDX-License-Identifier: MIT
// Resource numbers of Ridgecal's dialogs, controls, pictures and commands. Qt widgets
// carry them as objectName "ctl<number>" (dialogs "dlg<number>").
#pragma once

namespace ridgecal::ids {

inline constexpr int kAboutDialog = 100;
inline constexpr int kMainDialog = 102;
inline constexpr int kAboutMenuString = 101;
inline constexpr int kAboutCommand = 16;
inline constexpr int kProgramIcon = 128;

// Main dialog, current form.
inline constexpr int kStartLpi = 1043;
inline constexpr int kStepLpi = 1044;
inline constexpr int kStripWidth = 1046;
inline constexpr int kStripHeight = 1048;
inline constexpr int kGaps = 1050;
inline constexpr int kStripNumber = 1049;
inline constexpr int kPrintResolution = 1045;
inline constexpr int kBackgroundList = 1010;
inline constexpr int kColourButton = 1014;
inline constexpr int kStripsList = 1011;
inline constexpr int kStripsPicture = 1015;
inline constexpr int kScalingList = 1012;
inline constexpr int kCompressionList = 1016;
inline constexpr int kGenerate = 1047;
inline constexpr int kProgress = 1004;
inline constexpr int kStatus = 1009;
/// Message the colour button sends its parent when a colour was chosen.
inline constexpr int kCustomColourMessage = 1025;

// Main dialog, 1.0 form (edits, Generate/Save and progress share the numbers above).
inline constexpr int kWhiteRadio = 1000;
inline constexpr int kGreenRadio = 1001;
inline constexpr int kThinRadio = 1007;
inline constexpr int kThickRadio = 1008;
inline constexpr int kBilinearRadio = 1005;
inline constexpr int kByNeighborRadio = 1006;
inline constexpr int kFormatList = 1038;
inline constexpr int kAboutButton = 1002;
inline constexpr int kCloseButton = 2;

// About box.
inline constexpr int kHyperLink = 1003;

// Pictures.
inline constexpr int kThinLinesBitmap = 130;
inline constexpr int kThickLinesBitmap = 133;
inline constexpr int kGreenBitmap = 134;
inline constexpr int kWhiteBitmap = 136;

} // namespace ridgecal::ids
