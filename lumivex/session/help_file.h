// SPDX-License-Identifier: MIT
// The help file of Lumivex: "Vexel.hlp" beside the executable, an HTML page that the
// program shows in its own viewer, opened at the contents of the language it speaks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumivex {

class UiService;

inline constexpr const char* kHelpFileName = "Vexel.hlp";

/// The anchor of the help page's contents in the language of the texts: "contents" in
/// English, "contents-" and the language code (string 990) in another language.
std::string helpContentsAnchor();

/// Where the help file lies: beside the executable.
std::filesystem::path helpFilePath();

/// The help file when it is there; otherwise the person is told (message 930, title 931)
/// and the result is empty.
std::optional<std::filesystem::path> findHelpFile(UiService& ui);

} // namespace lumivex
