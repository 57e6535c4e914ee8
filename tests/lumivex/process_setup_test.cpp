// SPDX-License-Identifier: MIT
// The setup dialogs' arithmetic (the output pixel size, the output size from the input
// size, the lengths tied to the input shape), what the crop choice leaves usable, the
// crop choice OK leaves, and the checks of their OK with the field each refusal points at.
#include "engine/process_setup.h"

#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;

// Three pictures of 120 x 90 at 40 lpi, 0.5 x 0.3 inch.
ProcessSetup flipSetup() {
    // Starts from SettingsRecord::defaults(), so every field not set below keeps its default, and
    // fixes only the mode, line screen, sizes, separator and resample switches and the list's
    // common size.
    ProcessSetup setup;
    setup.settings = SettingsRecord::defaults();
    setup.settings.modeFlags = kModeFlip;
    // The chained assignment gives lineScreenRows and lineScreen the same 40, so no expected value
    // below has to tell which of the two a dimension is computed from.
    setup.settings.lineScreen = setup.settings.lineScreenRows = 40;
    setup.settings.outputWidth = 0.5;
    setup.settings.outputHeight = 0.3;
    // Separators and resampling start off, so the plain flip size is pictures x line screen x
    // inches: 3 x 40 x 0.5 = 60 by 3 x 40 x 0.3 = 36.
    setup.settings.useSeparators = 0;
    setup.settings.resampleOutput = 0;
    // The ratio only counts once useSeparators is switched on; then 60 x 36 becomes 180 x 108.
    setup.settings.separatorRatio = 2;
    // Used only when resampleOutput is on: 0.5 x 300 = 150 and 0.3 x 300 = 90 pixels.
    setup.settings.resampleResolution = 300;
    // Three entries of a common 120 x 90 size are what outputSizeFromInput divides: 120 / 3 / 40
    // gives 1.0 inch, 90 / 3 / 40 gives 0.75.
    setup.entries = 3;
    setup.commonW = 120;
    setup.commonH = 90;
    return setup;
}

// The same list as a 3D run of 5 views with one image-set separator.
ProcessSetup setup3D() {
    // Built on flipSetup, so the 40 lpi, the 0.5 x 0.3 inch size and the 120 x 90 input stay.
    ProcessSetup setup = flipSetup();
    // With both flags set the picture count per lenticule is views x (separators + 1): 5 x (1 + 1)
    // = 10.
    setup.settings.modeFlags = kMode3d | kModeFlip;
    setup.settings.viewCount = 5;
    setup.settings.parallaxForward = 0.2;
    setup.settings.parallaxRear = 0.1;
    setup.imageSetSeparators = 1;
    return setup;
}

// Each case checks both the count of pictures per lenticule and the pixel size derived from it.
TEST(ProcessSetupTest, PixelSizeShownBeforeTheRun) {
    struct Case {
        std::string what;
        ProcessSetup setup;
        int pictures;
        PixelSize size;
    };
    ProcessSetup separators = flipSetup();
    separators.settings.useSeparators = 1; // c = n + 1 = 3
    ProcessSetup resampled = flipSetup();
    resampled.settings.resampleOutput = 1;
    // Separators are on here as well, yet the expected 150 x 90 is the plain resample size, so
    // separators do not enter a resampled size.
    resampled.settings.useSeparators = 1;
    ProcessSetup separated3D = setup3D();
    separated3D.settings.useSeparators = 1; // no separators between 3D views
    ProcessSetup resampled3D = setup3D();
    resampled3D.settings.resampleOutput = 1;
    // At 100 per inch the 3D size is 0.5 x 100 = 50 by 0.3 x 100 = 30; this function does no check
    // against the 10 x 40 the pictures need.
    resampled3D.settings.resampleResolution = 100;
    // 3D: 10 pictures x 40 lpi x 0.5 = 200 and 10 x 40 x 0.3 = 120, with or without the separator
    // setting.
    const std::vector<Case> cases = {
        {"flip: N x L x W by N x L x H", flipSetup(), 3, {60, 36}},
        {"flip with separators of ratio 2", separators, 3, {180, 108}},
        {"resampled: W x P by H x P, separators aside", resampled, 3, {150, 90}},
        {"3D: N = V x (M + 1)", setup3D(), 10, {200, 120}},
        {"3D ignores the separator setting", separated3D, 10, {200, 120}},
        {"3D resampled", resampled3D, 10, {50, 30}},
    };
    // Each expectation streams the case name, so a failure names the row that broke.
    for (const Case& c : cases) {
        EXPECT_EQ(setupPicturesPerLenticule(c.setup), c.pictures) << c.what;
        const PixelSize size = setupPixelSize(c.setup);
        EXPECT_EQ(size.width, c.size.width) << c.what;
        EXPECT_EQ(size.height, c.size.height) << c.what;
    }
    // floor(value + 0.4999): 60.5 pixels round down, 60.6 up
    ProcessSetup nearHalf = flipSetup();
    // 3 x 40 x (60.5 / 120) = 60.5 pixels, and floor(60.9999) = 60; with 60.6 the sum is 61.0999,
    // giving 61.
    nearHalf.settings.outputWidth = 60.5 / 120;
    EXPECT_EQ(setupPixelSize(nearHalf).width, 60);
    nearHalf.settings.outputWidth = 60.6 / 120;
    EXPECT_EQ(setupPixelSize(nearHalf).width, 61);
}

// outputSizeFromInput overwrites the output lengths with the common input size divided by the
// pictures per lenticule and the line screen.
TEST(ProcessSetupTest, OutputSizeFromTheInputSize) {
    ProcessSetup flip = flipSetup();
    outputSizeFromInput(flip);
    EXPECT_DOUBLE_EQ(flip.settings.outputWidth, 1.0); // 120 / 3 / 40
    EXPECT_DOUBLE_EQ(flip.settings.outputHeight, 0.75);
    ProcessSetup threeD = setup3D();
    outputSizeFromInput(threeD);
    EXPECT_DOUBLE_EQ(threeD.settings.outputWidth, 0.3); // 120 / 10 / 40
    // 90 / 10 / 40 = 0.225, the same division as the width with the input height.
    EXPECT_DOUBLE_EQ(threeD.settings.outputHeight, 0.225);
}

// setupCropState derives four flags from the crop choice, the size mismatch and the crop-input
// tick alone.
TEST(ProcessSetupTest, TheCropChoiceDecidesWhatTheDialogOffers) {
    struct Case {
        std::string what;
        CropChoice choice;
        bool sizeMismatch, cropInput;
        SetupCropState expected; // 1021, 1023, 1025 enabled; input size known
    };
    const std::vector<Case> cases = {
        {"pictures of one size: nothing to crop", CropChoice::None, false, false, {false, true, true, true}},
        {"one shape, several sizes: no common size",
         CropChoice::None,
         true,
         false,
         {true, true, false, false}},
        {"one shape, several sizes, cropped to the smallest",
         CropChoice::None,
         true,
         true,
         {true, true, true, true}},
        {"crop images to same size", CropChoice::CropSame, true, true, {false, true, true, true}},
        {"distort to output size", CropChoice::DistortOut, true, false, {false, false, false, false}},
        {"quick crop", CropChoice::QuickCrop, true, false, {false, false, false, false}},
        {"distort to the selected picture",
         CropChoice::DistortSelected,
         true,
         false,
         {false, true, true, true}},
    };
    // A fresh flipSetup per case keeps one case's choice or tick from leaking into the next.
    for (const Case& c : cases) {
        ProcessSetup setup = flipSetup();
        setup.cropChoice = c.choice;
        setup.sizeMismatch = c.sizeMismatch;
        setup.cropInput = c.cropInput;
        const SetupCropState state = setupCropState(setup);
        EXPECT_EQ(state.cropInputEnabled, c.expected.cropInputEnabled) << c.what;
        EXPECT_EQ(state.preserveAspectEnabled, c.expected.preserveAspectEnabled) << c.what;
        EXPECT_EQ(state.sizeFromInputEnabled, c.expected.sizeFromInputEnabled) << c.what;
        EXPECT_EQ(state.inputSizeKnown, c.expected.inputSizeKnown) << c.what;
    }
    // Opening after "Crop Images to Same Size" shows 1021 checked; after anything else not.
    ProcessSetup cropped = flipSetup();
    cropped.cropChoice = CropChoice::CropSame;
    // openSetup sets cropInput from the crop choice: true after CropSame.
    openSetup(cropped);
    EXPECT_TRUE(cropped.cropInput);
    ProcessSetup distorted = flipSetup();
    distorted.cropChoice = CropChoice::DistortOut;
    // cropInput is preset true so that the check shows openSetup clears it, not merely leaves it
    // false.
    distorted.cropInput = true;
    openSetup(distorted);
    EXPECT_FALSE(distorted.cropInput);
}

// openSetup fits the asked lengths to the input shape unless that is switched off or the choice
// distorts or quick-crops.
TEST(ProcessSetupTest, PreservedAspectTiesTheLengthsToTheInputShape) {
    // Input 120 x 90 (shape 4:3); asked 0.5 x 0.3 inch.
    struct Case {
        std::string what;
        CropChoice choice;
        bool preserveOff;
        double width, height; // after opening
    };
    // At 4:3 a width of 0.5 needs 0.375 of height; since that is more than 0.3, the height stays
    // and the width becomes 0.3 x 120 / 90 = 0.4.
    const std::vector<Case> cases = {
        {"the height would grow: the width shrinks", CropChoice::None, false, 0.4, 0.3},
        {"not preserved: as asked", CropChoice::None, true, 0.5, 0.3},
        {"distorted to the output: as asked", CropChoice::DistortOut, false, 0.5, 0.3},
        {"quick crop: as asked", CropChoice::QuickCrop, false, 0.5, 0.3},
        {"cropped to the same size", CropChoice::CropSame, false, 0.4, 0.3},
    };
    for (const Case& c : cases) {
        ProcessSetup setup = flipSetup();
        // Only the None case has one common size; the other choices are given a mismatch, the
        // state in which such a choice is made.
        setup.sizeMismatch = c.choice != CropChoice::None;
        setup.cropChoice = c.choice;
        // The flag is inverted: true means the aspect is not preserved.
        setup.settings.preserveAspectOff = c.preserveOff;
        openSetup(setup);
        EXPECT_DOUBLE_EQ(setup.settings.outputWidth, c.width) << c.what;
        EXPECT_DOUBLE_EQ(setup.settings.outputHeight, c.height) << c.what;
    }
    // Taller than the input: kept at its width, the height is reduced.
    ProcessSetup tall = flipSetup();
    // 0.8 x 90 / 120 = 0.6 is less than the asked 1.0, so here the width stays and the height
    // shrinks.
    tall.settings.outputWidth = 0.8;
    tall.settings.outputHeight = 1.0;
    openSetup(tall);
    EXPECT_DOUBLE_EQ(tall.settings.outputWidth, 0.8);
    EXPECT_DOUBLE_EQ(tall.settings.outputHeight, 0.6);
    // Edits: the other length follows.
    tall.settings.outputWidth = 2;
    followInputShape(tall, SetupLength::Width);
    EXPECT_DOUBLE_EQ(tall.settings.outputHeight, 1.5);
    // From the height the width follows: 3 x 120 / 90 = 4.
    tall.settings.outputHeight = 3;
    followInputShape(tall, SetupLength::Height);
    EXPECT_DOUBLE_EQ(tall.settings.outputWidth, 4);
    // Several sizes of one shape and no crop: no input size to follow.
    ProcessSetup unknown = flipSetup();
    unknown.sizeMismatch = true;
    openSetup(unknown);
    EXPECT_FALSE(keepsInputShape(unknown));
    EXPECT_DOUBLE_EQ(unknown.settings.outputWidth, 0.5);
}

// OK takes 1021 and 1023 into account, but a choice made in dialog 134 that 1023 can no
// longer change (a distortion to the output size, a quick crop) stays whatever 1023 shows.
TEST(ProcessSetupTest, OkKeepsTheCropChoiceThePersonMade) {
    struct Case {
        std::string what;
        CropChoice choice;
        bool cropInput, preserveOff;
        CropChoice expected;
    };
    // Only the None choice is rewritten: a cleared aspect turns it into DistortOut and a checked
    // crop tick into CropSame; every other choice passes through unchanged.
    const std::vector<Case> cases = {
        {"quick crop with the aspect setting on", CropChoice::QuickCrop, false, false, CropChoice::QuickCrop},
        {"quick crop with the aspect setting off", CropChoice::QuickCrop, false, true, CropChoice::QuickCrop},
        {"distortion with the aspect setting on", CropChoice::DistortOut, false, false,
         CropChoice::DistortOut},
        {"cropped to the same size", CropChoice::CropSame, true, false, CropChoice::CropSame},
        {"no choice, aspect kept", CropChoice::None, false, false, CropChoice::None},
        {"no choice, aspect cleared: distorted to the output", CropChoice::None, false, true,
         CropChoice::DistortOut},
        {"several sizes, 1021 checked", CropChoice::None, true, true, CropChoice::CropSame},
        {"distorted to the selected picture", CropChoice::DistortSelected, false, true,
         CropChoice::DistortSelected},
    };
    for (const Case& c : cases) {
        ProcessSetup setup = flipSetup();
        // Every case has a size mismatch, so only the choice, the crop tick and the aspect flag
        // vary.
        setup.sizeMismatch = true;
        setup.cropChoice = c.choice;
        setup.cropInput = c.cropInput;
        setup.settings.preserveAspectOff = c.preserveOff;
        EXPECT_EQ(acceptedCropChoice(setup), c.expected) << c.what;
    }
}

// checkSetup returns whether OK is accepted and the field a refusal points at; the ScriptedUi
// records each message and question it raised.
TEST(ProcessSetupTest, ChecksOfOkNameTheFieldAtFault) {
    struct Case {
        std::string what;
        ProcessSetup setup;
        std::vector<Answer> answers;
        SetupCheck expected;
        std::size_t messages, questions;
    };
    // The setup is taken by value, so the change applies to a copy and the base setup passed in
    // stays as it was.
    auto with = [](ProcessSetup setup, auto change) {
        change(setup.settings);
        return setup;
    };
    // Shared by the No and Yes cases: the answer to the question alone decides acceptance, and
    // neither answer points at a field.
    const ProcessSetup lowResample = with(flipSetup(), [](SettingsRecord& s) {
        s.resampleOutput = 1;
        s.resampleResolution = 100; // below 3 x 40
    });
    const std::vector<Case> cases = {
        {"flip, all fine", flipSetup(), {}, {true, SetupField::None}, 0, 0},
        {"flip, line screen out of range",
         with(flipSetup(), [](SettingsRecord& s) { s.lineScreen = 45; }),
         {},
         {false, SetupField::LineScreen},
         1,
         0},
        {"flip, resampling too low answered No", lowResample, {Answer::No}, {false, SetupField::None}, 0, 1},
        {"flip, resampling too low answered Yes", lowResample, {Answer::Yes}, {true, SetupField::None}, 0, 1},
        {"3D, all fine", setup3D(), {}, {true, SetupField::None}, 0, 0},
        {"3D, the line screen first",
         with(setup3D(),
              [](SettingsRecord& s) {
                  // Two faults at once: only one message and the LineScreen field, so the checks
                  // stop at the first refusal and the line screen is checked before the view
                  // count.
                  s.lineScreen = 45;
                  s.viewCount = 1;
              }),
         {},
         {false, SetupField::LineScreen},
         1,
         0},
        {"3D, negative forward parallax",
         with(setup3D(), [](SettingsRecord& s) { s.parallaxForward = -0.1; }),
         {},
         {false, SetupField::Forward},
         1,
         0},
        {"3D, negative rear parallax",
         with(setup3D(), [](SettingsRecord& s) { s.parallaxRear = -0.1; }),
         {},
         {false, SetupField::Rear},
         1,
         0},
        {"3D, both parallax values zero, answered No",
         with(setup3D(), [](SettingsRecord& s) { s.parallaxForward = s.parallaxRear = 0; }),
         {Answer::No},
         {false, SetupField::Forward},
         0,
         1},
        {"3D, one view",
         with(setup3D(), [](SettingsRecord& s) { s.viewCount = 1; }),
         {},
         {false, SetupField::Views},
         1,
         0},
        {"3D does not ask about the resample resolution",
         with(setup3D(),
              [](SettingsRecord& s) {
                  // A resolution of 10 is far below 10 x 40, yet the 3D case raises no question
                  // and is accepted.
                  s.resampleOutput = 1;
                  s.resampleResolution = 10;
              }),
         {},
         {true, SetupField::None},
         0,
         0},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        // Answers are queued in order; each question checkSetup asks takes the next one.
        ui.answers.assign(c.answers.begin(), c.answers.end());
        const SetupCheck check = checkSetup(c.setup, ui);
        EXPECT_EQ(check.accepted, c.expected.accepted) << c.what;
        EXPECT_EQ(check.field, c.expected.field) << c.what;
        // The message and question counts tell a plain refusal (one message) from a refusal by
        // answer (one question, no message).
        EXPECT_EQ(ui.messages.size(), c.messages) << c.what;
        EXPECT_EQ(ui.questions.size(), c.questions) << c.what;
    }
}

} // namespace
} // namespace lumivex
