// SPDX-License-Identifier: MIT
// The Process Calculator's model: the worked conversions in both directions and in
// barrier mode, empty fields where nothing can be computed, the guard against edits
// coming back, "&Done" with its checks and what it stores, the per-inch line screen in
// cm, and the picture "&Calc Output..." reads.
#include "io/language.h"
#include "io/ui_service.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"
#include "session/calculator.h"

#include <gtest/gtest.h>

#include <map>

namespace lumivex {
namespace {

using namespace ids::calculator;
using testing::ScriptedUi;

// Flip mode by default, with the line screen set in both directions.
SettingsRecord settingsOf(double lineScreen, double width, double height, int mode = kModeFlip) {
    SettingsRecord settings = SettingsRecord::defaults();
    settings.modeFlags = static_cast<std::int16_t>(mode);
    settings.lineScreen = settings.lineScreenRows = lineScreen;
    settings.outputWidth = width;
    settings.outputHeight = height;
    return settings;
}

// Records what the model shows, as the dialog's edits would.
struct ShownFields {
    std::map<int, std::string> texts;
    CalculatorModel::Show show() {
        // The callback holds this, so the ShownFields must outlive every edit it is passed to.
        return [this](int control, const std::string& text) { texts[control] = text; };
    }
};

TEST(Calculator, WorkedConversions) {
    // Calc Input: N = 4, L = 40, W = 5, H = 7.
    EXPECT_EQ(inputPixelsOf(5, 40, 4), 800);
    EXPECT_EQ(inputPixelsOf(7, 40, 4), 1120);
    // The rounding adds 0.4999: half a pixel rounds down, a little more rounds up.
    EXPECT_EQ(inputPixelsOf(0.5, 1, 1), 0);
    EXPECT_EQ(inputPixelsOf(0.50011, 1, 1), 1);
    // Calc Output: 1200 x 1800 pixels, N = 3, L = 20.
    EXPECT_DOUBLE_EQ(*outputLengthOf(1200, 20, 3), 20);
    EXPECT_DOUBLE_EQ(*outputLengthOf(1800, 20, 3), 30);
    // A barrier of one strip width out of four at 40 bpi.
    EXPECT_DOUBLE_EQ(*percentOfStripWidths(1, 4), 25);
    const BarrierWidths widths = *barrierWidthsOf(1, 40, 4);
    EXPECT_DOUBLE_EQ(widths.clear, 0.00625);
    EXPECT_DOUBLE_EQ(widths.black, 0.01875);
    // Forcing an existing barrier of black 0.02 and clear 0.005.
    const ForcedBarrier forced = *forcedBarrierOf({0.02, 0.005}, 4);
    EXPECT_DOUBLE_EQ(forced.lineScreen, 40);
    EXPECT_DOUBLE_EQ(forced.stripWidths, 0.8);
    EXPECT_DOUBLE_EQ(*percentOfStripWidths(forced.stripWidths, 4), 20);
}

TEST(Calculator, TransparencyAndPercentAreHeldToTheirRanges) {
    struct Case {
        double stripWidths;
        int pictures;
        double held;
    };
    // Strip widths are held between 0 and the picture count, with no upper bound when there are no
    // pictures. 6 of 4 becomes 4, -1 becomes 0, and 6 of 0 stays 6.
    const Case cases[] = {{6, 4, 4}, {-1, 4, 0}, {2.5, 4, 2.5}, {6, 0, 6}, {-1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(clampStripWidths(c.stripWidths, c.pictures), c.held)
            << c.stripWidths << "/" << c.pictures;
    EXPECT_DOUBLE_EQ(*percentOfStripWidths(clampStripWidths(6, 4), 4), 100);
    // From a percent, 150% of 4 caps at 4, -5% gives 0, and 50% of 3 is 1.5.
    EXPECT_DOUBLE_EQ(stripWidthsOfPercent(150, 4), 4);
    EXPECT_DOUBLE_EQ(stripWidthsOfPercent(-5, 4), 0);
    EXPECT_DOUBLE_EQ(stripWidthsOfPercent(50, 3), 1.5);
}

TEST(Calculator, NoPicturesNoLineScreenOrNoBarrierWidthGiveNothing) {
    // Any zero pictures, line screen or barrier gives no value at all, not a number.
    EXPECT_FALSE(inputPixelsOf(5, 40, 0));
    EXPECT_FALSE(inputPixelsOf(5, 0, 4));
    EXPECT_FALSE(outputLengthOf(1200, 20, 0));
    EXPECT_FALSE(outputLengthOf(1200, 0, 3));
    EXPECT_FALSE(percentOfStripWidths(1, 0));
    EXPECT_FALSE(barrierWidthsOf(1, 0, 4));
    EXPECT_FALSE(barrierWidthsOf(1, 40, 0));
    EXPECT_FALSE(forcedBarrierOf({0, 0}, 4));

    // The dialog shows empty fields, and shows the values again once N is back.
    CalculatorModel model(settingsOf(40, 5, 7, kModeBarrier), 4, CalculatorDirection::FromOutput);
    ShownFields shown;
    model.edit(kPictures, "0", shown.show());
    for (const int field : {kInputWidth, kInputHeight, kBlack, kClear, kPercent})
        EXPECT_EQ(model.text(field), "") << field;
    model.edit(kPictures, "4", shown.show());
    EXPECT_EQ(model.text(kInputWidth), "800");
    EXPECT_EQ(model.text(kPercent), "25");
    // A zero line screen empties the input sizes and barrier widths. The percent depends only on
    // strip widths and pictures, so it keeps its value.
    model.edit(kLineScreen, "0", shown.show());
    for (const int field : {kInputWidth, kInputHeight, kBlack, kClear})
        EXPECT_EQ(model.text(field), "") << field;
    // Forced with a zero barrier, nothing follows from black and clear, and the derived fields
    // empty.
    model.setForced(true, shown.show());
    model.edit(kBlack, "0", shown.show());
    model.edit(kClear, "0", shown.show());
    for (const int field : {kLineScreen, kInputWidth, kInputHeight, kStripWidths, kPercent})
        EXPECT_EQ(model.text(field), "") << field;
}

TEST(Calculator, TheDialogShowsTheWorkedExamples) {
    CalculatorModel input(settingsOf(40, 5, 7), 4, CalculatorDirection::FromOutput);
    // The flip model opens the plain dialog; the barrier model below opens the barrier one.
    EXPECT_EQ(input.dialog(), kDialog);
    EXPECT_EQ(input.text(kInputWidth), "800");
    EXPECT_EQ(input.text(kInputHeight), "1120");

    // From the input side: 1200 / 3 / 20 = 20 and 1800 / 3 / 20 = 30.
    CalculatorModel output(settingsOf(20, 1, 1), 3, CalculatorDirection::FromInput, 1200, 1800);
    EXPECT_EQ(output.text(kWidth), "20");
    EXPECT_EQ(output.text(kHeight), "30");

    SettingsRecord barrier = settingsOf(40, 5, 7, kModeBarrier);
    barrier.barrierTransparency = 1;
    CalculatorModel model(barrier, 4, CalculatorDirection::FromOutput);
    EXPECT_EQ(model.dialog(), kBarrierDialog);
    EXPECT_EQ(model.text(kPercent), "25");
    EXPECT_EQ(model.text(kClear), "0.00625");
    EXPECT_EQ(model.text(kBlack), "0.01875");

    ShownFields shown;
    // Six strip widths are clamped to 4, and the clamped value is sent back through show. All four
    // strips clear gives clear 4 / 160 = 0.025 and black 0.
    model.edit(kStripWidths, "6", shown.show());
    EXPECT_EQ(shown.texts[kStripWidths], "4") << "the clamped value replaces the typed one";
    EXPECT_EQ(model.text(kPercent), "100");
    EXPECT_EQ(model.text(kClear), "0.025");
    EXPECT_EQ(model.text(kBlack), "0");
    // 150% is held at 100, and 50% of four pictures is two strip widths.
    model.edit(kPercent, "150", shown.show());
    EXPECT_EQ(shown.texts[kPercent], "100");
    model.edit(kPercent, "50", shown.show());
    EXPECT_EQ(model.text(kStripWidths), "2");

    EXPECT_TRUE(model.enabled(kLineScreen));
    EXPECT_FALSE(model.enabled(kBlack));
    // Forcing swaps which fields are editable: line screen, strip widths and percent follow from
    // the barrier, and black becomes typed.
    model.setForced(true, shown.show());
    EXPECT_FALSE(model.enabled(kLineScreen));
    EXPECT_FALSE(model.enabled(kStripWidths));
    EXPECT_FALSE(model.enabled(kPercent));
    EXPECT_TRUE(model.enabled(kBlack));
    model.edit(kBlack, "0.02", shown.show());
    model.edit(kClear, "0.005", shown.show());
    EXPECT_EQ(model.text(kLineScreen), "40");
    EXPECT_EQ(model.text(kStripWidths), "0.8");
    EXPECT_EQ(model.text(kPercent), "20");
    // Opened from Calc Input, the input follows the forced line screen: 4 x 5 x 40.
    EXPECT_EQ(model.text(kInputWidth), "800");
    model.edit(kClear, "0.0225", shown.show()); // 1 / (0.02 + 0.0225) = 23.5294...
    // 4 × 5 × 23.5294 = 470.59, shown rounded to 471.
    EXPECT_EQ(model.text(kInputWidth), "471");
}

// Typing in one field must not rewrite that field. A show that feeds its text back into edit, as a
// dialog's change signal would, must change nothing.
TEST(Calculator, ATypedFieldIsNotRewrittenAndTheGuardStopsEditsComingBack) {
    CalculatorModel model(settingsOf(40, 5, 7), 4, CalculatorDirection::FromOutput);
    int shows = 0;
    CalculatorModel::Show show = [&](int control, const std::string& text) {
        ++shows;
        EXPECT_NE(control, kWidth) << "the field being typed in keeps its text";
        // The dialog's edit reports the change it was given: the model ignores it.
        model.edit(control, text + "9", show);
    };
    // "5." parses to the width already held, so nothing is recomputed and show is never called.
    model.edit(kWidth, "5.", show);
    EXPECT_EQ(model.text(kWidth), "5.");
    EXPECT_EQ(shows, 0) << "5. is 5: nothing changed";
    // 5.5 changes only the input width, 4 × 5.5 × 40 = 880. The one show call tries to set it to
    // "8809", which is ignored, and the typed "5.5" is kept.
    model.edit(kWidth, "5.5", show);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(model.text(kInputWidth), "880");
    EXPECT_EQ(model.text(kWidth), "5.5");
}

TEST(Calculator, PicturesAreAtLeastTwoOnOpening) {
    // A count below two opens with 2 pictures, so the input width is 2 × 5 × 40 = 400.
    for (const int count : {0, 1}) {
        CalculatorModel model(settingsOf(40, 5, 7), count, CalculatorDirection::FromOutput);
        EXPECT_EQ(model.text(kPictures), "2") << count;
        EXPECT_EQ(model.text(kInputWidth), "400") << count;
    }
}

TEST(Calculator, LineScreenShownPerInchInCmWithTheLpiOption) {
    // The stored line screen is 40 × kInchPerCm, and in cm with the lpi option the field shows 40.
    // After 20 is typed, Done stores 20 × kInchPerCm in both directions.
    SettingsRecord settings = settingsOf(40 * kInchPerCm, 5, 7);
    settings.unit = kUnitCm;
    settings.alwaysLpi = 1;
    CalculatorModel model(settings, 4, CalculatorDirection::FromOutput);
    EXPECT_EQ(model.text(kLineScreen), "40");
    EXPECT_TRUE(model.wording().centimetres);
    EXPECT_TRUE(model.wording().lineScreenPerInch);
    ShownFields shown;
    model.edit(kLineScreen, "20", shown.show());
    EXPECT_EQ(model.text(kInputWidth), "157"); // 4 x 5 x 20 / 2.54 = 157.48
    ScriptedUi ui;
    SettingsRecord working = settings;
    ASSERT_TRUE(model.done(working, ui).accepted);
    EXPECT_DOUBLE_EQ(working.lineScreen, 20 * kInchPerCm);
    EXPECT_DOUBLE_EQ(working.lineScreenRows, 20 * kInchPerCm);
}

TEST(Calculator, DoneChecksAndStoresIntoTheWorkingSettings) {
    SettingsRecord settings = settingsOf(40, 5, 7, kModeBarrier);
    settings.barrierTransparency = 1;
    // Barrier mode from the input side with 1200 × 1800 pixels and four pictures at 40, so the
    // output starts at 1200 / 4 / 40 = 7.5 by 11.25.
    CalculatorModel model(settings, 4, CalculatorDirection::FromInput, 1200, 1800);
    ShownFields shown;
    ScriptedUi ui;
    SettingsRecord working = settings;

    struct Refusal {
        int field;
        const char* text;
        int focus;
        const char* message;
    };
    const Refusal refusals[] = {
        {kLineScreen, "4o", kLineScreen, "\"4o\" is not a number."},
        {kLineScreen, "35", kLineScreen, "Barrier Viewing Screen setting must be in the ranges of\n9-11"},
        {kPictures, "0", kPictures, "The number of images must be at least 1."},
        {kPictures, "2.5", kPictures, "\"2.5\" is not a whole number."},
    };
    // Each refusal types a bad value and expects Done to refuse with one message starting with the
    // given text, focused on that field. The earlier text is then put back so the next case starts
    // valid. Messages are cleared before each Done so only its own message counts.
    for (const Refusal& refusal : refusals) {
        const std::string before = model.text(refusal.field);
        model.edit(refusal.field, refusal.text, shown.show());
        ui.messages.clear();
        const CalculatorDone done = model.done(working, ui);
        EXPECT_FALSE(done.accepted) << refusal.text;
        EXPECT_EQ(done.focus, refusal.focus) << refusal.text;
        ASSERT_EQ(ui.messages.size(), 1u) << refusal.text;
        EXPECT_TRUE(ui.shownStartingWith(refusal.message)) << refusal.text << ": " << ui.messages[0].text;
        // Refusals never touch the working settings.
        EXPECT_EQ(working.lineScreen, 40) << "a refusal stores nothing";
        model.edit(refusal.field, before, shown.show());
    }

    // Line screen 20 and three pictures give 3 × 7.5 × 20 = 450 input pixels.
    model.edit(kLineScreen, "20", shown.show());
    model.edit(kPictures, "3", shown.show());
    EXPECT_EQ(model.text(kInputWidth), "450") << "the input follows the line screen: 3 x 7.5 x 20";
    model.edit(kInputWidth, "1200", shown.show());
    model.edit(kInputHeight, "1800", shown.show());
    EXPECT_EQ(model.text(kWidth), "20");
    // In barrier mode Done stores the strip widths as the barrier transparency.
    model.edit(kStripWidths, "1.5", shown.show());
    ui.messages.clear();
    ASSERT_TRUE(model.done(working, ui).accepted);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(working.lineScreen, 20);
    EXPECT_EQ(working.lineScreenRows, 20);
    EXPECT_DOUBLE_EQ(working.outputWidth, 20);
    EXPECT_DOUBLE_EQ(working.outputHeight, 30);
    EXPECT_DOUBLE_EQ(working.barrierTransparency, 1.5);

    // A forced barrier that gives no line screen is refused by the range check, the
    // focus on black (the line screen cannot be typed then).
    model.setForced(true, shown.show());
    model.edit(kBlack, "0", shown.show());
    model.edit(kClear, "0", shown.show());
    const CalculatorDone done = model.done(working, ui);
    EXPECT_FALSE(done.accepted);
    EXPECT_EQ(done.focus, kBlack);

    // Flip mode leaves the transparency alone.
    SettingsRecord flip = settingsOf(40, 5, 7);
    // Done in flip mode stores no transparency, so 3 stays.
    flip.barrierTransparency = 3;
    CalculatorModel flipModel(flip, 4, CalculatorDirection::FromOutput);
    ASSERT_TRUE(flipModel.done(flip, ui).accepted);
    EXPECT_EQ(flip.barrierTransparency, 3);
}

TEST(Calculator, CalcOutputReadsTheSelectedPictureOrTheFirst) {
    testing::quietPictureLibraries();
    testing::TempDir dir;
    const std::string picture = (dir / "a.png").string();
    FreeImage_Save(FIF_PNG, testing::patternBitmap(120, 90, 24).get(), picture.c_str(), 0);
    const std::string missing = (dir / "missing.png").string();
    std::vector<ImageEntry> entries;
    for (const std::string& name : {std::string("*** New 3D Image ***"), picture, missing})
        entries.emplace_back(name);

    // The selected entry is used unless it is a separator, in which case the first picture is
    // used, and an empty list gives -1. The missing file at index 2 is still chosen, since
    // choosing reads nothing.
    EXPECT_EQ(calcOutputEntry(entries, 0), 1) << "a separator is no picture";
    EXPECT_EQ(calcOutputEntry(entries, -1), 1);
    EXPECT_EQ(calcOutputEntry(entries, 2), 2);
    EXPECT_EQ(calcOutputEntry({}, -1), -1);

    ScriptedUi ui;
    const SettingsRecord working = settingsOf(10, 1, 1);
    // The picture's 120 × 90 pixels become the input and the pictures field shows 3. The width is
    // 120 / 3 / 10 = 4.
    auto model = calcOutputCalculator(working, entries, 0, ui);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->text(kInputWidth), "120");
    EXPECT_EQ(model->text(kInputHeight), "90");
    EXPECT_EQ(model->text(kPictures), "3");
    EXPECT_EQ(model->text(kWidth), "4"); // 120 / 3 / 10
    EXPECT_TRUE(ui.messages.empty());

    // Index 2 names the missing file: no model comes back, and one error message names its path.
    EXPECT_FALSE(calcOutputCalculator(working, entries, 2, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Cannot Proceed, Error Processing File!\n\n" + missing);

    std::vector<ImageEntry> separators;
    separators.emplace_back("*** New 3D Image ***");
    // A list holding only a separator gives no model and a second message.
    EXPECT_FALSE(calcOutputCalculator(working, separators, 0, ui));
    EXPECT_EQ(ui.messages.size(), 2u);
}

} // namespace
} // namespace lumivex
