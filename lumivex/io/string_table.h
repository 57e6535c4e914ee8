// SPDX-License-Identifier: MIT
// The numbered strings of Lumivex in one table (rows in string_table.inc): the English
// text the program carries itself and the German text of the second language library.
// Both language libraries and the built-in fallback are made from this table.
#pragma once

#include <algorithm>
#include <iterator>

namespace lumivex {

/// One numbered string; `german` is null where the German library has no words for it.
struct LangTableEntry {
    int id;
    const char* english;
    const char* german;
};

/// Every numbered string, sorted by number.
inline constexpr LangTableEntry kLangTable[] = {
#include "io/string_table.inc"
};

static_assert(std::adjacent_find(std::begin(kLangTable), std::end(kLangTable),
                                 [](const LangTableEntry& a, const LangTableEntry& b) {
                                     return a.id >= b.id;
                                 }) == std::end(kLangTable),
              "string_table.inc must hold each number once, in rising order");

/// The entry of number `id`, or null.
inline const LangTableEntry* findLangEntry(int id) {
    const auto* end = std::end(kLangTable);
    const auto* found =
        std::lower_bound(std::begin(kLangTable), end, id,
                         [](const LangTableEntry& entry, int value) { return entry.id < value; });
    return found != end && found->id == id ? found : nullptr;
}

} // namespace lumivex
