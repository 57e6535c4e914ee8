// SPDX-License-Identifier: MIT
// The memory rule of the runs: footprints, 64-bit sums, and the strategy a run takes
// from a forced choice, the in-memory-only case and the pictures of its list.
#include "engine/run_strategy.h"

#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

TEST(RunStrategyTest, StrategyRuleUsesSixtyFourBitSums) {
    const std::int64_t big = 3'000'000'000;
    // output + largest >= sum of streaming sizes -> streaming
    EXPECT_EQ(chooseStrategy(big, {{big, 6000}, {big, 6000}}), Strategy::Streaming);
    EXPECT_EQ(chooseStrategy(10, {{100, 100}, {100, 100}}), Strategy::InMemory);
    ImageEntry tiff("a.tif");
    tiff.identify();
    tiff.width = 60000;
    tiff.height = 40000;
    tiff.bits = 24;
    const auto footprint = pictureFootprints(tiff);
    ASSERT_EQ(footprint.size(), 1u);
    EXPECT_EQ(footprint[0].fullBytes, 7'200'000'000);
    EXPECT_EQ(footprint[0].streamingBytes, 180'000);
    JobGeometry cmyk;
    cmyk.widthPx = 50'000;
    cmyk.heightPx = 40'000;
    cmyk.left = cmyk.right = cmyk.top = cmyk.bottom = 1;
    cmyk.outChannels = 4;
    EXPECT_EQ(outputBytes(cmyk), std::int64_t{50'002} * 40'002 * 4);
}

// A picture of 100 x 100 pixels at 24 bits: 30000 bytes, or 300 a row streamed from a TIFF.
ImageEntry picture(const std::string& name) {
    ImageEntry entry(name);
    entry.identify();
    entry.width = entry.height = 100;
    entry.bits = 24;
    return entry;
}

TEST(RunStrategyTest, ARunTakesTheForcedStrategyOrTheMemoryRule) {
    struct Case {
        std::string what;
        Strategy forced;
        bool inMemoryOnly;
        bool animation; // the two PNG pictures are frames of an animation object
        Strategy expected;
    };
    // Output 10 x 10 (300 bytes) over a TIFF background (300 bytes streamed) and two PNG
    // pictures, read whole in both strategies: 300 + 30000 < 60300 -> in memory. The TIFF
    // alone: 300 + 30000 >= 300 -> streaming.
    const std::vector<Case> cases = {
        {"two whole pictures: in memory", Strategy::Auto, false, false, Strategy::InMemory},
        {"frames of an animation object count as pictures", Strategy::Auto, false, true, Strategy::InMemory},
        {"forced streaming", Strategy::Streaming, false, false, Strategy::Streaming},
        {"in memory only overrides a forced strategy", Strategy::Streaming, true, false, Strategy::InMemory},
    };
    for (const Case& c : cases) {
        testing::ScriptedUi ui;
        SettingsRecord settings;
        std::vector<ImageEntry> list;
        list.push_back(picture("background.tif"));
        list.emplace_back("*** New 3D Image ***").identify();
        if (c.animation) {
            ImageEntry& animation = list.emplace_back("/// 3D Animation Object (double click to expand) ///");
            animation.identify();
            animation.layers.push_back(picture("frame0.png"));
            animation.layers.push_back(picture("frame1.png"));
        } else {
            list.push_back(picture("first.png"));
            list.push_back(picture("second.png"));
        }
        ProcessContext context(ui, settings, list);
        context.geometry.widthPx = context.geometry.heightPx = 10;
        context.strategy = c.forced;
        EXPECT_EQ(strategyForRun(context, c.inMemoryOnly), c.expected) << c.what;
    }
    testing::ScriptedUi ui;
    SettingsRecord settings;
    std::vector<ImageEntry> list;
    list.push_back(picture("only.tif"));
    ProcessContext context(ui, settings, list);
    context.geometry.widthPx = context.geometry.heightPx = 10;
    EXPECT_EQ(strategyForRun(context), Strategy::Streaming) << "a TIFF is streamed one row at a time";
}

} // namespace
} // namespace lumivex
