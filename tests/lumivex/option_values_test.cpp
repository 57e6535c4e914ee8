// SPDX-License-Identifier: MIT
// The values of the mark and separator option dialogs: what they read from a settings
// record and store back, the lines of the mark-size combos and the texts beside the
// blackness slider and the separator ratio.
#include "io/number_text.h"
#include "session/option_values.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

// Each case stores a blackness, reads it into MarkOptions and stores those options into a zeroed
// record. The cases show 0 and anything above 50 reading as 50, a negative value reading as 1, and
// values from 1 to 50 passing unchanged. What is stored back is always the shown value.
TEST(MarkOptionValues, BlacknessReadsWithinTheSliderAndAStoredZeroAsFifty) {
    struct Case {
        int stored, shown;
    };
    for (const Case c : {Case{0, 50}, Case{1, 1}, Case{37, 37}, Case{50, 50}, Case{80, 50}, Case{-3, 1}}) {
        SettingsRecord settings = SettingsRecord::defaults();
        settings.markBlackness = c.stored;
        const MarkOptions options = markOptionsOf(settings);
        EXPECT_EQ(options.blackness, c.shown) << c.stored;
        // A zeroed target record shows that the stored blackness comes from the options and is not
        // left over from the defaults.
        SettingsRecord stored = SettingsRecord::zeroed();
        storeMarkOptions(options, stored);
        EXPECT_EQ(stored.markBlackness, c.shown) << c.stored;
    }
}

// Mark sizes are stored as indexes into kMarkSizes, one for each side. Index 8 reads as
// kMarkSizeNone, and so does any index beyond 8, such as 12.
TEST(MarkOptionValues, SizesAndTheFlagGoBackWhereTheyCameFrom) {
    SettingsRecord settings = SettingsRecord::defaults();
    settings.alignmentMarks = 1;
    const std::uint8_t sizes[4] = {1, 8, 3, 12}; // left, right, top, bottom
    std::copy(std::begin(sizes), std::end(sizes), settings.markSizes);
    const MarkOptions options = markOptionsOf(settings);
    EXPECT_TRUE(options.enabled);
    EXPECT_EQ(options.sizes[kMarkLeft], 1);
    EXPECT_EQ(options.sizes[kMarkRight], kMarkSizeNone);
    EXPECT_EQ(options.sizes[kMarkTop], 3);
    EXPECT_EQ(options.sizes[kMarkBottom], kMarkSizeNone) << "an index beyond 8 reads as none";

    SettingsRecord stored = SettingsRecord::zeroed();
    storeMarkOptions(options, stored);
    EXPECT_EQ(stored.alignmentMarks, 1);
    // The bottom side, read from 12, goes back as 8, so kMarkSizeNone is stored as 8. Reading that
    // stored record again gives options equal to the first ones.
    EXPECT_EQ((std::vector<int>(stored.markSizes, stored.markSizes + 4)), (std::vector<int>{1, 8, 3, 8}));
    EXPECT_EQ(markOptionsOf(stored), options);
}

TEST(MarkOptionValues, ComboLinesListNoneThenTheSizesInTheUnit) {
    const std::vector<std::string> inches = markSizeLines(false);
    EXPECT_EQ(inches, (std::vector<std::string>{"None", "0.25\"", "0.50\"", "0.75\"", "1.00\"", "1.50\"",
                                                "2.00\"", "3.00\"", "4.00\""}));
    const std::vector<std::string> cm = markSizeLines(true);
    ASSERT_EQ(cm.size(), 9u);
    EXPECT_EQ(cm[0], "None");
    EXPECT_EQ(cm[5], "1.50 cm");

    // The line of each stored index shows that index's size, and is stored as it.
    for (std::uint8_t index = 0; index < kMarkSizeNone; ++index) {
        const std::string& line = inches.at(static_cast<std::size_t>(markSizeLine(index)));
        // Dropping the last character removes the inch mark, so "0.25\"" parses as 0.25 and must
        // equal that index's entry in kMarkSizes.
        EXPECT_EQ(parseNumber(line.substr(0, line.size() - 1)), kMarkSizes[index]) << line;
        EXPECT_EQ(markSizeIndex(markSizeLine(index)), index) << line;
    }
    EXPECT_EQ(markSizeLine(kMarkSizeNone), 0);
    EXPECT_EQ(markSizeIndex(0), kMarkSizeNone);
    EXPECT_EQ(markSizeIndex(-1), kMarkSizeNone) << "no line chosen";
}

TEST(MarkOptionValues, BlacknessTextIsMinAtTheLowestElsePercent) {
    // Only the lowest slider value, 1, gets the word "min"; every other value is shown as a
    // percent.
    EXPECT_EQ(blacknessText(1), "min");
    EXPECT_EQ(blacknessText(2), "2%");
    EXPECT_EQ(blacknessText(50), "50%");
}

// A stored ratio of 0 reads as 1, and 500 is held to kMaxSeparatorRatio; the held value is what
// goes back. Separator type 1 reads as averaging adjacent pictures and type 0 does not. Both
// colours pass through unchanged in each direction.
TEST(SeparatorOptionValues, ReadAndStoredWithTheRatioHeldToItsRange) {
    struct Case {
        int storedRatio, shownRatio;
        std::uint8_t storedType;
        bool average;
    };
    for (const Case c :
         {Case{2, 2, 0, false}, Case{0, 1, 1, true}, Case{500, kMaxSeparatorRatio, 0, false}}) {
        SettingsRecord settings = SettingsRecord::defaults();
        settings.separatorRatio = c.storedRatio;
        settings.separatorType = c.storedType;
        settings.separatorColorRgb = 0x102030;
        settings.separatorColorCmyk = 0x40506070;
        const SeparatorOptions options = separatorOptionsOf(settings);
        EXPECT_EQ(options.ratio, c.shownRatio) << c.storedRatio;
        EXPECT_EQ(options.averageAdjacent, c.average) << c.storedRatio;
        EXPECT_EQ(options.rgb, 0x102030u);
        EXPECT_EQ(options.cmyk, 0x40506070u);
        SettingsRecord stored = SettingsRecord::zeroed();
        storeSeparatorOptions(options, stored);
        EXPECT_EQ(stored.separatorRatio, c.shownRatio);
        EXPECT_EQ(stored.separatorType, c.storedType);
        EXPECT_EQ(stored.separatorColorRgb, 0x102030u);
        EXPECT_EQ(stored.separatorColorCmyk, 0x40506070u);
    }
    // The ratio text wraps the number as 1:n inside parentheses.
    EXPECT_EQ(separatorRatioText(3), "(separator ratio 1:3)");
}

} // namespace
} // namespace lumivex
