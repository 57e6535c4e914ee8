// SPDX-License-Identifier: MIT
// The help file of Lumivex: "Vexel.hlp" beside the executable, an HTML page that the
// program shows in its own viewer, opened at its contents.
#pragma once

#include <filesystem>
#include <optional>

namespace lumivex {

class UiService;

inline constexpr const char* kHelpFileName = "Vexel.hlp";

/// Where the help file lies: beside the executable.
std::filesystem::path helpFilePath();

/// The help file when it is there; otherwise the person is told (message 930, title 931)
/// and the result is empty.
std::optional<std::filesystem::path> findHelpFile(UiService& ui);

} // namespace lumivex
