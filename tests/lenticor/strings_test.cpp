// SPDX-License-Identifier: MIT
// The numbered string table in both languages.
#include "core/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lenticor;

namespace {

struct Row {
    int id;
    const char* english;
    const char* russian;
};

// The rows come from the same .inc file as the program's table, each entry braced as {id, English,
// Russian} so it fills a Row.
const std::vector<Row> kRows = {
#include "core/string_table.inc"
};

TEST(StringTable, RowsAreSortedCompleteAndReachable) {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (i > 0) {
            // Strictly rising ids catch both rows out of order and repeated ids.
            EXPECT_LT(kRows[i - 1].id, kRows[i].id)
                << "row " << kRows[i].id << " is out of order or repeated";
        }
        EXPECT_STRNE(kRows[i].english, "") << kRows[i].id;
        EXPECT_STRNE(kRows[i].russian, "") << kRows[i].id;
        // Str with an explicit language: 0 for English, 1 for Russian.
        EXPECT_EQ(Str(kRows[i].id, 0), kRows[i].english);
        EXPECT_EQ(Str(kRows[i].id, 1), kRows[i].russian);
    }
}

TEST(StringTable, LanguageAndFormatting) {
    SetLanguage(1);
    EXPECT_EQ(Language(), 1);
    EXPECT_EQ(Str(124), "Готово");
    // Setting 7 reads back as 0, so the setting is not stored as given.
    SetLanguage(7); // anything but 1 is English
    EXPECT_EQ(Language(), 0);
    EXPECT_EQ(Str(124), "Ready");
    // An id with no row gives an empty string.
    EXPECT_EQ(Str(99999), "");
    // The arguments are filled into the row's text in order: 11 and 10 land as "11 instead of 10".
    EXPECT_EQ(StrFormat(147, 3), "View #3");
    EXPECT_EQ(StrFormat(118, 11, 10),
              "Couldn't create interlaced picture: provided images' number differs from number of viewpoints "
              "(11 instead of 10)");
    EXPECT_EQ(StrFormat(105, "a.tif"), "File not found: a.tif!");
}

} // namespace
