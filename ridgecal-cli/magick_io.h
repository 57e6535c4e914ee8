// SPDX-License-Identifier: MIT
// Start-up of GraphicsMagick with the program's own font map, and writing of a
// finished image so that a failure never leaves a partial file behind.
#pragma once

#include <Magick++.h>

#include <cstdint>
#include <filesystem>
#include <string>

/// Name of the GraphicsMagick font map shipped beside the executable.
inline constexpr const char* kFontMapFileName = "type.mgk";

/// Puts `programDir` first on GraphicsMagick's configuration path when it holds the
/// shipped font map (so "Arial" resolves to the shipped face), then initialises
/// GraphicsMagick with `programPath` (the first command-line argument; may be null).
/// Safe to call more than once.
void initializeGraphicsMagick(const char* programPath, const std::filesystem::path& programDir);

/// Writes `image` to `fileName`, in the format GraphicsMagick picks from the name
/// (its extension, or a "FORMAT:" prefix). The bytes go only to a hidden file beside
/// the target (platform::ReplacementFile) that is renamed into place once complete, so
/// the target is either the whole new image or untouched. Throws the library's
/// exception when encoding fails, and std::runtime_error "Unable to write file
/// (<target>) [<reason>]" when no hidden file can be made (a missing or closed folder),
/// flushed or renamed into place.
void writeImageReplacing(Magick::Image& image, const std::string& fileName);

/// Why a page of `width` x `height` pixels at `ppi` cannot be written to `fileName` in
/// the format GraphicsMagick picks for it: a side longer than the format allows, a file
/// beyond its 32-bit offsets (TIFF, BMP: 4 GiB at 3 bytes a pixel, uncompressed), or a
/// resolution it cannot store (JPEG 65535, PNG 109,090,908 pixels per inch). Formats not
/// known here are held to the strictest of these. Empty when the page fits.
std::string pageCapacityRefusal(const std::string& fileName, std::int64_t width, std::int64_t height,
                                double ppi);
