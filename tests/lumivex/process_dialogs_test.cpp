// SPDX-License-Identifier: MIT
// The headless Process dialogs: the setup makes the checks of OK and keeps the values,
// and each choice is asked as a list of actions through the UI service.
#include "engine/process_dialogs.h"

#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;

// The same ScriptedUi serves both calls, so the message list shows that the first setup stays
// silent and the second adds exactly one refusal.
TEST(HeadlessProcessDialogsTest, SetupMakesTheChecksOfOkAndKeepsTheValues) {
    ProcessSetup setup;
    setup.settings = SettingsRecord::defaults();
    setup.settings.modeFlags = kModeFlip;
    setup.entries = 2;
    setup.cropChoice = CropChoice::QuickCrop;
    ScriptedUi ui;
    HeadlessProcessDialogs dialogs(ui);
    // A passing setup returns true and keeps the line screen of 40 from the defaults and the crop
    // choice as given; no message is shown.
    EXPECT_TRUE(dialogs.setup(setup));
    EXPECT_EQ(setup.settings.lineScreen, 40);
    EXPECT_EQ(setup.cropChoice, CropChoice::QuickCrop);
    EXPECT_TRUE(ui.messages.empty());
    // 45 is refused here and in the model tests, while 40 and 50 pass elsewhere, so this one
    // change turns the same setup into a refusal.
    setup.settings.lineScreen = 45;
    EXPECT_FALSE(dialogs.setup(setup)) << "a refusal ends the command";
    // ASSERT rather than EXPECT, so a missing message stops the test before messages[0] is read.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Line Screen Out of Range");
}

// Each case scripts one answer and checks the CropChoice it maps to, how many buttons were offered
// and that the first is the default. With both flags on there are four options and answer 3 is
// QuickCrop. With only the second flag on there are three and QuickCrop moves up to answer 2. With
// both off there are two, answer 1 is DistortOut, and answer 2 runs past the list and comes back
// as nullopt.
TEST(HeadlessProcessDialogsTest, AspectChoiceListsTheEnabledButtons) {
    struct Case {
        std::string what;
        AspectChoice aspect;
        // nullopt in the script stands for Cancel.
        std::optional<int> answer;
        std::size_t options;
        std::optional<CropChoice> expected;
    };
    const std::vector<Case> cases = {
        {"all four", {true, true}, 3, 4, CropChoice::QuickCrop},
        {"selected entry not a picture: quick crop moves up", {false, true}, 2, 3, CropChoice::QuickCrop},
        {"CMYK pictures", {true, false}, 2, 3, CropChoice::DistortSelected},
        {"both disabled", {false, false}, 1, 2, CropChoice::DistortOut},
        {"an answer past the list is a Cancel", {false, false}, 2, 2, std::nullopt},
        {"Cancel", {true, true}, std::nullopt, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh ScriptedUi per case, so choices holds only this call's question and its size
        // must be 1.
        ScriptedUi ui;
        ui.choiceAnswers = {c.answer};
        HeadlessProcessDialogs dialogs(ui);
        EXPECT_EQ(dialogs.chooseAspect(c.aspect), c.expected) << c.what;
        ASSERT_EQ(ui.choices.size(), 1u);
        EXPECT_EQ(ui.choices[0].options.size(), c.options) << c.what;
        EXPECT_EQ(ui.choices[0].defaultOption, 0) << c.what;
    }
}

TEST(HeadlessProcessDialogsTest, BoostAndCropChoicesKeepTheirDefaults) {
    ScriptedUi ui;
    HeadlessProcessDialogs dialogs(ui);
    // Answer 2 picks "Enhance=3", and the returned value is that index. The default of 1 given in
    // BoostChoice is passed through unchanged as defaultOption.
    ui.choiceAnswers = {2};
    EXPECT_EQ(dialogs.chooseBoost(BoostChoice{{"No Boost", "Enhance=2", "Enhance=3"}, 1}), 2);
    ASSERT_EQ(ui.choices.size(), 1u);
    EXPECT_EQ(ui.choices[0].title, "Resolution Enhancement");
    EXPECT_EQ(ui.choices[0].options.size(), 3u);
    EXPECT_EQ(ui.choices[0].defaultOption, 1);

    CropPicture picture;
    picture.name = "a.tif";
    picture.fillColor = 0x112233;
    picture.customColors[3] = 0x445566;
    // Two answers are queued: 4 for the first chooseCrop, then nullopt for the second call, which
    // must return an empty optional.
    ui.choiceAnswers = {4, std::nullopt};
    const std::optional<CropPick> pick = dialogs.chooseCrop(picture);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->choice, 4);
    // fillColor and customColors come back exactly as given, so the headless path changes neither
    // colour.
    EXPECT_EQ(pick->fillColor, 0x112233u) << "no colour chooser without a window";
    EXPECT_EQ(pick->customColors[3], 0x445566u);
    // The boost question is still choices[0], so the crop question is the second entry.
    ASSERT_EQ(ui.choices.size(), 2u);
    EXPECT_EQ(ui.choices[1].title, "Choose how to crop the image");
    EXPECT_EQ(ui.choices[1].text, "a.tif");
    EXPECT_EQ(ui.choices[1].options.size(), 6u);
    EXPECT_EQ(ui.choices[1].defaultOption, 1) << "the centred cut";
    EXPECT_FALSE(dialogs.chooseCrop(picture)) << "Cancel";
}

} // namespace
} // namespace lumivex
