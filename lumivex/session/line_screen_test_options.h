// SPDX-License-Identifier: MIT
// The model of the line-screen test dialog (152) without Qt: its choices as they open,
// the lists of its drop-downs, which fields the "Print to File" box enables, and OK,
// which checks the numbers and prints the test or writes it to a file.
#pragma once

#include "engine/line_screen_test.h"
#include "io/language.h"
#include "project/settings_record.h"

#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

namespace ids::lineScreenTest {
inline constexpr int kDialog = 152;
inline constexpr int kStart = 1137;
inline constexpr int kAccuracies[] = {1138, 1139, 1140, 1142}; ///< 1, 0.1, 0.01, 0.001
inline constexpr int kPrintToFile = 1146;
inline constexpr int kWidth = 1109;
inline constexpr int kResolution = 1150;
inline constexpr int kRgb = 1174;
inline constexpr int kPatterns[] = {1156, 1157, 1158}; ///< both, just doublet, just triplet
inline constexpr int kWhiteInsteadOfRed = 1114;
inline constexpr int kStripHeight = 1159;
} // namespace ids::lineScreenTest

/// The resolutions "Print to File" offers, dots per inch.
const std::vector<std::string>& testResolutions();
/// The strip heights offered, in the length unit.
const std::vector<std::string>& testStripHeights();

/// The choices of dialog 152.
struct LineScreenTestChoices {
    std::string start; ///< 1137: the line screen of the first strip as typed
    int accuracy = 2;  ///< index into kAccuracies
    int patterns = 0;  ///< index into kPatterns
    bool whiteInsteadOfRed = false;
    int stripHeight = 0;       ///< index into testStripHeights()
    bool printToFile = false;  ///< enables width, resolution and 24 bit
    std::string width = "7.5"; ///< 1109, in the length unit
    int resolution = 1;        ///< index into testResolutions()
    bool rgb = false;          ///< 1174 "&24 bit"
};

/// The dialog as it opens: the current line screen ("%g", per inch where line screens
/// show as lpi), accuracy 0.01, both patterns, "600" dpi and 0.5 strips.
LineScreenTestChoices initialTestChoices(const SettingsRecord& settings);

/// How the labels of the dialog are worded: lengths by the unit; line screens per cm
/// only in cm units while they do not show as lpi.
LabelWording testWording(const SettingsRecord& settings);

/// OK: the start must be a number (message 921) the range check allows and, for a file,
/// the width a positive number. Nothing (the dialog stays open, the focus on `focus`)
/// when refused.
std::optional<LineScreenTestSpec> checkedTestSpec(const LineScreenTestChoices& choices,
                                                  const SettingsRecord& settings, UiService& ui,
                                                  int* focus = nullptr);

/// Prints the test, or with "Print to File" asks for the file (filter 106, extension
/// "tif") and writes it there.
TestOutcome runLineScreenTest(const LineScreenTestSpec& spec, const LineScreenTestChoices& choices,
                              UiService& ui);

} // namespace lumivex
