// SPDX-License-Identifier: MIT
// The dialog texts of Lumivex in one table (rows in dialog_texts.inc): for every dialog
// and control the caption in English and, where the German library has the words, in
// German; the same for the items of the main menu. Both language libraries and the
// program's built-in English are made from it. A second, small table names the
// numbered strings that replace a label in centimetres or in barrier mode.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <tuple>

namespace lumivex {

/// Whether a text belongs to a dialog or to a menu (both are numbered, and dialog 141
/// is not menu 141).
enum class TextResource : std::uint8_t { Dialog, Menu };

/// One caption. `control` 0 is the dialog's own title. A caption keyed by an edit,
/// list, combo box or slider is the text of its label (the label is its buddy, or the
/// control's accessible name where there is no label).
struct DialogTextEntry {
    TextResource resource;
    int resourceId; ///< dialog or menu number
    int control;    ///< control or command number, or one of the ids below
    const char* english;
    const char* german; ///< null where the German library has no words for it
};

// Texts a dialog shows without a control number of its own (group boxes, notes, the
// lines of the status windows) and controls the program names without giving them a
// number. Each id means the same in every dialog.
inline constexpr int kIdDirectionGroup = 1401;
inline constexpr int kIdUnitsGroup = 1402;
inline constexpr int kIdAutomaticGroup = 1403;
inline constexpr int kIdSeparatorsGroup = 1404;
inline constexpr int kIdParallaxGroup = 1405;
inline constexpr int kIdViewFilesGroup = 1406;
inline constexpr int kIdExistingBarrierGroup = 1407;
inline constexpr int kIdBarrierTransparencyGroup = 1408;
inline constexpr int kIdFromFileGroup = 1409;
inline constexpr int kIdPrintAtGroup = 1410;
inline constexpr int kIdAccuracyGroup = 1411;
inline constexpr int kIdPatternGroup = 1412;
inline constexpr int kIdTransparencyGroup = 1413;
inline constexpr int kIdDepthGroup = 1414;
inline constexpr int kIdScaledDepthGroup = 1415;
inline constexpr int kIdBarrierDefaultsGroup = 1416;
inline constexpr int kIdStatusLine = 1421;  ///< first line of a status or progress window
inline constexpr int kIdStatusLine2 = 1422; ///< its second line
inline constexpr int kIdNote = 1423;        ///< a dialog's explanatory note
inline constexpr int kIdBarrierTransparency = 1431;
inline constexpr int kIdBarrierTransparencyDefault = 1432;
inline constexpr int kIdBarrierOffset = 1433;
inline constexpr int kIdBarrierOffsetDefault = 1434;
inline constexpr int kIdPrintInverted = 1435;
inline constexpr int kIdSpecifyFile = 1441;       ///< dialog 187
inline constexpr int kIdLoadAnyway = 1442;        ///< dialog 187
inline constexpr int kIdStopChecking = 1443;      ///< dialog 187
inline constexpr int kIdNewWidth = 1451;          ///< dialog 165
inline constexpr int kIdNewHeight = 1452;         ///< dialog 165
inline constexpr int kIdAnaglyphPreview = 1461;   ///< dialog 171
inline constexpr int kIdInterlacedPreview = 1462; ///< dialog 171
inline constexpr int kIdCmykSwatch = 1463;        ///< dialog 162: the CMYK separator colour
inline constexpr int kIdColorPreview = 1464;      ///< dialog 151: the colour as the screen shows it

// The pop-up menus of menu 141, which have no command number.
inline constexpr int kMenuProject = 1;
inline constexpr int kMenuRecentProjects = 2;
inline constexpr int kMenuTools = 3;
inline constexpr int kMenuMode = 4;
inline constexpr int kMenuHelp = 5;

/// Dialog whose captions stand for every dialog: the OK and Cancel buttons.
inline constexpr int kCommonDialog = 0;

/// A dialog that shows the captions of another for every control it does not name
/// itself (the barrier forms, the animation twins, the progress windows).
struct SharedCaptions {
    int dialog;
    int takesFrom;
};
inline constexpr SharedCaptions kSharedCaptions[] = {
    {141, 137}, {142, 133}, {145, 132}, {147, 131}, {156, 131},
    {159, 131}, {164, 163}, {166, 102}, {167, 150}, {212, 131},
};

/// The dialog `dialog` takes the captions it does not name from, or 0.
constexpr int sharedCaptionsOf(int dialog) {
    for (const SharedCaptions& shared : kSharedCaptions)
        if (shared.dialog == dialog) return shared.takesFrom;
    return 0;
}

namespace dialog_text_rows {
using enum TextResource;
inline constexpr DialogTextEntry kRows[] = {
#include "io/dialog_texts.inc"
};
} // namespace dialog_text_rows

/// Sort key of a row: resource, number, control.
constexpr auto dialogTextKey(const DialogTextEntry& entry) {
    return std::tuple(entry.resource, entry.resourceId, entry.control);
}

/// Every caption, sorted by resource, number and control.
inline constexpr auto kDialogTexts = [] {
    std::array<DialogTextEntry, std::size(dialog_text_rows::kRows)> sorted{};
    std::copy(std::begin(dialog_text_rows::kRows), std::end(dialog_text_rows::kRows), sorted.begin());
    std::sort(sorted.begin(), sorted.end(), [](const DialogTextEntry& a, const DialogTextEntry& b) {
        return dialogTextKey(a) < dialogTextKey(b);
    });
    return sorted;
}();

static_assert(std::adjacent_find(kDialogTexts.begin(), kDialogTexts.end(),
                                 [](const DialogTextEntry& a, const DialogTextEntry& b) {
                                     return dialogTextKey(a) == dialogTextKey(b);
                                 }) == kDialogTexts.end(),
              "a caption is named twice in dialog_texts.inc");

/// The row of exactly this key, or null (no sharing of captions).
inline const DialogTextEntry* findDialogTextRow(TextResource resource, int resourceId, int control) {
    const auto key = std::tuple(resource, resourceId, control);
    const auto* found = std::lower_bound(
        kDialogTexts.begin(), kDialogTexts.end(), key,
        [](const DialogTextEntry& entry, const auto& value) { return dialogTextKey(entry) < value; });
    return found != kDialogTexts.end() && dialogTextKey(*found) == key ? found : nullptr;
}

/// The row that supplies the caption of `control` in `dialog`: its own, else the one of
/// the dialog it shares captions with, else, for a dialog of the table, the common OK
/// or Cancel; null when none.
inline const DialogTextEntry* findDialogCaption(int dialog, int control) {
    if (const auto* own = findDialogTextRow(TextResource::Dialog, dialog, control)) return own;
    const int shared = sharedCaptionsOf(dialog);
    if (shared)
        if (const auto* row = findDialogTextRow(TextResource::Dialog, shared, control)) return row;
    const bool known = shared || findDialogTextRow(TextResource::Dialog, dialog, 0);
    return known && control != 0 ? findDialogTextRow(TextResource::Dialog, kCommonDialog, control) : nullptr;
}

/// A label whose words follow the unit or the mode: in centimetres, or in barrier mode,
/// a numbered string replaces the caption of row (dialog, control) of the table, also
/// where another dialog shows that row (0 keeps the caption).
struct UnitLabel {
    int dialog;
    int control;
    bool lineScreen; ///< a line-screen label: per inch also in cm when line screens show as lpi
    int flipCm;      ///< string in cm units (flip mode)
    int barrierInch; ///< string in barrier mode, per inch
    int barrierCm;   ///< string in barrier mode, cm
};

inline constexpr UnitLabel kUnitLabels[] = {
    // Lengths.
    {132, 1001, false, 9, 0, 9},
    {132, 1002, false, 10, 0, 10},
    {133, 1037, false, 9, 0, 9},
    {133, 1038, false, 10, 0, 10},
    {137, 1015, false, 9, 0, 9},
    {137, 1013, false, 10, 0, 10},
    {142, 1061, false, 56, 0, 56},
    {142, 1062, false, 57, 0, 57},
    {145, 1110, false, 131, 0, 131},
    {145, 1111, false, 132, 0, 132},
    {152, 1109, false, 35, 0, 35},
    {152, 1159, false, 19, 0, 19},
    {163, 1187, false, 35, 0, 35},
    {163, 1188, false, 59, 0, 59},
    {163, 1015, false, 35, 0, 35},
    {163, 1013, false, 59, 0, 59},
    // Values per unit.
    {132, 1176, false, 14, 0, 14},
    {137, 1176, false, 14, 0, 14},
    // Line screens and barrier spacings.
    {152, 1137, true, 30, 0, 30},
    {152, 1138, true, 31, 0, 31},
    {152, 1139, true, 32, 0, 32},
    {152, 1140, true, 33, 0, 33},
    {152, 1142, true, 34, 0, 34},
    {132, 1000, true, 11, 12, 13},
    {133, 1039, true, 11, 0, 11},
    {137, 1035, true, 11, 0, 11},
    {141, 1035, true, 13, 0, 13},
    {142, 1039, true, 58, 0, 58},
    {163, 1035, true, 11, 12, 13},
    {163, 1189, true, 914, 0, 914},
    // The direction group of the setup dialog names barriers in barrier mode.
    {132, kIdDirectionGroup, false, 0, 60, 60},
};

/// The unit label that replaces the caption of `row`, or null.
inline const UnitLabel* findUnitLabel(const DialogTextEntry& row) {
    if (row.resource != TextResource::Dialog) return nullptr;
    for (const UnitLabel& label : kUnitLabels)
        if (label.dialog == row.resourceId && label.control == row.control) return &label;
    return nullptr;
}

} // namespace lumivex
