// SPDX-License-Identifier: MIT
// The option dialogs: the exposure slider and edit, the blank colour clamp, the mark
// sizes as their edits show them, and the refusal of fewer than one copy.
#include "session/option_dialogs.h"

#include "core/strings.h"
#include "scripted_ui.h"
#include "session/control_ids.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

using testing::ScriptedUi;

// The slider position is the exposure times 100 cut to a whole number: 1.234 gives 123, not a
// rounded value. The edit first shows the stored value with six decimals.
TEST(ThreeDSettings, ExposureSliderAndEdit) {
    JobOptions options;
    options.exposure = 1.234;
    ThreeDSettingsDialog dialog(options);
    EXPECT_EQ(dialog.sliderPosition(), 123);
    EXPECT_EQ(dialog.exposureText(), "1.234000");
    EXPECT_TRUE(dialog.exposureControlsEnabled());

    // A slider move rewrites the edit with two decimals, so position 150 shows "1.50" and sets the
    // exposure to 1.5.
    dialog.sliderMoved(150);
    EXPECT_EQ(dialog.exposureText(), "1.50");
    EXPECT_DOUBLE_EQ(dialog.exposure(), 1.5);

    const struct {
        const char* typed;
        double exposure;
        int slider;
    } edits[] = {
        {"3", 3, 200}, // kept as typed while the slider sits at its end
        {"0.5x", 0.5, 50}, {"abc", 0, 0}, {"-1", -1, 0}, {"1.999", 1.999, 199},
    };
    // The edit always keeps the typed text. The exposure comes from its leading number: "0.5x"
    // gives 0.5 and "abc" gives 0. The slider follows, held to 0..200, so -1 sits at 0 and 3 at
    // 200.
    for (const auto& edit : edits) {
        dialog.exposureEdited(edit.typed);
        EXPECT_EQ(dialog.exposureText(), edit.typed);
        EXPECT_DOUBLE_EQ(dialog.exposure(), edit.exposure) << edit.typed;
        EXPECT_EQ(dialog.sliderPosition(), edit.slider) << edit.typed;
    }

    dialog.exposureEdited("3");
    // Parallax correction greys out both exposure controls. The exposure typed earlier still
    // reaches the options on accept.
    dialog.setParallaxCorrection(true);
    EXPECT_FALSE(dialog.exposureControlsEnabled());
    EXPECT_DOUBLE_EQ(options.exposure, 1.234); // nothing stored before OK
    dialog.accept(options);
    EXPECT_DOUBLE_EQ(options.exposure, 3);
    EXPECT_EQ(options.parallax3D, 1);

    // A stored value above the slider's range opens the dialog with the slider at its end, 200,
    // rather than past it.
    options.exposure = 5; // beyond the slider
    EXPECT_EQ(ThreeDSettingsDialog(options).sliderPosition(), 200);
}

// Each channel is held to 0..255, and its edit is rewritten to the clamped number. The one
// exception is an emptied edit, which reads as 0 but stays blank.
TEST(BlankColour, EditsClampedSlidersFollow) {
    JobOptions options;
    BlankColourDialog dialog(options);
    EXPECT_EQ(dialog.text(0), "255");
    const struct {
        int channel;
        const char* typed;
        int value;
        const char* shown;
    } edits[] = {
        {0, "300", 255, "255"},                 // rewritten in its edit
        {1, "-5", 0, "0"},                      // a pasted minus sign
        {2, "128", 128, "128"}, {1, "", 0, ""}, // an emptied edit stays empty
        {2, "256", 255, "255"},
    };
    for (const auto& edit : edits) {
        dialog.edited(edit.channel, edit.typed);
        EXPECT_EQ(dialog.value(edit.channel), edit.value) << edit.typed;
        EXPECT_EQ(dialog.text(edit.channel), edit.shown) << edit.typed;
    }
    // Moving a slider writes its number into that channel's edit. Green therefore ends at 77,
    // while red and blue keep the 255 clamped from 300 and 256.
    dialog.sliderMoved(1, 77);
    EXPECT_EQ(dialog.text(1), "77");
    dialog.accept(options);
    EXPECT_EQ(options.blankRed, 255);
    EXPECT_EQ(options.blankGreen, 77);
    EXPECT_EQ(options.blankBlue, 255);
}

// The dialog's fields are set straight from the options, with level 2 and mirrored strips as the
// defaults. They reach the options only through accept. A field left untouched, such as the flip
// parallax correction, goes back as 1.
TEST(FlipSettings, BoxesAndLevelStoredOnlyOnOk) {
    JobOptions options;
    FlipSettingsDialog dialog(options);
    EXPECT_EQ(dialog.intensityLevel, 2);
    EXPECT_TRUE(dialog.mirrorStrips);
    dialog.intensityLevel = 0;
    dialog.horizontalOrientation = true;
    dialog.intensityCorrection = false;
    EXPECT_EQ(options.horizontalOrientation, 0);
    dialog.accept(options);
    EXPECT_EQ(options.intensityLevel, 0);
    EXPECT_EQ(options.horizontalOrientation, 1);
    EXPECT_EQ(options.intensityCorrection, 0);
    EXPECT_EQ(options.flipParallaxCorrection, 1);
}

// Each mark edit shows its size with two decimals. On accept the sizes are read back from the
// edits, so 1.234 is stored as 1.23, "2.5cm" as 2.5 and "none" as 0.
TEST(MarksSettings, SizesAreWhatTheEditsShow) {
    JobOptions options;
    options.topMarkSize = 1.234;
    options.leftMarkSize = 0.5;
    MarksDialog dialog(options);
    EXPECT_EQ(dialog.text(ids::kTopMarkEdit), "1.23");
    EXPECT_EQ(dialog.text(ids::kLeftMarkEdit), "0.50");
    dialog.edited(ids::kRightMarkEdit, "2.5cm");
    dialog.edited(ids::kBottomMarkEdit, "none");
    dialog.setMarkType(2);
    dialog.accept(options);
    EXPECT_DOUBLE_EQ(options.topMarkSize, 1.23); // OK without typing rounds to two decimals
    EXPECT_DOUBLE_EQ(options.rightMarkSize, 2.5);
    EXPECT_DOUBLE_EQ(options.bottomMarkSize, 0);
    EXPECT_EQ(options.markType, 2);
}

TEST(Arrangement, FewerThanOneCopyIsRefusedAtOk) {
    // English is chosen so that Str(961) matches the message the dialog shows.
    SetLanguage(0);
    const struct {
        const char* across;
        const char* down;
        bool accepted;
    } cases[] = {
        {"2", "3", true}, {"0", "1", false}, {"1", "-2", false}, {"abc", "1", false}, {"4x", "1", true}};
    // Each case starts from new options with one copy each way. A refused accept shows exactly one
    // message and changes neither count. A leading number is enough, so "4x" is taken as 4.
    for (const auto& c : cases) {
        JobOptions options;
        ScriptedUi ui;
        ArrangementDialog dialog(options);
        EXPECT_EQ(dialog.text(ids::kCopiesAcrossEdit), "1");
        dialog.edited(ids::kCopiesAcrossEdit, c.across);
        dialog.edited(ids::kCopiesDownEdit, c.down);
        EXPECT_EQ(dialog.accept(options, ui), c.accepted) << c.across << " x " << c.down;
        if (c.accepted) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(options.copiesAcross, dialog.copiesAcross());
            EXPECT_EQ(options.copiesDown, dialog.copiesDown());
        } else {
            EXPECT_EQ(ui.messages, std::vector<std::string>{Str(961)});
            EXPECT_EQ(options.copiesAcross, 1);
            EXPECT_EQ(options.copiesDown, 1);
        }
    }
}

} // namespace
} // namespace lenticor
