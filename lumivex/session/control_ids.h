// SPDX-License-Identifier: MIT
// Numbers of the main dialog (102), its controls and the commands of its menu (141),
// and of the small dialogs that several others open.
// A button and a menu item that do the same thing share one command number; commands
// that open a dialog without a control of their own are named by the dialog's number.
#pragma once

namespace lumivex::ids {

inline constexpr int kMainDialog = 102;
inline constexpr int kMainMenu = 141;

// --- controls of dialog 102 ---------------------------------------------------------
inline constexpr int kProcess = 1;
inline constexpr int kExit = 2;
inline constexpr int kFileList = 1000;
inline constexpr int kAdd = 1001;
inline constexpr int kDelete = 1002;
inline constexpr int kUp = 1003;
inline constexpr int kDown = 1004;
inline constexpr int kFileInfo = 1005;
inline constexpr int kClearAll = 1007;
inline constexpr int kOptionsButton = 1040; ///< runs kOptions
inline constexpr int kPrint = 1041;
inline constexpr int kSave = 1042;
inline constexpr int kSort = 1052;
inline constexpr int kInvertOrder = 1053;
inline constexpr int kDuplicate = 1102;
inline constexpr int kTransparency = 1114;
inline constexpr int kNewImage = 1195;
inline constexpr int kInsertAnim = 1197;
/// The "HELP" element at the right end of the menu bar (it has no number of its own).
inline constexpr int kHelpElement = 1471;

// --- commands of menu 141 -----------------------------------------------------------
inline constexpr int kSaveProject = 32771;
inline constexpr int kMode3d = 32772;
inline constexpr int kOpenProject = 32773;
inline constexpr int kHelpIndex = 32774;
inline constexpr int kAbout = 32775;
inline constexpr int kOptions = 32776;
inline constexpr int kCalcInput = 32778;
inline constexpr int kCalcOutput = 32779;
inline constexpr int kLineScreenTest = 32780;
inline constexpr int kToBarrier = 32781;
inline constexpr int kAlignmentSettings = 32782;
inline constexpr int kPrintFile = 32783;
inline constexpr int kAdjustFile = 32784;
inline constexpr int kResampleFile = 32785;
inline constexpr int kResetDefaults = 32786;
inline constexpr int kRecentNone = 32787;
inline constexpr int kRecentFirst = 32788; ///< "&1 %s"; the ninth is kRecentFirst + 8
inline constexpr int kRecentCount = 9;

// --- dialogs that File Info and a double click open -----------------------------------
inline constexpr int kFileInformationDialog = 129; ///< a picture or separator entry
inline constexpr int kAnimationObjectDialog = 166; ///< an animation object's frames

// --- the small dialogs that the menu, Options, Process and Transparency open ------------
/// "Alignment Mark Options", opened by kAlignmentSettings and the setup dialogs.
namespace marks {
inline constexpr int kDialog = 158;
inline constexpr int kEnabled = 1114; ///< "&Alignment Marks": enables the four size combos
inline constexpr int kTop = 1162;
inline constexpr int kLeft = 1164;
inline constexpr int kRight = 1165;
inline constexpr int kBottom = 1166;
inline constexpr int kBlackness = 1291;     ///< the slider
inline constexpr int kBlacknessText = 1292; ///< "min" or "%d%"
inline constexpr int kSaveAsDefault = 1042;
} // namespace marks

/// "Separator Options", opened by the separator settings buttons of Options and Process.
namespace separators {
inline constexpr int kDialog = 162;
inline constexpr int kRatio = 1180;
inline constexpr int kRatioText = 1184; ///< "(separator ratio 1:%d)"
inline constexpr int kAverageAdjacent = 1181;
inline constexpr int kFixedColor = 1127;
inline constexpr int kChooseRgb = 1183;
inline constexpr int kRgbSwatch = 1185;
inline constexpr int kChooseCmyk = 1066;
} // namespace separators

/// "CMYK Color Selector".
namespace cmyk {
inline constexpr int kDialog = 151;
inline constexpr int kCyan = 1128;
inline constexpr int kMagenta = 1129;
inline constexpr int kYellow = 1013;
inline constexpr int kBlack = 1131;
} // namespace cmyk

} // namespace lumivex::ids
