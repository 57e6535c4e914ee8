// SPDX-License-Identifier: MIT
// Adjust File: re-labels a finished TIFF for another line screen without touching its
// pixels. The directory entries of XResolution, YResolution and Artist are found in the
// file's own bytes (either byte order, classic TIFF or BigTIFF), both resolutions are
// multiplied by k = new / old line screen and the processing record is replaced by an
// ADJ record. The edit is made on a copy that replaces the file only when complete.
#pragma once

#include "io/processing_record.h"

#include <filesystem>
#include <string>

namespace lumivex {

class UiService;

/// The record that replaces the old one: "ADJ: IMAGES=%d BOOST=%d LPI=%g X=%g%s Y=%g%s"
/// with IMAGES and BOOST of the old record, LPI the per-inch line screen x `factor`, and
/// the width and height divided by `factor`, in cm or inches with their unit text.
/// `inchData` is the file's data as read per inch (readProcessingData without cm).
std::string adjustedRecord(const ProcessingData& inchData, double factor, bool centimetres);

/// Re-labels the TIFF at `path` for the per-inch line screen `newLinesPerInch`; the old
/// one is `inchData.lpi`. Refuses with a message and leaves the file as it was when the
/// old line screen is not positive (message 199, title 200), the file cannot be read
/// (103, title 102), the tags are missing (105, title 104) or the copy cannot be written
/// (24, title 25). An Artist text too short for the new record keeps its bytes unused
/// and the tag points at the record appended to the file. True when the file was replaced.
bool adjustFileLineScreen(const std::filesystem::path& path, const ProcessingData& inchData,
                          double newLinesPerInch, bool centimetres, UiService& ui);

} // namespace lumivex
