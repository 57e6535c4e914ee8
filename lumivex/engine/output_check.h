// SPDX-License-Identifier: MIT
// The files a run reads that its output must never replace: the project, the pictures
// of the file list and their companions.
#pragma once

#include "io/image_entry.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace lumivex {

/// The first input file that writing `output` would replace: the project file, a
/// picture of the list, a frame of an animation object, or a "-mask" or "-depth"
/// companion of one of them (links and other names of the same file included). With
/// `separations` every separation file of `output` counts. nullopt when none.
std::optional<std::filesystem::path> inputReplacedByOutput(const std::filesystem::path& output,
                                                           bool separations,
                                                           const std::vector<ImageEntry>& list,
                                                           const std::filesystem::path& project);

} // namespace lumivex
