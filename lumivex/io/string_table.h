// SPDX-License-Identifier: MIT
// The numbered strings of Lumivex in one table: the English text the program
// carries itself and the German text of the second language library. Both
// language libraries and the built-in fallback are made from this table.
#pragma once

#include <algorithm>
#include <iterator>

namespace lumivex {

/// One numbered string; `german` is null where the English text stands for both.
struct LangTableEntry {
    int id;
    const char* english;
    const char* german;
};

/// Every numbered string, sorted by number.
inline constexpr LangTableEntry kLangTable[] = {
    {1, "4.3", nullptr},
    {2, "Language file does not match this program or version!\nUsing English language default.\n\n%s",
     "Die Sprachdatei passt nicht zu diesem Programm oder dieser Version!\nEs wird Englisch "
     "verwendet.\n\n%s"},
    {3, "Language file error!", "Fehler in der Sprachdatei!"},
    {7, "Fatal Error!", "Schwerer Fehler!"},
    {8, "ERROR! Unable to intialize window classes!", nullptr},
    {24, "Unable to create output image %s!", nullptr},
    {25, "Creation Error!", nullptr},
    {26, "Could not open the input file for processing!", nullptr},
    {27, "Open Error!", nullptr},
    {28, "Are you sure you want to abort?", "Wirklich abbrechen?"},
    {29, "Abort!!!", "Abbruch!!!"},
    {30, "Starting Lines per CM:", nullptr},
    {31, "1 LPCM", nullptr},
    {40, "Error!", nullptr},
    {41, "Error creating file, out of memory!", nullptr},
    {42, "Printer Test", nullptr},
    {54, "Print Error!", nullptr},
    {61, "Change of units", "Einheiten wechseln"},
    {62, "Changing units from inches to cm.  Adjust parameters?",
     "Einheiten von Zoll auf cm umstellen.  Parameter anpassen?"},
    {67, "Changing barrier spacing from cm to inches.  Adjust parameters?", nullptr},
    {68, "Changing line spacing from cm to inches.  Adjust parameters?", nullptr},
    {100, "Warning!", nullptr},
    {101,
     "This procedure will modify the file on your disk to change the line screen.\n\nAre you sure you want "
     "to do this?",
     nullptr},
    {102, "Open Error!", nullptr},
    {103, "Unable to open file file %s!", nullptr},
    {104, "Error!", nullptr},
    {105, "Cannot process file!\nUnable to locate the required tags.", nullptr},
    {106, "TIFF Files  (*.tif)%*.tif%%%%", nullptr},
    {141, "Separtation Value", nullptr},
    {145, "Negative separation values do not make sense!", nullptr},
    {146, "Views Error!", nullptr},
    {147, "It does not make sense to generate less than two views!", nullptr},
    {148,
     "Both separtation values are zero, this will not be a 3D image!\nAre you sure you want to continue?",
     nullptr},
    {149, "Are you sure?", nullptr},
    {151, "Could not allocate memory for the output image!", nullptr},
    {152, "ERROR!", "FEHLER!"},
    {153, "Error processing file: %s!", "Fehler beim Verarbeiten der Datei: %s!"},
    {154, "Unable to create output image %s!", "Ausgabebild %s kann nicht erzeugt werden!"},
    {155, "Cannot Proceed, Error Processing File!\n\n%s", nullptr},
    {156, "Depth setting for file is invialid, and has been modified.\n\n%s", nullptr},
    {157, "Cannot Proceed, Error Processing ANIM File:\n\n%s", nullptr},
    {158, "Cannot Proceed!\n\nRGB and CMYK image modes cannot be mixed!", nullptr},
    {159, "Writing alignment...", nullptr},
    {160, "Saving...", nullptr},
    {161, "Writing separators...", nullptr},
    {165, "File Error!", nullptr},
    {166, "Cannot have two file seperators without an image between them!", nullptr},
    {188,
     "2D Files   (*.fpf)%*.fpf%3D Projects  (*.f3d)%*.f3d%Project Files  (*.fpf,*.f3d)%*.fpf;*.f3d%%%%%%",
     nullptr},
    {189, "Error opening project", "Fehler beim Öffnen des Projekts"},
    {190, "Unable to open project file %s!\nError opening file!",
     "Projektdatei %s kann nicht geöffnet werden!\nDatei kann nicht geöffnet werden!"},
    {191, "Unable to open project file %s!\nError reading file!",
     "Projektdatei %s kann nicht geöffnet werden!\nDatei kann nicht gelesen werden!"},
    {192, "Unable to open project file %s!\nThis is not a project file for this program or version!",
     "Projektdatei %s kann nicht geöffnet werden!\nDies ist keine Projektdatei für dieses Programm oder "
     "diese Version!"},
    {193, "Project Files  (*.f3d)%*.f3d%%%%", nullptr},
    {194, "Project Files  (*.fpf)%*.fpf%%%%", nullptr},
    {195, "Error saving project", "Fehler beim Speichern des Projekts"},
    {196, "Unable to save project file %s!\nError opening file!",
     "Projektdatei %s kann nicht gespeichert werden!\nDatei kann nicht geöffnet werden!"},
    {197, "Unable to save project file %s!\nError writing file!",
     "Projektdatei %s kann nicht gespeichert werden!\nDatei kann nicht geschrieben werden!"},
    {200, "Adjust Error!", nullptr},
    {201, "All Files%*.*%TIFF Files  (*.tif)%*.tif%%%%", nullptr},
    {202, "This file cannot be processed.\nEmbedded processing data could not be found!", nullptr},
    {203, "Resample Error!", nullptr},
    {204, "*** New 3D Image ***", nullptr},
    {205, "/// 3D Animation Object (double click to expand) ///", nullptr},
    {208, "3D objects cannot be processed in this type of image!\n\n%s", nullptr},
    {209, "Resample Warning!", nullptr},
    {210,
     "Are you sure you want to continue?\n\nWarrning!  The resample DPI is too low to guarantee good "
     "results.   The resample DPI should be raised, remove separators, or reduce the number of images for "
     "best results.\n\nMinimum recommended resample DPI is %g.",
     nullptr},
    {211, "File Exists", "Datei existiert"},
    {212, "%s\nDo you want to replace it?", "%s\nSoll die Datei ersetzt werden?"},
    {220, "Cannot open library %s", "Bibliothek %s kann nicht geöffnet werden"},
    {221, "File Processing ERROR!", "Fehler bei der Dateiverarbeitung!"},
    {222, "Barrier Viewing Screen setting must be in the ranges of\n%s lines/cm.", nullptr},
    {223, "Barrier Viewing Screen setting must be in the ranges of\n%s lines/inch.", nullptr},
    {224, "Barrier Out of Range", nullptr},
    {225, "Line Screen setting must be in the ranges of\n%s lines/cm.", nullptr},
    {226, "Line Screen setting must be in the ranges of\n%s lines/inch.", nullptr},
    {227, "Line Screen Out of Range", nullptr},
    {228, "Unable to save options file!\n\n%s", "Die Optionsdatei kann nicht gespeichert werden!\n\n%s"},
    {229, "Save ERROR!", "Fehler beim Speichern!"},
    {230, "Size of Mask file does not match image thus cannot be used!\n\nIMAGE:\t%s\nMASK:\t%s", nullptr},
    {231, "Mask File Warning!", nullptr},
    {232, "Size of Depth file does not match image thus cannot be used!\n\nIMAGE:\t%s\nDEPTH:\t%s", nullptr},
    {233, "Depth File Warning!", nullptr},
    {234, "Depth file is not 8 bits deep thus cannot be used!\n\nIMAGE:\t%s\nDEPTH:\t%s", nullptr},
    {235, "File does not have a valid depth map, switching to fixed depth.\n\n%s", nullptr},
    {236, "Missing Depth Map!", nullptr},
    {237, "File does not have a mask, switching to alterative trasparency mode.\n\n%s", nullptr},
    {238, "\"Missing Transparency Mask!\"", nullptr},
    {239, "File does not have an alpha channel, switching to alterative trasparency mode.\n\n%s", nullptr},
    {240, "Missing alpha channel!", nullptr},
};

/// The entry of number `id`, or null.
inline const LangTableEntry* findLangEntry(int id) {
    const auto* end = std::end(kLangTable);
    const auto* found =
        std::lower_bound(std::begin(kLangTable), end, id,
                         [](const LangTableEntry& entry, int value) { return entry.id < value; });
    return found != end && found->id == id ? found : nullptr;
}

} // namespace lumivex
