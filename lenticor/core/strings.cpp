// SPDX-License-Identifier: MIT
// The string table and the current language.
#include "core/strings.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace lenticor {
namespace {

struct StringRow {
    int id;
    std::string english;
    std::string russian;
};

const std::vector<StringRow>& rows() {
    static const std::vector<StringRow> table = [] {
        std::vector<StringRow> loaded = {
#include "core/string_table.inc"
        };
        // Rows are kept sorted in the file; sorting again protects the lookup from a misplaced row.
        std::stable_sort(loaded.begin(), loaded.end(),
                         [](const StringRow& a, const StringRow& b) { return a.id < b.id; });
        return loaded;
    }();
    return table;
}

std::atomic<int> currentLanguage{0};

} // namespace

void SetLanguage(int index) {
    currentLanguage = index == 1 ? 1 : 0;
}

int Language() {
    return currentLanguage;
}

const std::string& Str(int id, int language) {
    static const std::string empty;
    const auto& table = rows();
    const auto found = std::lower_bound(table.begin(), table.end(), id,
                                        [](const StringRow& row, int wanted) { return row.id < wanted; });
    if (found == table.end() || found->id != id) return empty;
    return language == 1 ? found->russian : found->english;
}

const std::string& Str(int id) {
    return Str(id, currentLanguage);
}

} // namespace lenticor
