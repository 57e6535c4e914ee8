// SPDX-License-Identifier: MIT
// Start-up of GraphicsMagick with the program's own font map, and writing of a
// finished image so that a failure never leaves a partial file behind.
#pragma once

#include <Magick++.h>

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
/// (its extension, or a "FORMAT:" prefix). The bytes go to a hidden file beside the
/// target that is renamed into place once complete, so the target is either the
/// whole new image or untouched. Where no hidden file can be made (a missing or closed
/// folder), GraphicsMagick writes the target itself and reports its own error. Throws
/// the library's exception when opening or encoding fails, std::runtime_error when the
/// hidden file cannot be flushed, and std::filesystem::filesystem_error when the
/// rename fails.
void writeImageReplacing(Magick::Image& image, const std::string& fileName);
