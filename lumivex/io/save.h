// SPDX-License-Identifier: MIT
// Saving a finished picture: one TIFF through the kit's TIFF writer, or one 8-bit
// file per colour channel (colour separations) written row by row.
#pragma once

#include "io/image_entry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// Title of the program for a mode (1 and 17: "Lumivex!", 2 and 18: "Grillex!",
/// 16: "Stratix!"), used in the Software tag.
std::string programTitle(int modeFlags);
/// The title of the other product of the pair, used in window captions.
std::string captionTitle(int modeFlags);
/// Software tag text: "%s %s" with programTitle(modeFlags) and "4.3".
std::string softwareText(int modeFlags);

/// Names of the separation files of `path`: the channel suffix ("-r", "-g", "-b" or
/// "-y", "-m", "-c", "-k") goes before the extension that follows the last '.' after
/// the last '/' (or '\\' or ':'), or at the end when there is none.
std::vector<std::filesystem::path> separationFileNames(const std::filesystem::path& path, bool cmyk);

/// The output file of a TIFF written row by row: the save dialog with filter 106,
/// default extension "tif" and the overwrite prompt; nullopt on Cancel.
std::optional<std::filesystem::path> askTiffOutputPath(UiService& ui);

/// What Save needs from the settings and the run.
struct SaveRequest {
    std::optional<std::filesystem::path> path; ///< asked through the save dialog when empty
    double resolutionPerInch = 0;              ///< x and y
    bool noCompression = false;
    bool colorSeparations = false;
    bool invertSeparations = false; ///< "Invert CMYK Separations"
    int modeFlags = 17;
    std::string record; ///< processing record for the Artist tag
};

/// Saves `picture` (an in-memory DIB) as TIFF or as separation files, showing
/// "Saving file %s." while it works. With separations the existing-file question 212
/// is asked and No opens the save dialog again. Returns the path written, nullopt on
/// Cancel or failure (the picture's error flag tells which).
std::optional<std::filesystem::path> savePicture(ImageEntry& picture, const SaveRequest& request,
                                                 UiService& ui);

/// Writes the separation files of a whole picture (no questions). False on failure.
bool writeSeparationFiles(const ImageEntry& picture, const std::filesystem::path& path,
                          const TiffOutputOptions& options, bool invert);

/// Row-wise writer of separation files, for the streaming runs: build a row in
/// `row()` (a one-row picture of the output's bits) and call writeRow().
class SeparationWriter {
public:
    /// Opens one 8-bit file per channel (3 for 24 bits, 4 for 32). False on failure.
    bool open(const std::filesystem::path& path, int width, int height, int bitCount,
              const TiffOutputOptions& options, bool invert);
    ImageEntry& row() { return row_; }
    /// Splits the row into the channel files.
    bool writeRow();
    /// Renames every file into place when all rows of all files were written and every
    /// file reached the disk; false otherwise, with every old file left as it was.
    bool close();

private:
    ImageEntry row_;
    std::vector<ImageEntry> channels_;
    bool invert_ = false;
};

} // namespace lumivex
