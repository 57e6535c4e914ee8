// SPDX-License-Identifier: MIT
// The processing record: the text Lumivex keeps in the Artist tag of the TIFF files
// it writes ("FINAL: IMAGES=3 BOOST=2 LPCM=15.748 ... LPI=40 ..."), read back for
// printing, adjusting and resampling a finished file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumivex {

/// The Artist text of the TIFF at `path`; "" when it is absent or the file unreadable.
std::string readProcessingRecord(const std::filesystem::path& path);

/// The numbers Print File, Adjust File and Resample File take from a finished TIFF.
struct ProcessingData {
    int imageWidth = 0; ///< pixels
    int imageHeight = 0;
    double xResolution = 0; ///< as stored
    double yResolution = 0;
    std::string software;
    std::string record; ///< the Artist text
    int images = 0;     ///< first "IMAGES="
    int boost = 0;      ///< first "BOOST="
    double lpi = 0;     ///< first "LPI=", per unit after conversion
    double width = 0;   ///< in the unit
    double height = 0;
};

/// Reads the data of a finished TIFF. Fails (nullopt) when the file cannot be opened,
/// has no Artist tag, both resolutions are 0, or (with `requireRecord`) LPI, IMAGES
/// and BOOST are all 0. `centimetres` converts width and height to cm and LPI to per cm.
std::optional<ProcessingData> readProcessingData(const std::filesystem::path& path, bool requireRecord,
                                                 bool centimetres);

/// The number right after the first occurrence of `key` in `text` (0 when absent).
double recordValue(const std::string& text, const std::string& key);

} // namespace lumivex
