// SPDX-License-Identifier: MIT
// The model of the setup dialogs (flip and barrier, 3D): what it shows on opening, the
// values that follow each keystroke, the labels of the unit and mode, the enable rules,
// and OK with its order of checks and the edit each refusal points at.
#include "session/process_setup_model.h"

#include "io/dialog_texts.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using namespace setup_ids;
using testing::ScriptedUi;

// Three pictures of 120 x 90 at 40 lpi, asked 0.5 x 0.3 inch; the aspect is kept.
ProcessSetup flipSetup() {
    // Asked 0.5 x 0.3, the model fits the width to the 4:3 input: 0.3 x 120 / 90 = 0.4.
    ProcessSetup setup;
    setup.settings = SettingsRecord::defaults();
    setup.settings.modeFlags = kModeFlip;
    setup.settings.unit = kUnitInch;
    setup.settings.lineScreen = setup.settings.lineScreenRows = 40;
    setup.settings.outputWidth = 0.5;
    setup.settings.outputHeight = 0.3;
    setup.settings.useSeparators = 0;
    setup.settings.resampleOutput = 0;
    setup.settings.colorSeparations = 0;
    setup.settings.preserveAspectOff = 0;
    setup.settings.resampleResolution = 300;
    setup.entries = 3;
    setup.commonW = 120;
    setup.commonH = 90;
    return setup;
}

// The order is that of model.edits() followed by model.shownValues(), and the expected vectors
// below depend on it.
std::vector<std::string> shown(const ProcessSetupModel& model) {
    std::vector<std::string> values;
    for (const int edit : model.edits())
        values.push_back(model.text(edit));
    for (const int value : model.shownValues())
        values.push_back(model.shownValue(value));
    return values;
}

TEST(ProcessSetupModelTest, OpensFittedAndFollowsEveryKeystroke) {
    ProcessSetup setup = flipSetup();
    ProcessSetupModel model(setup);
    // Line screen, W, H, P; pixel size, pictures, input size, colour mode.
    EXPECT_EQ(shown(model),
              (std::vector<std::string>{"40", "0.4", "0.3", "300", "48", "36", "3", "120", "90", "RGB"}));
    // With the aspect kept, W = 1 gives H = 1 x 90 / 120 = 0.75, and pixels of 3 x 40 x 1 = 120 by
    // 3 x 40 x 0.75 = 90.
    model.setText(kWidth, "1");
    EXPECT_EQ(model.text(kHeight), "0.75");
    EXPECT_EQ(model.shownValue(kPixelWidth), "120");
    EXPECT_EQ(model.shownValue(kPixelHeight), "90");
    // H = 1.5 gives W = 1.5 x 120 / 90 = 2.
    model.setText(kHeight, "1.5");
    EXPECT_EQ(model.text(kWidth), "2");
    // Text that is no number leaves the stored value and waits for OK.
    model.setText(kWidth, "2,5");
    EXPECT_EQ(model.text(kWidth), "2,5");
    // The stored W is still 2, so the pixels stay 3 x 40 x 2 = 240.
    EXPECT_EQ(model.shownValue(kPixelWidth), "240");
    model.setChecked(kPreserveAspect, false);
    model.setText(kWidth, "0.5");
    // With the aspect off, the height keeps its earlier 1.5.
    EXPECT_EQ(model.text(kHeight), "1.5");
    model.setChecked(kUseSeparators, true); // ratio 2 of the defaults: c = 3
    // 60 is 3 entries x 40 x 0.5, and c = 3 triples it to 180.
    EXPECT_EQ(model.shownValue(kPixelWidth), std::to_string(3 * 60));

    ProcessSetup several = flipSetup();
    // A size mismatch leaves no common shape, so the asked width of 0.5 is not fitted.
    several.sizeMismatch = true;
    several.cmyk = true;
    ProcessSetupModel unknown(several);
    EXPECT_EQ(unknown.text(kWidth), "0.5") << "no input shape to fit into";
    EXPECT_EQ(unknown.shownValue(kInputWidth), "-NA-");
    EXPECT_EQ(unknown.shownValue(kColorMode), "CMYK");
    EXPECT_FALSE(unknown.enabled(kSizeFromInput));
    unknown.setChecked(kCropInput, true); // cropped to the smallest size: now it has one
    EXPECT_EQ(unknown.shownValue(kInputWidth), "120");
    EXPECT_TRUE(unknown.enabled(kSizeFromInput));
    // The crop gives a shape, so the width is refitted to 0.4 as on opening.
    EXPECT_EQ(unknown.text(kWidth), "0.4");
    // The size from the input is the common size / pictures / line screen: 120 / 3 / 40 = 1 and 90
    // / 3 / 40 = 0.75.
    unknown.outputSizeFromInput();
    EXPECT_EQ(unknown.text(kWidth), "1");
    EXPECT_EQ(unknown.text(kHeight), "0.75");
}

TEST(ProcessSetupModelTest, LabelsSpeakOfTheUnitAndTheMode) {
    struct Case {
        std::string what;
        std::uint8_t unit;
        bool alwaysLpi, barrier;
        std::string lineScreen, width, resample, direction, lineScreenText;
    };
    const std::vector<Case> cases = {
        {"flip, inches", kUnitInch, false, false,
         "&Line Screen (lpi):", "&Width (inches):", "&Resample ppi:", "Interlace Direction", "40"},
        {"flip, cm", kUnitCm, false, false,
         "&Line Screen (lpcm):", "&Width (cm):", "&Resample ppcm:", "Interlace Direction", "40"},
        {"flip, cm shown per inch", kUnitCm, true, false,
         "&Line Screen (lpi):", "&Width (cm):", "&Resample ppcm:", "Interlace Direction", "101.6"},
        {"barrier, inches", kUnitInch, false, true,
         "&Barriers (bpi):", "&Width (inches):", "&Resample ppi:", "Barrier Direction", "40"},
        {"barrier, cm", kUnitCm, false, true,
         "&Barriers (bpcm):", "&Width (cm):", "&Resample ppcm:", "Barrier Direction", "40"},
    };
    for (const Case& c : cases) {
        ProcessSetup setup = flipSetup();
        setup.settings.unit = c.unit;
        setup.settings.alwaysLpi = c.alwaysLpi;
        setup.settings.modeFlags = static_cast<std::int16_t>(c.barrier ? kModeBarrier : kModeFlip);
        ProcessSetupModel model(setup);
        const LabelWording wording = model.wording();
        EXPECT_EQ(DialogText(kDialog, kLineScreen, wording), c.lineScreen) << c.what;
        EXPECT_EQ(DialogText(kDialog, kWidth, wording), c.width) << c.what;
        EXPECT_EQ(DialogText(kDialog, kResampleResolution, wording), c.resample) << c.what;
        EXPECT_EQ(DialogText(kDialog, kIdDirectionGroup, wording), c.direction) << c.what;
        // With alwaysLpi in cm, the stored 40 per cm is shown per inch as 40 x 2.54 = 101.6. The
        // other cases show the stored 40.
        EXPECT_EQ(model.text(kLineScreen), c.lineScreenText) << c.what;
    }
    // Typed per inch, stored per cm.
    ProcessSetup setup = flipSetup();
    setup.settings.unit = kUnitCm;
    setup.settings.alwaysLpi = 1;
    ProcessSetupModel model(setup);
    model.setText(kLineScreen, "60");
    // The factor is 1 / 2.54, so 60 typed per inch is stored as about 23.62 per cm.
    EXPECT_DOUBLE_EQ(model.setup().settings.lineScreen, 60 * 0.39370078740157477);
}

TEST(ProcessSetupModelTest, EnableRules) {
    ProcessSetup setup = flipSetup();
    ProcessSetupModel model(setup);
    EXPECT_FALSE(model.enabled(kResampleResolution));
    model.setChecked(kResampleOutput, true);
    EXPECT_TRUE(model.enabled(kResampleResolution));
    model.setChecked(kColorSeparations, true);
    // Resampling cannot be turned on while separations are checked: the later setChecked is
    // ignored.
    EXPECT_FALSE(model.checked(kResampleOutput)) << "one file per channel is not resampled";
    EXPECT_FALSE(model.enabled(kResampleOutput));
    EXPECT_FALSE(model.enabled(kResampleResolution));
    model.setChecked(kResampleOutput, true);
    EXPECT_FALSE(model.checked(kResampleOutput));
    model.setChecked(kColorSeparations, false);
    EXPECT_TRUE(model.enabled(kResampleOutput));
    // The radio buttons of the direction.
    model.setChecked(kHorizontal, true);
    EXPECT_TRUE(model.checked(kHorizontal));
    EXPECT_FALSE(model.checked(kVertical));
    // Clearing a direction radio button directly has no effect; only choosing the other button
    // changes it.
    model.setChecked(kHorizontal, false);
    EXPECT_TRUE(model.checked(kHorizontal));
    // A fixed control keeps its mark.
    ProcessSetup quick = flipSetup();
    quick.sizeMismatch = true;
    quick.cropChoice = CropChoice::QuickCrop;
    ProcessSetupModel fixed(quick);
    // A quick crop fixes the aspect control, so clearing it is ignored and the input size stays
    // unknown.
    fixed.setChecked(kPreserveAspect, false);
    EXPECT_TRUE(fixed.checked(kPreserveAspect));
    EXPECT_EQ(fixed.shownValue(kInputHeight), "-NA-");
}

TEST(ProcessSetupModelTest, OkChecksInOrderAndPointsAtTheEditAtFault) {
    struct Case {
        std::string what;
        std::string edit;    // typed into `field` before OK
        int field;           //
        bool resampleTooLow; // P = 100 with resampling, below 3 x 40
        std::vector<Answer> answers;
        SetupAcceptance expected;
        std::vector<std::string> titles; // of the messages and questions, in order
    };
    // Two of the cases also carry the low resample value, yet show only their own message. This
    // shows that the number check and the range check come before the resample warning. A focus of
    // 0 means that no edit is named.
    const std::vector<Case> cases = {
        {"all fine", "", 0, false, {}, {true, 0}, {}},
        {"no number in the height", "0,3", kHeight, true, {}, {false, kHeight}, {"Not a Number"}},
        {"line screen out of range",
         "45",
         kLineScreen,
         true,
         {},
         {false, kLineScreen},
         {"Line Screen Out of Range"}},
        {"resampling too low, No", "", 0, true, {Answer::No}, {false, 0}, {"Resample Warning!"}},
        {"resampling too low, Yes", "", 0, true, {Answer::Yes}, {true, 0}, {"Resample Warning!"}},
    };
    for (const Case& c : cases) {
        ProcessSetup setup = flipSetup();
        if (c.resampleTooLow) {
            setup.settings.resampleOutput = 1;
            setup.settings.resampleResolution = 100;
        }
        ProcessSetupModel model(setup);
        // A field of 0 means that nothing is typed before OK.
        if (c.field) model.setText(c.field, c.edit);
        ScriptedUi ui;
        ui.answers.assign(c.answers.begin(), c.answers.end());
        const SetupAcceptance outcome = model.accept(ui);
        EXPECT_EQ(outcome.accepted, c.expected.accepted) << c.what;
        EXPECT_EQ(outcome.focus, c.expected.focus) << c.what;
        std::vector<std::string> titles;
        for (const auto& shownBox : ui.messages)
            titles.push_back(shownBox.title);
        for (const auto& question : ui.questions)
            titles.push_back(question.title);
        EXPECT_EQ(titles, c.titles) << c.what;
    }
}

TEST(ProcessSetupModelTest, OkSettlesTheCropChoiceButValidatingDoesNot) {
    ProcessSetup setup = flipSetup();
    setup.sizeMismatch = true;
    ProcessSetupModel model(setup);
    model.setChecked(kCropInput, true);
    ScriptedUi ui;
    // validate runs the checks without settling anything: the crop choice stays None and the crop
    // box stays enabled.
    ASSERT_TRUE(model.validate(ui).accepted); // "Save Project"
    EXPECT_EQ(model.setup().cropChoice, CropChoice::None);
    EXPECT_TRUE(model.enabled(kCropInput)) << "the person may still change it";
    // accept turns the checked crop box into CropSame.
    ASSERT_TRUE(model.accept(ui).accepted);
    EXPECT_EQ(model.setup().cropChoice, CropChoice::CropSame);

    // A quick crop chosen in dialog 134 survives OK with the aspect setting on.
    ProcessSetup quick = flipSetup();
    quick.sizeMismatch = true;
    quick.cropChoice = CropChoice::QuickCrop;
    ProcessSetupModel quickModel(quick);
    ASSERT_TRUE(quickModel.checked(kPreserveAspect));
    // The quick crop is kept through OK rather than being replaced by the crop checkbox.
    ASSERT_TRUE(quickModel.accept(ui).accepted);
    EXPECT_EQ(quickModel.setup().cropChoice, CropChoice::QuickCrop);
}

// The 3D form of the setup: 3 views, one image-set separator (M = 1), 40 lpi,
// forward 0.2 and rear 0.1 inch, pictures of 480 x 360.
ProcessSetup setup3D() {
    ProcessSetup setup = flipSetup();
    setup.settings.modeFlags = kMode3d | kModeFlip;
    // N = 3 views x (1 separator + 1) = 6. The pixels are 6 x 40 x 0.4 = 96 by 6 x 40 x 0.3 = 72.
    setup.settings.viewCount = 3;
    setup.settings.parallaxForward = 0.2;
    setup.settings.parallaxRear = 0.1;
    setup.settings.generateViewFiles = 0;
    setup.settings.alignmentMarks = 0;
    setup.entries = 4;
    setup.imageSetSeparators = 1;
    setup.commonW = 480;
    setup.commonH = 360;
    setup.viewFileBase = "/work/scene";
    return setup;
}

TEST(ProcessSetupModelTest, ThreeDimensionalSetupCountsViewsOfEveryImageSet) {
    ProcessSetup setup = setup3D();
    ProcessSetupModel model(setup);
    EXPECT_EQ(model.dialog(), kDialog3D);
    // Line screen, V, W, H, P, forward, rear, base; pixel size, N, input size.
    EXPECT_EQ(shown(model), (std::vector<std::string>{"40", "3", "0.4", "0.3", "300", "0.2", "0.1",
                                                      "/work/scene", "96", "72", "6", "480", "360"}));
    // N = V x (M + 1) = 8: floor(8 x 40 x 0.4 + 0.4999).
    model.setText(kViews, "4");
    EXPECT_EQ(model.shownValue(kPictureCount), "8");
    EXPECT_EQ(model.shownValue(kPixelWidth), "128");
    model.setText(kViews, "4.5");
    // The stored count stays whole at 4, and OK refuses such text as Not a Number.
    EXPECT_EQ(model.setup().settings.viewCount, 4) << "views are whole";
    model.setText(kForward, "0.25");
    EXPECT_EQ(model.setup().settings.parallaxForward, 0.25);
    // Input = common width / N / L.
    model.outputSizeFromInput();
    // 480 / 8 / 40 = 1.5 and 360 / 8 / 40 = 1.125.
    EXPECT_EQ(model.text(kWidth), "1.5");
    EXPECT_EQ(model.text(kHeight), "1.125");
    // With resampling the size is W x P.
    model.setChecked(kResampleOutput, true);
    // 1.5 x 300 = 450.
    EXPECT_EQ(model.shownValue(kPixelWidth), "450");

    // 1114 is "Generate View Files" here, the marks are 1121.
    model.setChecked(kGenerateViewFiles, true);
    EXPECT_EQ(model.setup().settings.generateViewFiles, 1);
    EXPECT_EQ(model.setup().settings.alignmentMarks, 0);
    model.setChecked(kAlignmentMarks3D, true);
    EXPECT_EQ(model.setup().settings.alignmentMarks, 1);
}

TEST(ProcessSetupModelTest, ThreeDimensionalEnableRulesAndBaseName) {
    ProcessSetup setup = setup3D();
    ProcessSetupModel model(setup);
    EXPECT_FALSE(model.enabled(kBaseName));
    EXPECT_FALSE(model.enabled(kBrowseBaseName));
    EXPECT_TRUE(model.enabled(kCompositionPreview));
    model.setChecked(kGenerateViewFiles, true);
    EXPECT_TRUE(model.enabled(kBaseName));
    EXPECT_TRUE(model.enabled(kBrowseBaseName));

    // "Browse" proposes the base and keeps the file chosen without its extension.
    const FileDialogSpec browse = model.baseNameDialog();
    // Browse proposes the current base. chooseBaseName drops only the last extension, so
    // "left.eye" keeps its inner dot.
    EXPECT_EQ(browse.proposed, "/work/scene");
    EXPECT_EQ(browse.defaultExtension, "tif");
    EXPECT_FALSE(browse.overwritePrompt) << "nothing is written under the name chosen";
    model.chooseBaseName("/tmp/views/left.eye.tif");
    EXPECT_EQ(model.text(kBaseName), "/tmp/views/left.eye");
    EXPECT_EQ(model.setup().viewFileBase, "/tmp/views/left.eye");
    // A name of 600 characters is cut to kBaseNameLength when stored.
    model.setText(kBaseName, std::string(600, 'b'));
    EXPECT_EQ(model.setup().viewFileBase.size(), static_cast<std::size_t>(kBaseNameLength));

    ProcessSetup cmyk = setup3D();
    cmyk.cmyk = true;
    EXPECT_FALSE(ProcessSetupModel(cmyk).enabled(kCompositionPreview)) << "the preview shows RGB only";
}

TEST(ProcessSetupModelTest, ThreeDimensionalOkChecksInOrderAndPointsAtTheFieldAtFault) {
    struct Case {
        std::string what;
        std::vector<std::pair<int, std::string>> typed;
        bool viewFiles;
        std::vector<Answer> answers;
        SetupAcceptance expected;
        std::vector<std::string> titles; // of the messages, then of the questions
    };
    // Negative forward and negative rear share this one title.
    const std::string negative = "Separtation Value";
    // The negative forward case also types one view, yet shows only the parallax message, so the
    // parallax is checked before the views. The line screen case shows that the range comes before
    // both. "both zero, Yes, one view" shows that a Yes to the question still lets the views check
    // refuse.
    const std::vector<Case> cases = {
        {"all fine", {}, false, {}, {true, 0}, {}},
        {"views no whole number", {{kViews, "2.5"}}, false, {}, {false, kViews}, {"Not a Number"}},
        {"line screen first",
         {{kLineScreen, "45"}, {kForward, "-1"}},
         false,
         {},
         {false, kLineScreen},
         {"Line Screen Out of Range"}},
        {"negative forward", {{kForward, "-0.1"}, {kViews, "1"}}, false, {}, {false, kForward}, {negative}},
        {"negative rear", {{kRear, "-0.1"}}, false, {}, {false, kRear}, {negative}},
        {"both zero, No",
         {{kForward, "0"}, {kRear, "0"}},
         false,
         {Answer::No},
         {false, kForward},
         {"Are you sure?"}},
        {"both zero, Yes",
         {{kForward, "0"}, {kRear, "0"}},
         false,
         {Answer::Yes},
         {true, 0},
         {"Are you sure?"}},
        {"both zero, Yes, one view",
         {{kForward, "0"}, {kRear, "0"}, {kViews, "1"}},
         false,
         {Answer::Yes},
         {false, kViews},
         {"Views Error!", "Are you sure?"}},
        {"one view", {{kViews, "1"}}, false, {}, {false, kViews}, {"Views Error!"}},
        {"view files without a base", {{kBaseName, ""}}, true, {}, {false, kBaseName}, {"View Files"}},
        {"no base needed without view files", {{kBaseName, ""}}, false, {}, {true, 0}, {}},
        {"view files with a base", {{kBaseName, "/tmp/v"}}, true, {}, {true, 0}, {}},
    };
    for (const Case& c : cases) {
        ProcessSetup setup = setup3D();
        // generateViewFiles decides whether an empty base name is refused.
        setup.settings.generateViewFiles = c.viewFiles;
        ProcessSetupModel model(setup);
        for (const auto& [field, text] : c.typed)
            model.setText(field, text);
        ScriptedUi ui;
        ui.answers.assign(c.answers.begin(), c.answers.end());
        // The titles are collected messages first, then questions, so in the mixed case this order
        // is not the order in which they were shown.
        const SetupAcceptance outcome = model.accept(ui);
        EXPECT_EQ(outcome.accepted, c.expected.accepted) << c.what;
        EXPECT_EQ(outcome.focus, c.expected.focus) << c.what;
        std::vector<std::string> titles;
        for (const auto& shownBox : ui.messages)
            titles.push_back(shownBox.title);
        for (const auto& question : ui.questions)
            titles.push_back(question.title);
        EXPECT_EQ(titles, c.titles) << c.what;
    }
    // The cm labels of the parallax.
    ProcessSetup cm = setup3D();
    // Only the unit changes between the two checks; every other setting comes from setup3D.
    cm.settings.unit = kUnitCm;
    const LabelWording wording = ProcessSetupModel(cm).wording();
    EXPECT_EQ(DialogText(kDialog3D, kForward, wording), "&Forward (cm):");
    EXPECT_EQ(DialogText(kDialog3D, kRear, wording), "&Rear (cm):");
    EXPECT_EQ(DialogText(kDialog3D, kWidth, wording), "&Width (cm):");
    ProcessSetup inches = setup3D();
    EXPECT_EQ(DialogText(kDialog3D, kForward, ProcessSetupModel(inches).wording()), "&Forward (inches):");
}

} // namespace
} // namespace lumivex
