// SPDX-License-Identifier: MIT
// A Lumivex language library: the numbered strings of one column of the program's
// string table. LUMIVEX_LANG_COLUMN picks the column (0 English, 1 German; German
// entries without a translation fall back to English); LUMIVEX_LANG_VERSION is the
// version text it reports as string 1.
#include "io/string_table.h"

extern "C" __attribute__((visibility("default"))) const char* LumivexLangString(int id) {
    if (id == 1) return LUMIVEX_LANG_VERSION;
    const auto* entry = lumivex::findLangEntry(id);
    if (!entry) return nullptr;
    return LUMIVEX_LANG_COLUMN == 1 && entry->german ? entry->german : entry->english;
}
