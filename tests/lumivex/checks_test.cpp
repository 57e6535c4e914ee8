// SPDX-License-Identifier: MIT
// The preparation check (bad entries, RGB/CMYK, shapes, crop choice, common size),
// the line-screen range check with its messages, and the resample warning.
#include "engine/checks.h"

#include "engine/process_dialogs.h"
#include "flip_fixtures.h"
#include "scripted_dialogs.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// Bounds are inclusive: 39 and 41 pass while 41.01 fails, 9 passes while 8.99 fails, and 63 passes
// while 63.5 fails. 25 falls in the gap between 19-21 and 29-31, so it is refused.
TEST(ChecksTest, LineScreenRanges) {
    struct Case {
        double perInch;
        bool allowed;
    };
    const std::vector<Case> cases = {{40.5, true},   {45, false},   {39, true}, {41, true},
                                     {41.01, false}, {8.99, false}, {9, true},  {63, true},
                                     {63.5, false},  {25, false},   {60, true}};
    // The streamed value names the failing case, because the loop gives no other label.
    for (const Case& c : cases)
        EXPECT_EQ(lineScreenAllowed(c.perInch), c.allowed) << c.perInch;
    // The true argument gives the per-inch list and false the per-cm one. Each cm figure is the
    // inch bound divided by 2.54 and rounded to one decimal, for example 39 / 2.54 = 15.35, which
    // becomes 15.4.
    EXPECT_EQ(lineScreenRangeList(true), "9-11, 14-16, 19-21, 29-31, 39-41, 49-51, or 59-63");
    EXPECT_EQ(lineScreenRangeList(false),
              "3.5-4.3, 5.5-6.3, 7.5-8.3, 11.4-12.2, 15.4-16.1, 19.3-20.1, or 23.2-24.8");
}

// A refused value returns 1 and shows exactly one warning. Mode 1 gives the Line Screen wording
// and mode 2 the Barrier wording. The unit picks the list, except that alwaysLpi forces the
// per-inch list even when the unit is cm. 17 per cm is 43.18 per inch, which is outside 39-41.
TEST(ChecksTest, RefusedLineScreenShowsTheMessageOfTheModeAndUnit) {
    struct Case {
        std::string what;
        std::uint8_t unit;
        bool alwaysLpi;
        int mode;
        double value;
        std::string text;
        std::string title;
    };
    const std::string inch = "9-11, 14-16, 19-21, 29-31, 39-41, 49-51, or 59-63";
    const std::string cm = "3.5-4.3, 5.5-6.3, 7.5-8.3, 11.4-12.2, 15.4-16.1, 19.3-20.1, or 23.2-24.8";
    const std::vector<Case> cases = {
        {"inch", kUnitInch, false, 1, 45,
         "Line Screen setting must be in the ranges of\n" + inch + " lines/inch.",
         "Line Screen Out of Range"},
        {"cm", kUnitCm, false, 1, 17, "Line Screen setting must be in the ranges of\n" + cm + " lines/cm.",
         "Line Screen Out of Range"},
        {"cm shown as lpi", kUnitCm, true, 1, 17,
         "Line Screen setting must be in the ranges of\n" + inch + " lines/inch.",
         "Line Screen Out of Range"},
        {"barrier, inch", kUnitInch, false, 2, 45,
         "Barrier Viewing Screen setting must be in the ranges of\n" + inch + " lines/inch.",
         "Barrier Out of Range"},
        {"barrier, cm", kUnitCm, false, 2, 17,
         "Barrier Viewing Screen setting must be in the ranges of\n" + cm + " lines/cm.",
         "Barrier Out of Range"},
    };
    // Settings and the UI are rebuilt for each case, so messages from one case never count toward
    // the next.
    for (const Case& c : cases) {
        SettingsRecord s = SettingsRecord::defaults();
        s.unit = c.unit;
        s.alwaysLpi = c.alwaysLpi;
        s.modeFlags = static_cast<std::int16_t>(c.mode);
        ScriptedUi ui;
        EXPECT_EQ(checkLineScreen(c.value, s, ui), 1) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, c.text) << c.what;
        EXPECT_EQ(ui.messages[0].title, c.title) << c.what;
        EXPECT_EQ(ui.messages[0].icon, Icon::Warning);
    }
    // An accepted cm value returns 0 and shows nothing. 15.9 × 2.54 lands inside 39-41.
    SettingsRecord s = SettingsRecord::defaults();
    s.unit = kUnitCm;
    ScriptedUi ui;
    EXPECT_EQ(checkLineScreen(15.9, s, ui), 0); // 40.386 per inch
    EXPECT_TRUE(ui.messages.empty());
}

// The minimum here is the first argument × (separatorRatio + 2) × lineScreen. A resolution
// strictly below it asks a Yes/No question, and No returns false.
TEST(ChecksTest, ResampleWarningBelowTheRecommendedResolution) {
    SettingsRecord s = SettingsRecord::defaults();
    s.resampleOutput = 1;
    s.useSeparators = 1;
    s.separatorRatio = 2;
    s.lineScreen = 40;
    s.resampleResolution = 600;
    EXPECT_DOUBLE_EQ(minimumResampleResolution(4, s), 640); // 4 x (2 + 2) x 40
    ScriptedUi ui;
    ui.answers = {Answer::No};
    EXPECT_FALSE(confirmResampleResolution(4, s, ui));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].title, "Resample Warning!");
    EXPECT_NE(ui.questions[0].text.find("Minimum recommended resample DPI is 640."), std::string::npos);
    // The same ui still holds the first question; only its answer list is now empty.
    EXPECT_TRUE(confirmResampleResolution(4, s, ui)); // no scripted answer: the default, Yes
    // Exactly at the minimum, no question is asked and the check passes.
    s.resampleResolution = 640;
    ScriptedUi quiet;
    EXPECT_TRUE(confirmResampleResolution(4, s, quiet));
    EXPECT_TRUE(quiet.questions.empty());
    s.useSeparators = 0;
    // Without separators the (ratio + 2) factor drops out, giving 4 × 40 = 160.
    EXPECT_DOUBLE_EQ(minimumResampleResolution(4, s), 160);
}

// The value is height × 1000 / width, truncated. 1000 × 1000 / 1500 = 666.67 becomes 666, and 30 ×
// 20, 45 × 30 and 3 × 2 all give 666. A zero width yields 0.
TEST(ChecksTest, ShapeValueIsIntegerDivision) {
    EXPECT_EQ(shapeValue(1000, 667), 667);
    EXPECT_EQ(shapeValue(1500, 1000), 666); // not 667: the rule truncates
    EXPECT_EQ(shapeValue(3, 2), 666);
    EXPECT_EQ(shapeValue(0, 5), 0);
}

// Dialog 134 asked through `dialogs`, as the Process command asks it.
AskAspect askThrough(ProcessDialogs& dialogs) {
    // The lambda holds `dialogs` by reference, so the dialogs object must outlive every call of
    // the returned AskAspect. check() keeps it alive by calling preparationCheck inside its own
    // scope.
    return [&dialogs](const AspectChoice& aspect) { return dialogs.chooseAspect(aspect); };
}

class PreparationTest : public ::testing::Test {
protected:
    // Each sample is x + y + s truncated to a byte, so neighbouring pixels and channels differ.
    std::string rgb(const std::string& name, int w, int h) {
        const auto path = folder / name;
        testing::writeTiff(path, w, h, 3,
                           [](int x, int y, int s) { return static_cast<std::uint8_t>(x + y + s); });
        return path.string();
    }
    std::string cmyk(const std::string& name, int w, int h) {
        const auto path = folder / name;
        testing::writeTiff(path, w, h, 4, [](int x, int, int) { return static_cast<std::uint8_t>(x); });
        return path.string();
    }
    // Each call rebuilds the list and resets settings to defaults with the given mode flags.
    // `geometry`, `selected` and `ui` carry over between calls, so recorded choices accumulate.
    // The result is preparationCheck's code: 0 to go on, 1 to stop.
    int check(const std::vector<std::string>& names, int mode = 1) {
        list.clear();
        for (const auto& name : names)
            list.emplace_back(name);
        settings = SettingsRecord::defaults();
        settings.modeFlags = static_cast<std::int16_t>(mode);
        HeadlessProcessDialogs dialogs(ui);
        return preparationCheck(list, settings, geometry, selected, ui, askThrough(dialogs));
    }
    TempFolder folder;
    std::vector<ImageEntry> list;
    SettingsRecord settings{};
    JobGeometry geometry;
    int selected = 0;
    ScriptedUi ui;
};

// All three shapes give shapeValue 666, so no crop question is asked even though the sizes differ.
// The common size comes out as the 3 × 2 picture's, while each entry keeps its own effective
// width.
TEST_F(PreparationTest, EqualShapesPassWithTheirCommonSize) {
    const auto a = rgb("a.tif", 30, 20), b = rgb("b.tif", 45, 30), c = rgb("c.tif", 3, 2);
    EXPECT_EQ(check({a, b, c}), 0);
    EXPECT_TRUE(ui.choices.empty());
    EXPECT_TRUE(geometry.sizeMismatch);
    EXPECT_EQ(geometry.commonW, 3);
    EXPECT_EQ(geometry.commonH, 2);
    EXPECT_EQ(geometry.outBits, 24);
    EXPECT_EQ(geometry.firstRGB, 1);
    EXPECT_EQ(geometry.firstCMYK, 0);
    EXPECT_EQ(list[1].effectiveWidth, 45);
    // Two identical pictures clear the size mismatch flag.
    EXPECT_EQ(check({a, a}), 0);
    EXPECT_FALSE(geometry.sizeMismatch);
}

// 30 × 20 gives 666 and 30 × 30 gives 1000, so the crop dialog opens. Answer indices follow the
// option order: 0 crops, 1 distorts to output, 2 distorts to the selected image, 3 quick-crops.
TEST_F(PreparationTest, DifferentShapesAskHowToCrop) {
    const auto a = rgb("a.tif", 30, 20), b = rgb("b.tif", 30, 30);
    ui.choiceAnswers = {1};
    EXPECT_EQ(check({a, b}), 0);
    ASSERT_EQ(ui.choices.size(), 1u);
    EXPECT_EQ(ui.choices[0].title, "Files Have Different Aspect Ratios!");
    EXPECT_EQ(ui.choices[0].options,
              (std::vector<std::string>{"&Crop Images to Same Size", "&Distort Images to Output Size",
                                        "Distort to &Aspect Ratio of Selected Image ",
                                        "&Quick Crop (Crop Images to Ouptut size)"}));
    EXPECT_EQ(ui.choices[0].defaultOption, 0);
    EXPECT_EQ(geometry.cropChoice, CropChoice::DistortOut);
    // With entry 1 selected, DistortSelected takes that picture's 30 × 30 as the common size.
    ui.choiceAnswers = {2};
    selected = 1;
    EXPECT_EQ(check({a, b}), 0);
    EXPECT_EQ(geometry.cropChoice, CropChoice::DistortSelected);
    EXPECT_EQ(geometry.commonW, 30);
    EXPECT_EQ(geometry.commonH, 30);
    // A missing answer acts as Cancel and makes the check return 1.
    ui.choiceAnswers = {std::nullopt};
    EXPECT_EQ(check({a, b}), 1) << "Cancel ends the command";
}

// With CMYK input the output becomes 4 channels of 32 bits. The quick-crop option is left out,
// leaving three options, so index 0 still means CropSame.
TEST_F(PreparationTest, CmykPicturesForceThirtyTwoBitsAndHideQuickCrop) {
    const auto a = cmyk("a.tif", 30, 20), b = cmyk("b.tif", 30, 30);
    ui.choiceAnswers = {0};
    EXPECT_EQ(check({a, b}), 0);
    EXPECT_EQ(geometry.outBits, 32);
    EXPECT_EQ(geometry.outChannels, 4);
    EXPECT_EQ(geometry.firstCMYK, 1);
    ASSERT_EQ(ui.choices.size(), 1u);
    EXPECT_EQ(ui.choices[0].options.size(), 3u);
    EXPECT_EQ(geometry.cropChoice, CropChoice::CropSame);
}

// Dialog 134 shows all four buttons; the two that do not apply are disabled, and an
// answer naming one of them is not taken.
TEST_F(PreparationTest, AspectDialogDisablesTheButtonsThatDoNotApply) {
    // Mode 3D | Flip allows separator entries. Distort-to-selected is enabled only when the
    // selected entry is a picture, and quick crop only for RGB.
    const auto a = rgb("a.tif", 30, 20), b = rgb("b.tif", 30, 30), c = cmyk("c.tif", 30, 20),
               d = cmyk("d.tif", 30, 30);
    struct Case {
        std::string what;
        std::vector<std::string> names;
        int selected;
        bool distortSelected, quickCrop;
    };
    const std::vector<Case> cases = {
        {"RGB, a picture selected", {a, b}, 1, true, true},
        {"RGB, a separator selected", {a, "*** New 3D Image ***", b}, 1, false, true},
        {"CMYK, a picture selected", {c, d}, 0, true, false},
        {"CMYK, a separator selected", {c, "*** New 3D Image ***", d}, 1, false, false},
    };
    for (const Case& k : cases) {
        list.clear();
        for (const auto& name : k.names)
            list.emplace_back(name);
        settings = SettingsRecord::defaults();
        settings.modeFlags = kMode3d | kModeFlip;
        selected = k.selected;
        testing::ScriptedDialogs dialogs(ui);
        dialogs.aspectAnswers = {CropChoice::DistortSelected, CropChoice::QuickCrop};
        // Both answers are tried in turn against the same scripted dialogs. An answer for a
        // disabled button makes the check return 1 and leaves cropChoice unchecked.
        for (const CropChoice answer : {CropChoice::DistortSelected, CropChoice::QuickCrop}) {
            const bool allowed = answer == CropChoice::QuickCrop ? k.quickCrop : k.distortSelected;
            EXPECT_EQ(preparationCheck(list, settings, geometry, selected, ui, askThrough(dialogs)),
                      allowed ? 0 : 1)
                << k.what;
            if (allowed) {
                EXPECT_EQ(geometry.cropChoice, answer) << k.what;
            }
        }
        // Two calls mean two asks. The enable flags come from the first ask and are the same for
        // both.
        ASSERT_EQ(dialogs.aspects.size(), 2u) << k.what;
        EXPECT_EQ(dialogs.aspects[0].distortSelectedEnabled, k.distortSelected) << k.what;
        EXPECT_EQ(dialogs.aspects[0].quickCropEnabled, k.quickCrop) << k.what;
    }
}

// Every bad entry stops with one "ERROR!" message, and `selected` is set to the index of the entry
// at fault. For the mix, that is the first CMYK entry after the RGB ones, at index 2.
TEST_F(PreparationTest, BadEntriesStopWithTheirMessage) {
    const auto good = rgb("a.tif", 30, 20), other = cmyk("c.tif", 30, 20);
    struct Case {
        std::string what;
        std::vector<std::string> names;
        int mode;
        std::string text;
        int selected;
    };
    const std::string missing = (folder / "missing.tif").string();
    const std::string jpeg = (folder / "photo.jpeg").string();
    const std::vector<Case> cases = {
        {"unreadable file", {good, missing}, 1, "Cannot Proceed, Error Processing File!\n\n" + missing, 1},
        {".jpeg is not a known ending",
         {jpeg, good},
         1,
         "Cannot Proceed, Error Processing File!\n\n" + jpeg,
         0},
        {"image-set separator outside 3D",
         {good, "*** New 3D Image ***"},
         1,
         "3D objects cannot be processed in this type of image!\n\n*** New 3D Image ***",
         1},
        {"RGB and CMYK mixed",
         {good, good, other},
         1,
         "Cannot Proceed!\n\nRGB and CMYK image modes cannot be mixed!",
         2},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        // Resetting to -1 proves that preparationCheck wrote the index rather than leaving an old
        // value.
        selected = -1;
        EXPECT_EQ(check(c.names, c.mode), 1) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, c.text) << c.what;
        EXPECT_EQ(ui.messages[0].title, "ERROR!") << c.what;
        EXPECT_EQ(selected, c.selected) << c.what;
    }
    ui.messages.clear();
    // The same separator that fails in mode 1 passes with mode 17, and geometry.imageSets comes
    // out as {1} for this list.
    EXPECT_EQ(check({good, "*** New 3D Image ***", good}, 17), 0) << "separators are fine in 3D";
    EXPECT_EQ(geometry.imageSets, (std::vector<int>{1}));
}

} // namespace
} // namespace lumivex
