// SPDX-License-Identifier: MIT
// The Options dialog's model: the shown values through unit changes and the lpi option,
// "From Working" in the dialog's unit, what OK refuses, and which controls each of the
// two dialogs has and enables.
#include "project/session.h"
#include "scripted_ui.h"
#include "session/options_model.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using namespace options_ids;
using testing::ScriptedUi;

// Defaults and working settings both start from the default record, and only the working mode
// flags differ. The mode picks which of the two dialogs the model shows.
Session sessionWithMode(int mode) {
    Session session;
    session.defaults = SettingsRecord::defaults();
    session.working = session.defaults;
    session.working.modeFlags = static_cast<std::int16_t>(mode);
    return session;
}

// The four edits are read in the order the flip dialog lists them, so each case can compare its
// expected texts as one vector.
std::vector<std::string> shown(const OptionsModel& model) {
    std::vector<std::string> texts;
    for (const int edit : {kWidth, kHeight, kLineScreen, kResampleResolution})
        texts.push_back(model.text(edit));
    return texts;
}

TEST(OptionsModel, UnitChangesShowConvertedValuesAndSwitchingBackLosesNothing) {
    struct Case {
        const char* what;
        bool alwaysLpi;
        Answer answer;
        std::vector<std::string> inCm;
    };
    // Start from the defaults of 8 by 10 inches, 40 lpi and 300 resolution. With Yes the cm view
    // shows 8 × 2.54 = 20.32, 10 × 2.54 = 25.4, 40 / 2.54 ≈ 15.748 and 300 / 2.54 ≈ 118.11. With
    // No the texts stay as they were.
    const Case cases[] = {
        {"converted", false, Answer::Yes, {"20.32", "25.4", "15.748", "118.11"}},
        // Shown per inch, the line screen reads 40 in both units: it is not converted twice.
        {"line screen as lpi", true, Answer::Yes, {"20.32", "25.4", "40", "118.11"}},
        {"not converted", false, Answer::No, {"8", "10", "40", "300"}},
    };
    for (const Case& c : cases) {
        Session session = sessionWithMode(17);
        session.defaults.alwaysLpi = c.alwaysLpi;
        OptionsModel model(session);
        ScriptedUi ui;
        // One answer is queued for each unit switch, because each switch asks its question once.
        ui.answers = {c.answer, c.answer};
        model.setChecked(kCentimetres, true, ui);
        ASSERT_EQ(ui.questions.size(), 1u) << c.what;
        EXPECT_EQ(ui.questions[0].text, "Changing units from inches to cm.  Adjust parameters?");
        EXPECT_TRUE(model.checked(kCentimetres)) << c.what;
        EXPECT_TRUE(model.wording().centimetres) << c.what;
        EXPECT_EQ(shown(model), c.inCm) << c.what;

        // With Yes, switching back gives exactly 8, 10, 40 and 300 even though the cm texts were
        // rounded. With No, the cm texts stay.
        model.setChecked(kInches, true, ui);
        EXPECT_EQ(ui.questions.size(), 2u) << c.what;
        const bool converted = c.answer == Answer::Yes;
        EXPECT_EQ(shown(model), (converted ? std::vector<std::string>{"8", "10", "40", "300"} : c.inCm))
            << c.what;
        // After returning to inches, the accepted settings hold inch values, and lineScreenRows
        // follows lineScreen.
        ASSERT_TRUE(model.accept(ui).accepted) << c.what;
        if (converted) {
            EXPECT_NEAR(model.settings().outputWidth, 8.0, 1e-12) << c.what;
            EXPECT_NEAR(model.settings().lineScreen, 40.0, 1e-12) << c.what;
            EXPECT_EQ(model.settings().lineScreenRows, model.settings().lineScreen) << c.what;
            EXPECT_NEAR(model.settings().resampleResolution, 300.0, 1e-12) << c.what;
        }
    }

    // Typed values follow the unit; text that is no number stays as typed.
    OptionsModel model(sessionWithMode(1));
    ScriptedUi ui;
    model.setText(kWidth, "5");
    model.setText(kHeight, "7 inches");
    model.setChecked(kCentimetres, true, ui);
    // 5 inches shows as 5 × 2.54 = 12.7 cm, while "7 inches" does not parse and stays untouched.
    EXPECT_EQ(model.text(kWidth), "12.7");
    EXPECT_EQ(model.text(kHeight), "7 inches");
}

// The defaults are in cm with a line screen of 16 per cm. Checking Always LPI shows 16 × 2.54 =
// 40.64, and the unit does not change.
TEST(OptionsModel, TheLpiOptionRewritesTheShownLineScreenOnly) {
    Session session = sessionWithMode(1);
    session.defaults.unit = kUnitCm;
    session.defaults.lineScreen = session.defaults.lineScreenRows = 16;
    OptionsModel model(session);
    ScriptedUi ui;
    EXPECT_EQ(model.text(kLineScreen), "16");
    model.setChecked(kAlwaysLpi, true, ui);
    EXPECT_EQ(model.text(kLineScreen), "40.64");
    EXPECT_TRUE(model.wording().lineScreenPerInch);
    model.setText(kLineScreen, "40");
    model.setChecked(kAlwaysLpi, false, ui);
    // A typed 40 lpi, shown per cm again, is 40 / 2.54 ≈ 15.748.
    EXPECT_EQ(model.text(kLineScreen), "15.748");
    // Toggling the lpi option never asks the unit question.
    EXPECT_TRUE(ui.questions.empty());
    ASSERT_TRUE(model.accept(ui).accepted);
    // The accepted line screen is stored per cm, as the typed 40 times kInchPerCm.
    EXPECT_NEAR(model.settings().lineScreen, 40 * kInchPerCm, 1e-12);
}

TEST(OptionsModel, OkRefusesTextThatIsNoNumberAndLineScreensOutOfRange) {
    struct Case {
        int mode;
        int edit;
        const char* text;
        int focus;
        const char* message;
    };
    // "1,5" and an empty text are not numbers. 45 is outside the line-screen ranges, and the
    // wording of that message depends on the mode: mode 1 says Line Screen, mode 2 says Barrier
    // Viewing Screen. In every case focus returns to the refused edit.
    const Case cases[] = {
        {1, kHeight, "1,5", kHeight, "\"1,5\" is not a number."},
        {1, kResampleResolution, "", kResampleResolution, "\"\" is not a number."},
        {1, kLineScreen, "45", kLineScreen, "Line Screen setting must be in the ranges of"},
        {2, kLineScreen, "45", kLineScreen, "Barrier Viewing Screen setting must be in the ranges of"},
        {2, kBarrierOffset, "half", kBarrierOffset, "\"half\" is not a number."},
    };
    for (const Case& c : cases) {
        OptionsModel model(sessionWithMode(c.mode));
        ScriptedUi ui;
        model.setText(c.edit, c.text);
        const OptionsAcceptance refused = model.accept(ui);
        EXPECT_FALSE(refused.accepted) << c.text;
        EXPECT_EQ(refused.focus, c.focus) << c.text;
        EXPECT_TRUE(ui.shownStartingWith(c.message)) << c.text;
        // Accepting once the same edit holds 40 shows that the refusal came only from that one
        // field.
        model.setText(c.edit, "40");
        EXPECT_TRUE(model.accept(ui).accepted) << c.text;
    }
}

// The working values are in inches while the dialog shows cm. Each From Working button copies only
// its own group of values, and it overwrites text already typed, such as "typed" in the width.
TEST(OptionsModel, FromWorkingTakesTheWorkingValuesInTheDialogsUnit) {
    Session session = sessionWithMode(2);
    session.defaults.unit = kUnitCm;
    session.working.outputWidth = 5;
    session.working.outputHeight = 7;
    session.working.lineScreen = session.working.lineScreenRows = 20;
    session.working.useSeparators = 1;
    session.working.separatorRatio = 4;
    session.working.separatorColorRgb = 0x123456;
    session.working.barrierOffsetPercent = 30;
    session.working.barrierTransparency = 2;
    session.working.barrierOffsetDefault = 0;
    session.working.printBlackAsWhite = 1;
    OptionsModel model(session);
    model.setText(kWidth, "typed");

    model.fromWorking(kSizeFromWorking);
    // The working 5 by 7 inches show as 12.7 by 17.78 cm.
    EXPECT_EQ(model.text(kWidth), "12.7");
    EXPECT_EQ(model.text(kHeight), "17.78");
    model.fromWorking(kLineScreenFromWorking);
    // 20 lpi shown per cm is 20 / 2.54 ≈ 7.87402.
    EXPECT_EQ(model.text(kLineScreen), "7.87402") << "20 per inch shown per cm";
    model.fromWorking(kSeparatorsFromWorking);
    EXPECT_TRUE(model.checked(kUseSeparators));
    EXPECT_EQ(model.settings().separatorRatio, 4);
    EXPECT_EQ(model.settings().separatorColorRgb, 0x123456u);
    model.fromWorking(kBarrierFromWorking);
    EXPECT_EQ(model.text(kBarrierOffset), "30");
    EXPECT_EQ(model.text(kBarrierTransparency), "2");
    // A working barrierOffsetDefault of 0 unchecks Default, which enables the offset edit;
    // printBlackAsWhite appears as kPrintInverted.
    EXPECT_FALSE(model.checked(kBarrierOffsetDefault));
    EXPECT_TRUE(model.enabled(kBarrierOffset));
    EXPECT_TRUE(model.checked(kPrintInverted));

    ScriptedUi ui;
    ASSERT_TRUE(model.accept(ui).accepted);
    // Accepting stores the cm values: a width of 12.7 and a line screen of 20 × kInchPerCm.
    EXPECT_NEAR(model.settings().outputWidth, 12.7, 1e-12);
    EXPECT_NEAR(model.settings().lineScreen, 20 * kInchPerCm, 1e-12);
    EXPECT_EQ(model.settings().modeFlags, 2) << "the dialog edits in the working mode";
}

TEST(OptionsModel, EachDialogHasItsControlsAndEnableRules) {
    // Mode 17 opens dialog 137, with four edits and Invert Separations but none of the barrier
    // controls.
    OptionsModel flip(sessionWithMode(17));
    EXPECT_EQ(flip.dialog(), 137);
    EXPECT_EQ(flip.edits(), (std::vector<int>{kWidth, kHeight, kLineScreen, kResampleResolution}));
    EXPECT_TRUE(flip.has(kInvertSeparations));
    for (const int control : {kAutoBarrier, kBarrierFromWorking, kBarrierTransparency, kPrintInverted})
        EXPECT_FALSE(flip.has(control)) << control;

    OptionsModel barrier(sessionWithMode(18));
    // Mode 18 opens dialog 141, with six edits and the barrier wording.
    EXPECT_EQ(barrier.dialog(), 141);
    EXPECT_TRUE(barrier.wording().barrier);
    EXPECT_FALSE(barrier.has(kInvertSeparations));
    EXPECT_EQ(barrier.edits().size(), 6u);
    ScriptedUi ui;
    // Always LPI is disabled while the unit is inches, and the resample resolution is disabled
    // until Resample Output is checked.
    EXPECT_FALSE(barrier.enabled(kAlwaysLpi)) << "inches";
    EXPECT_FALSE(barrier.enabled(kResampleResolution));
    EXPECT_FALSE(barrier.enabled(kBarrierTransparency)) << "its Default is set";
    barrier.setChecked(kResampleOutput, true, ui);
    barrier.setChecked(kBarrierTransparencyDefault, false, ui);
    // Unchecking Use Compression stores noCompression as 1.
    barrier.setChecked(kUseCompression, false, ui);
    barrier.setChecked(kHorizontal, true, ui);
    barrier.setChecked(kHorizontal, false, ui); // a radio button is left only by choosing another
    EXPECT_TRUE(barrier.enabled(kResampleResolution));
    EXPECT_TRUE(barrier.enabled(kBarrierTransparency));
    EXPECT_EQ(barrier.settings().noCompression, 1);
    // The Horizontal radio stays checked and directionVertical stays 0, because unchecking a radio
    // button does not change the choice.
    EXPECT_EQ(barrier.settings().directionVertical, 0);
    EXPECT_TRUE(barrier.checked(kHorizontal));
    EXPECT_FALSE(barrier.checked(kVertical));
}

} // namespace
} // namespace lumivex
