// SPDX-License-Identifier: MIT
#include "session/help_file.h"

#include "io/language.h"
#include "io/ui_service.h"
#include "platform/paths.h"

namespace lumivex {

// An empty language code counts as English, so both "" and "en" give "contents"; any other code is
// appended, so "de" gives "contents-de".
std::string helpContentsAnchor() {
    const std::string code = LangString(kLanguageCodeString);
    return code.empty() || code == "en" ? "contents" : "contents-" + code;
}

std::filesystem::path helpFilePath() {
    return platform::programDir() / kHelpFileName;
}

std::optional<std::filesystem::path> findHelpFile(UiService& ui) {
    const std::filesystem::path path = helpFilePath();
    std::error_code error;
    // The error_code overload reports a failed check as false instead of throwing, and a directory
    // of that name is not a regular file, so both count as no help file.
    if (std::filesystem::is_regular_file(path, error)) return path;
    ui.message(LangFormat(930, {path.string()}), LangString(931), Icon::Warning);
    return std::nullopt;
}

} // namespace lumivex
