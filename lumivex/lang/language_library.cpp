// SPDX-License-Identifier: MIT
// A Lumivex language library: one column of the program's string and dialog-text
// tables. LUMIVEX_LANG_COLUMN picks the column (0 English, 1 German); a text the column
// has no words for is not answered, and the program shows its own English instead.
// LUMIVEX_LANG_VERSION is the version text it reports as string 1.
#include "io/dialog_texts.h"
#include "io/string_table.h"

namespace {

const char* inColumn(const char* english, const char* german) {
    return LUMIVEX_LANG_COLUMN == 1 ? german : english;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char* LumivexLangString(int id) {
    if (id == 1) return LUMIVEX_LANG_VERSION;
    const auto* entry = lumivex::findLangEntry(id);
    return entry ? inColumn(entry->english, entry->german) : nullptr;
}

extern "C" __attribute__((visibility("default"))) const char* LumivexDialogText(int resource, int resourceId,
                                                                                int control) {
    const auto* entry =
        lumivex::findDialogTextRow(static_cast<lumivex::TextResource>(resource), resourceId, control);
    return entry ? inColumn(entry->english, entry->german) : nullptr;
}
