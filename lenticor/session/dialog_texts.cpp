// SPDX-License-Identifier: MIT
// Looking up the dialog texts.
#include "session/dialog_texts.h"

#include "core/strings.h"

namespace lenticor {

// Scans the whole table in order. The header's static_assert keeps each dialog and control pair
// unique, so the first match is the only one.
const DialogText* FindDialogText(int dialog, int control) {
    for (const DialogText& row : kDialogTexts)
        if (row.dialog == dialog && row.control == control) return &row;
    // Only OK (1) and Cancel (2) fall back to the common rows. The recursive call passes
    // kCommonButtons, so this branch cannot run a second time.
    if (dialog != kCommonButtons && (control == 1 || control == 2))
        return FindDialogText(kCommonButtons, control);
    return nullptr;
}

std::string DialogCaption(int dialog, int control, int language) {
    const DialogText* row = FindDialogText(dialog, control);
    if (!row) return {};
    // Language 1 with a null russian gives the English text. Every other language value gives
    // English.
    return language == 1 && row->russian ? row->russian : row->english;
}

std::string DialogCaption(int dialog, int control) {
    return DialogCaption(dialog, control, Language());
}

} // namespace lenticor
