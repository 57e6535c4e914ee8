// SPDX-License-Identifier: MIT
// printf formatting with "." as the decimal point whatever locale the program runs
// in: the database and project files are read back with "." only, and a desktop
// program takes the user's locale (a German one writes "0,2500" for "%.4f").
#pragma once

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>

namespace lenticor {

/// `pattern` filled with `values` as the "C" locale writes them (snprintf rules otherwise).
template <typename... Values> std::string FormatInCLocale(const char* pattern, Values... values) {
    // One "C" locale for the program's life; uselocale switches only the calling thread.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(cLocale);
    const int length = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, values...);
    uselocale(previous);
    return text;
}

} // namespace lenticor
