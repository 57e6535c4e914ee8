// SPDX-License-Identifier: MIT
// The dialog texts of Lenticor's windows in one table (rows in dialog_texts.inc):
// captions, labels, group titles, column headers and the names screen readers hear,
// each in English and Russian, looked up by dialog and control number in the
// program's language. Texts the program shows in English whatever the language (the
// fixed column headers of the view list, the browser's arrows, the program's name)
// have no Russian of their own.
#pragma once

#include <string>

namespace lenticor {

/// One text. `control` 0 is the dialog's title. A text keyed by an edit, list, slider or
/// list view is the text of its label (or its accessible name where it has no label).
struct DialogText {
    int dialog;
    int control;
    const char* english;
    const char* russian; ///< null: the English text stands in Russian too
};

/// Texts a dialog shows without a control number of its own. Each id means the same in
/// every dialog.
namespace text_ids {
inline constexpr int kNumberColumn = 1401;   ///< list view 1167, column "#"
inline constexpr int kFilenameColumn = 1402; ///< list view 1167, column "Filename"
inline constexpr int kCanvasWidthCaption = 1403;
inline constexpr int kCanvasHeightCaption = 1404;
inline constexpr int kSheetGroup = 1405;
inline constexpr int kSizeGroup = 1406;
inline constexpr int kBrowserGroup = 1407;
inline constexpr int kMenuButton = 1408;
inline constexpr int kOutputGroup = 1409;
/// Names screen readers give the browser's arrow buttons "<<", "<", ">", ">>".
inline constexpr int kFirstFrameName = 1414;
inline constexpr int kPreviousFrameName = 1415;
inline constexpr int kNextFrameName = 1416;
inline constexpr int kLastFrameName = 1417;
inline constexpr int kVersionLine = 1411; ///< About box
inline constexpr int kLibrariesLine = 1412;
inline constexpr int kPurposeLine = 1413;
// Texts of the option, GIF and printing dialogs.
inline constexpr int kMarkTypeCaption = 1430;       ///< "Type of marks:"
inline constexpr int kIntensityGroup = 1431;        ///< "Intensity correction"
inline constexpr int kCurrentPrinterCaption = 1432; ///< "Current printer:"
inline constexpr int kPositionGroup = 1433;         ///< "Image position"
} // namespace text_ids

/// Dialog whose OK and Cancel stand for every dialog's.
inline constexpr int kCommonButtons = 0;
/// The About box.
inline constexpr int kAboutDialog = 100;

namespace dialog_text_rows {
inline constexpr DialogText kRows[] = {
#include "session/dialog_texts.inc"
};
} // namespace dialog_text_rows

/// Every row of the table.
inline constexpr const auto& kDialogTexts = dialog_text_rows::kRows;

static_assert(
    [] {
        for (const DialogText& a : kDialogTexts)
            for (const DialogText& b : kDialogTexts)
                if (&a != &b && a.dialog == b.dialog && a.control == b.control) return false;
        return true;
    }(),
    "a text is named twice in dialog_texts.inc");

/// The row of `control` in `dialog`, else the common OK or Cancel (ids 1 and 2); null when none.
const DialogText* FindDialogText(int dialog, int control);

/// The text of `control` in `dialog` in `language` (1 Russian, otherwise English); the
/// English text where the row has no Russian; empty when the table has no row.
std::string DialogCaption(int dialog, int control, int language);
/// The same in the program's current language.
std::string DialogCaption(int dialog, int control);

} // namespace lenticor
