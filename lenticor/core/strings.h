// SPDX-License-Identifier: MIT
// The numbered string table of the main program in English and Russian. Rows live
// in core/string_table.inc, one `{id, "English", "Russian"},` per line, sorted by id.
#pragma once

#include <cstdio>
#include <string>

namespace lenticor {

/// Language index: 0 English, 1 Russian (any other index reads as English).
void SetLanguage(int index);
/// The current language index.
int Language();

/// Text of string `id` in the current language; an empty string for an unknown id.
const std::string& Str(int id);
/// Text of string `id` in the given language.
const std::string& Str(int id, int language);

/// String `id` with printf arguments filled in ("View #%d").
template <typename... Args> std::string StrFormat(int id, Args... args) {
    const std::string& format = Str(id);
    const int size = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (size <= 0) return format;
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

} // namespace lenticor
