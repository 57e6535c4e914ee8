// SPDX-License-Identifier: MIT
// Resolution boost: when the dialog opens, its list of levels, and the boost that
// results with and without separators.
#include "engine/boost.h"

#include "engine/process_dialogs.h"

#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;

// Two pictures, line screen 40, a 0.5 × 0.3 output, and a largest picture of m × l pixels.
BoostInputs flipInputs(std::int64_t m, std::int64_t l) {
    BoostInputs inputs;
    inputs.pictures = 2;
    inputs.lineScreen = 40;
    inputs.width = 0.5;
    inputs.height = 0.3;
    inputs.largestWidth = m;
    inputs.largestHeight = l;
    return inputs;
}

TEST(BoostTest, SamplesOfferedPerView) {
    struct Case {
        std::string what;
        bool vertical, separators;
        int ratio;
        std::int64_t across, down;
    };
    // With N = 2, L = 40, W = 0.5 and H = 0.3, vertical gives 40 × 0.5 = 20 across and 2 × 40 ×
    // 0.3 = 24 down. Horizontal gives 2 × 40 × 0.5 = 40 across and 40 × 0.3 = 12 down. Separators
    // at ratio 2 double both, and ratio 0 gives the same as no separators.
    const std::vector<Case> cases = {
        {"vertical", true, false, 1, 20, 24},    // L x W; N x L x H
        {"horizontal", false, false, 1, 40, 12}, // N x L x W; L x H
        {"vertical, ratio 2", true, true, 2, 40, 48},
        {"ratio 0 counts as 1", true, true, 0, 20, 24},
    };
    for (const Case& c : cases) {
        BoostInputs inputs = flipInputs(1, 1);
        inputs.vertical = c.vertical;
        inputs.separators = c.separators;
        inputs.separatorRatio = c.ratio;
        const BoostSamples samples = boostSamples(inputs);
        EXPECT_EQ(samples.across, c.across) << c.what;
        EXPECT_EQ(samples.down, c.down) << c.what;
    }
}

TEST(BoostTest, ChoiceListNamesEveryLevel) {
    // 60 x 40 pictures against 20 x 24 samples: a = (6000 / 20 + 99) / 100 = 3,
    // b = (4000 / 24 + 99) / 100 = 2; both directions gain up to level l / g = 1.
    const BoostInputs inputs = flipInputs(60, 40);
    // Level 3 is the larger of a and b, worked out above.
    EXPECT_EQ(highestBoostLevel(inputs), 3);
    EXPECT_EQ(boostChoiceList(inputs),
              (std::vector<std::string>{"No Boost", "Enhance=2   (4 times the size w=80 h=48)",
                                        "Enhance=3   (9 times the size w=120 h=72)"}));
    // With 100 rows instead of 40, b = (10000 / 24 + 99) / 100 = 5, and the level 2 line carries a
    // star in place of a space.
    BoostInputs tall = flipInputs(60, 100);
    EXPECT_EQ(boostChoiceList(tall)[1], "Enhance=2*  (4 times the size w=80 h=48)");
    BoostInputs separated = inputs;
    separated.separators = true;
    separated.separatorRatio = 2;
    separated.largestWidth = 100;
    // With separators at ratio 2, both sizes are three times the plain 80 × 48.
    EXPECT_EQ(boostChoiceList(separated)[1], "Enhance=2   (4 times the size w=240 h=144)");
}

TEST(BoostTest, BoostFromTheChosenLevel) {
    struct Case {
        std::string what;
        std::int64_t m, l;
        bool separators;
        std::optional<int> answer;
        int storedLevel;
        int expectedB;
        std::size_t dialogs;
    };
    // answer is the option index picked in the choice dialog, and nullopt is Cancel. Small
    // pictures open no dialog: B is 1, or ratio + 1 = 3 with separators. Index 2 gives 3, Cancel
    // gives 1, and index 1 at ratio 2 gives 6.
    const std::vector<Case> cases = {
        {"small pictures: no dialog", 20, 24, false, std::nullopt, 0, 1, 0},
        {"small pictures with separators: n + 1", 20, 24, true, std::nullopt, 0, 3, 0},
        {"level 3 chosen", 60, 40, false, 2, 0, 3, 1},
        {"Cancel means level 1", 60, 40, false, std::nullopt, 0, 1, 1},
        {"level 2 with separators ratio 2", 100, 40, true, 1, 0, 6, 1},
    };
    for (const Case& c : cases) {
        BoostInputs inputs = flipInputs(c.m, c.l);
        inputs.separators = c.separators;
        inputs.separatorRatio = 2;
        ScriptedUi ui;
        ui.choiceAnswers = {c.answer};
        int level = 0;
        HeadlessProcessDialogs dialogs(ui);
        EXPECT_EQ(computeBoost(inputs, c.storedLevel, dialogs, &level), c.expectedB) << c.what;
        EXPECT_EQ(ui.choices.size(), c.dialogs) << c.what;
        if (!ui.choices.empty()) {
            EXPECT_EQ(ui.choices[0].title, "Resolution Enhancement");
        }
    }
}

TEST(BoostTest, HeadlessDefaultIsTheStoredLevel) {
    const BoostInputs inputs = flipInputs(60, 40);
    // The stored level picks the preselected option. Stored 3 preselects index 2. Stored 0 and 1
    // preselect 0, and so does 7, which is past the highest level, 3.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {3, 2}, {7, 0}}) {
        ScriptedUi ui;
        HeadlessProcessDialogs dialogs(ui);
        computeBoost(inputs, stored, dialogs);
        ASSERT_EQ(ui.choices.size(), 1u);
        EXPECT_EQ(ui.choices[0].defaultOption, expected) << stored;
    }
}

// A separator ratio as large as an int holds (a hostile project) once overflowed
// "ratio + 1"; the group width is taken in 64 bits and the boost saturates.
TEST(BoostTest, HugeSeparatorRatiosDoNotOverflow) {
    // With separators even small pictures make the boost ratio + 1, which here cannot fit in an
    // int. The expected boost is the int maximum, and the choice list still starts with "No
    // Boost".
    BoostInputs inputs = flipInputs(16, 12);
    inputs.separators = true;
    inputs.separatorRatio = std::numeric_limits<int>::max();
    ScriptedUi ui;
    HeadlessProcessDialogs dialogs(ui);
    EXPECT_EQ(computeBoost(inputs, 1, dialogs), std::numeric_limits<int>::max());
    const auto lines = boostChoiceList(inputs);
    EXPECT_EQ(lines.front(), "No Boost");
}

} // namespace
} // namespace lumivex
