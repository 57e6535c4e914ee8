// SPDX-License-Identifier: MIT
// The dialog-text table: every text has its Russian but the few shown in English in
// every language, and the lookup falls back to the common buttons.
#include "session/dialog_texts.h"

#include "session/control_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lenticor {
namespace {

TEST(DialogTexts, EveryTextHasItsRussianButTheFixedEnglishOnes) {
    // The program's name, the browser's arrows and the fixed headers of the view list.
    const std::set<std::string> keptInEnglish = {"Lenticor", "<<", "<", ">", ">>", "#", "Filename"};
    std::set<std::string> kept;
    for (const DialogText& row : kDialogTexts) {
        ASSERT_NE(row.english, nullptr);
        EXPECT_STRNE(row.english, "") << row.dialog << "/" << row.control;
        if (!row.russian) {
            kept.insert(row.english);
            continue;
        }
        EXPECT_STRNE(row.russian, "") << row.english;
        EXPECT_STRNE(row.russian, row.english) << "untranslated: " << row.english;
    }
    EXPECT_EQ(kept, keptInEnglish);
    EXPECT_EQ(DialogCaption(ids::kLanguageDialog, 2, 1), "Отмена"); // the common buttons
    EXPECT_EQ(DialogCaption(ids::kMainDialog, 1402, 1), "Filename");
    EXPECT_EQ(DialogCaption(ids::kMainDialog, 99999, 0), "");
}

} // namespace
} // namespace lenticor
