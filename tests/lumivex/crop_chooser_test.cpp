// SPDX-License-Identifier: MIT
// Quick crop: when a picture needs a choice, and the size and offsets of the six choices.
#include "engine/crop_chooser.h"

#include "engine/process_dialogs.h"

#include "io/image_entry.h"
#include "scripted_dialogs.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;

// needsCropChoice compares x = height × shape with the width and asks once the integer percentage
// |x - width| × 100 / width reaches 1. The truncation makes the threshold exact: anything under a
// whole percent never asks.
TEST(CropChooserTest, OnePercentOffTheOutputShapeAsks) {
    // output shape 1.0; x = height: |x - width| x 100 / width
    EXPECT_FALSE(needsCropChoice(1000, 1000, 1.0));
    EXPECT_FALSE(needsCropChoice(1000, 1009, 1.0)); // 9 x 100 / 1000 = 0
    EXPECT_TRUE(needsCropChoice(1000, 1010, 1.0));  // 1%
    // 10 rows short gives 10 × 100 / 1000 = 1, so being short of the shape asks just as being over
    // it does.
    EXPECT_TRUE(needsCropChoice(1000, 990, 1.0));
    // 9 short truncates to 0 percent, so no choice is needed.
    EXPECT_FALSE(needsCropChoice(1000, 991, 1.0));
}

TEST(CropChooserTest, SixChoicesForNarrowAndWidePictures) {
    // One expected crop area per choice, in the order cropChoices returns them.
    struct Expected {
        std::int64_t width, height, x, lower, upper;
    };
    // Narrow: 100 x 100 into shape 1.5 (x = 150 > 100); cut width 150 (wider: negative offsets), cut
    // height 67.
    const auto narrow = cropChoices(100, 100, 1.5);
    // Choices 1-3 keep the whole height and pad the width to 150, with x offsets 0, -25 and -50
    // (the 50 missing columns placed after, split, or before). Choices 4-6 keep the width and cut
    // 100 / 1.5 = 66.7, rounded to 67 rows. The 33 rows left over go above, are split as 33 / 2 =
    // 16 on each side, or go below.
    const std::vector<Expected> narrowExpected = {
        {150, 100, 0, 0, 0}, {150, 100, -25, 0, 0}, {150, 100, -50, 0, 0},
        {100, 67, 0, 0, 33}, {100, 67, 0, 16, 16},  {100, 67, 0, 33, 0},
    };
    // Wide: 200 x 100 into shape 1.5 (x = 150 < 200): cut height 133, cut width 150.
    const auto wide = cropChoices(200, 100, 1.5);
    // Choices 1-3 keep the whole width and pad the height to 200 / 1.5 = 133.3, rounded to 133.
    // The negative offsets give the 33 extra rows below, split (-16 each) or above. Choices 4-6
    // cut the width to 150, with x offsets 0, 25 and 50 (200 - 150).
    const std::vector<Expected> wideExpected = {
        {200, 133, 0, -33, 0}, {200, 133, 0, -16, -16}, {200, 133, 0, 0, -33},
        {150, 100, 0, 0, 0},   {150, 100, 25, 0, 0},    {150, 100, 50, 0, 0},
    };
    // Both pictures are checked at each index; `what` names the picture in a failure.
    for (int i = 0; i < 6; ++i) {
        for (const auto& [areas, expected, what] :
             {std::tuple{narrow, narrowExpected[i], "narrow"}, std::tuple{wide, wideExpected[i], "wide"}}) {
            EXPECT_EQ(areas[i].width, expected.width) << what << " choice " << i + 1;
            EXPECT_EQ(areas[i].height, expected.height) << what << " choice " << i + 1;
            EXPECT_EQ(areas[i].xOffset, expected.x) << what << " choice " << i + 1;
            EXPECT_EQ(areas[i].lowerOffset, expected.lower) << what << " choice " << i + 1;
            EXPECT_EQ(areas[i].upperOffset, expected.upper) << what << " choice " << i + 1;
        }
    }
}

// Where the picture lies in each thumbnail, in fractions of the thumbnail: choices 1-3
// fit the whole picture in and leave fill colour beside it, 4-6 cover the thumbnail.
TEST(CropChooserTest, ThumbnailsShowThePictureWhereEachChoicePutsIt) {
    // The expected thumbnail rectangles are fractions of the thumbnail's width and height, one per
    // choice.
    struct Case {
        std::string what;
        std::int64_t width, height;
        std::array<ThumbnailPlacement, 6> expected;
    };
    // Narrow, shape 2: fitting shows the square picture at half the thumbnail's width, placed at
    // left 0, 0.25 or 0.5. Covering scales it to twice the thumbnail's height, with top -1, -0.5
    // or 0. Wide, shape 3 into 2: fitting gives a height of 2 / 3, with tops 0, 1/6 and 1/3.
    // Covering gives a width of 1.5, with lefts 0, -0.25 and -0.5.
    const std::vector<Case> cases = {
        {"narrow 100 x 100 into shape 2: left, centre, right; lower part, middle, upper part",
         100,
         100,
         {{{0, 0, 0.5, 1},
           {0.25, 0, 0.5, 1},
           {0.5, 0, 0.5, 1},
           {0, -1, 1, 2},
           {0, -0.5, 1, 2},
           {0, 0, 1, 2}}}},
        {"wide 300 x 100 into shape 2: top, middle, bottom; left part, middle, right part",
         300,
         100,
         {{{0, 0, 1, 2.0 / 3},
           {0, 1.0 / 6, 1, 2.0 / 3},
           {0, 1.0 / 3, 1, 2.0 / 3},
           {0, 0, 1.5, 1},
           {-0.25, 0, 1.5, 1},
           {-0.5, 0, 1.5, 1}}}},
    };
    for (const Case& c : cases) {
        ImageEntry picture("p.tif");
        picture.width = static_cast<std::int32_t>(c.width);
        picture.height = static_cast<std::int32_t>(c.height);
        picture.fillColor = 0x0A0B0C;
        const CropPicture crop = cropPicture(picture, 2.0, {});
        EXPECT_EQ(crop.name, "p.tif");
        EXPECT_EQ(crop.fillColor, 0x0A0B0Cu);
        // EXPECT_DOUBLE_EQ is needed because 2 / 3 and 1 / 6 are not exact in binary.
        for (std::size_t i = 0; i < 6; ++i) {
            const ThumbnailPlacement& got = crop.placements[i];
            const ThumbnailPlacement& want = c.expected[i];
            EXPECT_DOUBLE_EQ(got.left, want.left) << c.what << ", thumbnail " << i + 1;
            EXPECT_DOUBLE_EQ(got.top, want.top) << c.what << ", thumbnail " << i + 1;
            EXPECT_DOUBLE_EQ(got.width, want.width) << c.what << ", thumbnail " << i + 1;
            EXPECT_DOUBLE_EQ(got.height, want.height) << c.what << ", thumbnail " << i + 1;
        }
    }
}

// The dialog is shown the settings' separator colour and custom colours. The answer then writes
// its colour and its custom colours back, to the picture and to the settings.
TEST(CropChooserTest, TheColourChosenInTheDialogIsThePicturesFill) {
    ImageEntry picture("a.tif");
    picture.width = 200;
    picture.height = 100;
    SettingsRecord settings = SettingsRecord::defaults();
    settings.separatorColorRgb = 0x123456;
    settings.customColors[0] = 1;
    ScriptedUi ui;
    testing::ScriptedDialogs dialogs(ui);
    std::array<std::uint32_t, 16> custom{};
    custom[0] = 7;
    // Index 2 is the third choice. For 200 × 100 at shape 1.5 that is {200, 133, 0, 0, -33}, so
    // the picture's sampling height becomes 133 and its upper offset -33.
    dialogs.cropAnswers = {CropPick{2, 0xABCDEF, custom}};
    ASSERT_TRUE(chooseCrop(picture, 1.5, settings, dialogs));
    ASSERT_EQ(dialogs.crops.size(), 1u);
    EXPECT_EQ(dialogs.crops[0].fillColor, 0x123456u) << "the separator colour, the picture having none";
    EXPECT_EQ(dialogs.crops[0].customColors[0], 1u);
    EXPECT_EQ(picture.fillColor, 0xABCDEFu);
    EXPECT_EQ(picture.fillSet, 1);
    EXPECT_EQ(settings.customColors[0], 7u);
    EXPECT_EQ(picture.samplingHeight(), dialogs.crops[0].choices[2].height);
    EXPECT_EQ(picture.upperOffset, dialogs.crops[0].choices[2].upperOffset);
}

// Pictures one pixel thin, where rounding the cut side would give 0 rows or columns. The choices
// must clamp that side to at least 1.
TEST(CropChooserTest, EveryChoiceKeepsAtLeastOnePixel) {
    struct Case {
        std::string what;
        std::int64_t width, height;
        double shape;
    };
    const std::vector<Case> cases = {
        {"one column against a wide output (height 1 / 3.4 rounds to 0)", 1, 10, 3.4},
        {"one row against a tall output (width 1 x 0.3 rounds to 0)", 10, 1, 0.3},
        {"a single pixel", 1, 1, 100.0},
    };
    for (const Case& c : cases) {
        // Each case is far off its shape, so cropChoices is reached in the same way chooseCrop
        // would reach it.
        ASSERT_TRUE(needsCropChoice(c.width, c.height, c.shape)) << c.what;
        const auto areas = cropChoices(c.width, c.height, c.shape);
        for (int i = 0; i < 6; ++i) {
            EXPECT_GE(areas[i].width, 1) << c.what << ", choice " << i + 1;
            EXPECT_GE(areas[i].height, 1) << c.what << ", choice " << i + 1;
            // the offsets leave at least one row of the picture inside the kept area
            EXPECT_LE(areas[i].lowerOffset + areas[i].upperOffset, std::max<std::int64_t>(0, c.height - 1))
                << c.what << ", choice " << i + 1;
        }
    }
}

// Here the production dialogs run on a scripted UI. The crop is picked through a plain choice
// dialog, where answer 5 is the sixth choice.
TEST(CropChooserTest, ChoiceAppliesToThePictureAndItsCompanions) {
    ImageEntry picture("a.tif");
    picture.width = 200;
    picture.height = 100;
    picture.mask = std::make_unique<ImageEntry>("a-mask.tif");
    ScriptedUi ui;
    HeadlessProcessDialogs dialogs(ui);
    SettingsRecord settings = SettingsRecord::defaults();
    settings.separatorColorRgb = 0x123456;
    // For 200 × 100 at shape 1.5, the sixth choice cuts the width to 150 and offsets it by 50 (200
    // - 150). The mask entry must get the same cut.
    ui.choiceAnswers = {5};
    ASSERT_TRUE(chooseCrop(picture, 1.5, settings, dialogs));
    // The picture had no fill colour of its own, so the separator colour became its fill.
    EXPECT_EQ(picture.fillColor, 0x123456u);
    EXPECT_EQ(picture.cropped, 1);
    EXPECT_EQ(picture.effectiveWidth, 150);
    EXPECT_EQ(picture.xOffset, 50);
    EXPECT_EQ(picture.mask->effectiveWidth, 150);
    EXPECT_EQ(picture.mask->xOffset, 50);
    EXPECT_EQ(ui.choices.at(0).options.size(), 6u);
    // No answer stands for Cancel, and chooseCrop then returns false.
    ui.choiceAnswers = {std::nullopt};
    EXPECT_FALSE(chooseCrop(picture, 1.5, settings, dialogs)) << "Cancel ends the command";
    ImageEntry square("b.tif");
    square.width = square.height = 100;
    square.fillSet = 1;
    square.fillColor = 7;
    // A square picture into shape 1.0 needs no choice, so it returns true without a dialog and
    // without cropping.
    EXPECT_TRUE(chooseCrop(square, 1.0, settings, dialogs));
    EXPECT_EQ(square.cropped, 0);
    EXPECT_EQ(square.fillColor, 7u) << "its own fill colour stays";
    // The two recorded dialogs are the pick and the cancelled one; the square added none.
    EXPECT_EQ(ui.choices.size(), 2u) << "no dialog for a picture of the output shape";
}

} // namespace
} // namespace lumivex
