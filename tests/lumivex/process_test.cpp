// SPDX-License-Identifier: MIT
// The Process command in its stages: every question asked once, a setup edited by the
// person honoured by the run, the view-file base name and the views-only mode, and the
// progress dialogs of each kind of run in their order.
#include "engine/process.h"

#include "flip_fixtures.h"
#include "layer_scene.h"
#include "scripted_dialogs.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedDialogs;
using testing::ScriptedUi;
using testing::TempFolder;

// Two marked flip pictures p0.tif and p1.tif, 12 rows high, and their list.
std::vector<ImageEntry> flipList(const TempFolder& folder, int width = 16, int secondWidth = 16) {
    // Both widths default to 16, giving two pictures of one size; different widths give two
    // shapes.
    return testing::markedPictureList(folder, {width, secondWidth});
}

// Adds autoSave on and autoPrint off to the small flip settings; every run below reads its result
// from context.outputPath.
SettingsRecord flipSettings() {
    SettingsRecord s = testing::smallFlipSettings();
    s.autoSave = 1;
    s.autoPrint = 0;
    return s;
}

TEST(ProcessTest, EveryQuestionIsAskedOnce) {
    // Pictures of two shapes (dialog 134), wider than the output shows (dialog 153), and a
    // resample resolution below the recommended one (question 210).
    TempFolder folder;
    // Widths 60 and 90 at the same 12 rows give two aspect ratios, which brings up dialog 134.
    std::vector<ImageEntry> list = flipList(folder, 60, 90);
    SettingsRecord s = flipSettings();
    s.resampleOutput = 1;
    s.resampleResolution = 50; // below 2 x 40
    ScriptedUi ui;
    ui.choiceAnswers = {0, 0}; // crop to the same size; no boost
    ProcessContext context(ui, s, list);
    context.outputPath = folder / "out.tif";
    // On failure the first message the run showed is printed, to tell why it stopped.
    ASSERT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages[0].text);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].title, "Resample Warning!");
    std::vector<std::string> titles;
    for (const ChoiceSpec& choice : ui.choices)
        titles.push_back(choice.title);
    // The titles come in the order the choices were asked, matching the order of choiceAnswers.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Files Have Different Aspect Ratios!", "Resolution Enhancement"}));

    // A window's setup makes the checks of OK itself: the run asks nothing of them again.
    std::vector<ImageEntry> again = flipList(folder, 60, 90);
    ScriptedUi windowUi;
    ScriptedDialogs dialogs(windowUi);
    // An editSetup that changes nothing accepts the setup as the run opened it.
    dialogs.editSetup = [](ProcessSetup&) {};
    ProcessContext windowRun(windowUi, s, again);
    windowRun.outputPath = folder / "window.tif";
    ASSERT_EQ(runProcess(windowRun, dialogs), 0);
    // The single question is the resample warning from the setup's OK, not asked a second time by
    // the run itself.
    EXPECT_EQ(windowUi.questions.size(), 1u) << "210, asked by the setup's OK only";
    EXPECT_TRUE(windowUi.choices.empty());
    EXPECT_EQ(dialogs.setups.size(), 1u);
    EXPECT_EQ(dialogs.aspects.size(), 1u);
    // With ScriptedDialogs the aspect and boost questions go to dialog recorders instead of
    // ui.choices, each shown once.
    EXPECT_EQ(dialogs.boosts.size(), 1u);
}

TEST(ProcessTest, TheSetupEditedByThePersonIsTheRunsSetup) {
    TempFolder folder;
    // p1 is wider: with crop-same both are sampled over 16 x 12, with distort each over itself.
    std::vector<ImageEntry> list = flipList(folder, 16, 32);
    SettingsRecord s = flipSettings();
    ScriptedUi ui;
    ScriptedDialogs dialogs(ui);
    // The lambda first checks what the run handed to the setup, then changes the line screen, the
    // width and the crop choice.
    dialogs.editSetup = [](ProcessSetup& setup) {
        EXPECT_EQ(setup.cropChoice, CropChoice::CropSame) << "the answer of dialog 134";
        EXPECT_EQ(setup.entries, 2);
        // 16 is the narrower of the two widths: with CropSame the common size is the smaller
        // picture.
        EXPECT_EQ(setup.commonW, 16);
        EXPECT_TRUE(setup.sizeMismatch);
        setup.settings.lineScreen = 60;
        setup.settings.outputWidth = 0.25;
        setup.cropChoice = CropChoice::DistortOut;
    };
    ProcessContext context(ui, s, list);
    context.outputPath = folder / "out.tif";
    ASSERT_EQ(runProcess(context, dialogs), 0) << (ui.messages.empty() ? "" : ui.messages[0].text);
    // 2 pictures at 60 lpi: 120 pixels per inch, 30 x 36
    const testing::TiffPixels out = testing::readTiff(context.outputPath);
    ASSERT_EQ(out.width, 30);
    ASSERT_EQ(out.height, 36);
    // rfind with position 0 only matches at the start, so this is a prefix test of the artist tag.
    EXPECT_EQ(out.artist.rfind("FINAL: IMAGES=2 BOOST=1 LPI=60 X=0.25inch", 0), 0u) << out.artist;
    // the last column belongs to picture 1, sampled over its own 32 columns
    EXPECT_EQ(out.at(29, 0)[0], 50);
    EXPECT_EQ(out.at(29, 0)[1], 31);
    // The run's geometry keeps the crop choice from the edit, not the CropSame answered in dialog
    // 134.
    EXPECT_EQ(context.geometry.cropChoice, CropChoice::DistortOut);
    // the setup's values are the working settings now
    EXPECT_EQ(s.lineScreen, 60);
    // The edit set only lineScreen, yet lineScreenRows follows it to 60.
    EXPECT_EQ(s.lineScreenRows, 60);
    EXPECT_EQ(s.outputWidth, 0.25);

    // Cancel: nothing is written and the settings stay.
    std::vector<ImageEntry> other = flipList(folder);
    SettingsRecord untouched = flipSettings();
    ScriptedDialogs cancelling(ui);
    // cancelSetup makes the setup dialog report Cancel, and runProcess then returns 1.
    cancelling.cancelSetup = true;
    ProcessContext cancelled(ui, untouched, other);
    cancelled.outputPath = folder / "cancelled.tif";
    EXPECT_EQ(runProcess(cancelled, cancelling), 1);
    EXPECT_FALSE(std::filesystem::exists(cancelled.outputPath));
    // 40 is the line screen flipSettings starts with; a cancelled run copies nothing back.
    EXPECT_EQ(untouched.lineScreen, 40);
}

// The tiny 3D scene of the layer tests: background and a square before it.
std::vector<ImageEntry> sceneList(const TempFolder& folder) {
    using namespace testing;
    // The square picture colours columns 12 to 23 and leaves the other pixels at the default Rgba.
    writePicture(fileIn(folder, "bg.tif"), kSceneWidth, kSceneHeight, 24, backgroundPixel);
    writePicture(fileIn(folder, "square.tif"), kSceneWidth, kSceneHeight, 24, [](int x, int) {
        return x >= 12 && x < 24 ? Rgba{200, 100, 50, 0} : Rgba{};
    });
    std::vector<ImageEntry> list;
    list.emplace_back(fileIn(folder, "bg.tif"));
    list.emplace_back(fileIn(folder, "square.tif"));
    return list;
}

// Each case differs in whether the setup receives a base name, whether an output path is preset,
// and whether the flip flag asks for an interlaced print.
TEST(ProcessTest, ViewFilesAreNamedFromTheBaseName) {
    struct Case {
        std::string what;
        int mode;
        bool baseGiven;
        bool outputGiven;
        std::size_t saveDialogs; // save dialogs the run opens
        bool print;              // an interlaced print is written
    };
    const std::vector<Case> cases = {
        {"views only, base name given: no output file is asked", kMode3d, true, false, 0, false},
        {"3D flip, base name and output given", kMode3d | kModeFlip, true, true, 0, true},
        {"3D flip, neither given: the output is asked once", kMode3d | kModeFlip, false, false, 1, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<ImageEntry> list = sceneList(folder);
        SettingsRecord s = testing::tinyPrintSettings();
        s.modeFlags = static_cast<std::int16_t>(c.mode);
        s.generateViewFiles = 1;
        ScriptedUi ui;
        // The one save path answers any save dialog the run opens.
        ui.savePaths = {folder / "asked.tif"};
        ScriptedDialogs dialogs(ui);
        const std::string base = (folder / "views" / "v").string();
        // The views folder must exist before the run writes files under the base.
        std::filesystem::create_directory(folder / "views");
        dialogs.editSetup = [&](ProcessSetup& setup) {
            // The base the setup opens with is the output path without its extension, or empty
            // when no output is given.
            EXPECT_EQ(setup.viewFileBase, c.outputGiven ? (folder / "out").string() : "") << c.what;
            if (c.baseGiven) setup.viewFileBase = base;
        };
        ProcessContext context(ui, s, list);
        if (c.outputGiven) context.outputPath = folder / "out.tif";
        ASSERT_EQ(runProcess(context, dialogs), 0)
            << c.what << (ui.messages.empty() ? "" : ui.messages[0].text);
        EXPECT_EQ(ui.saveDialogs.size(), c.saveDialogs) << c.what;
        // With no base given, the views take their base from the asked output path, less its
        // extension.
        const std::string expectedBase = c.baseGiven ? base : (folder / "asked").string();
        for (int v = 0; v < 3; ++v) {
            // View files are the base followed by "00" and the view index, 0 to 2 for the three
            // views.
            const auto view = testing::readPrint(expectedBase + "00" + std::to_string(v) + ".tif");
            EXPECT_EQ(view.width, testing::kPrintWidth) << c.what << ", view " << v;
        }
        const auto print = c.outputGiven ? folder / "out.tif" : folder / "asked.tif";
        // Without the flip flag the run only writes views, so no print file appears.
        EXPECT_EQ(std::filesystem::exists(print), c.print) << c.what;
    }
}

// Each case lists the progress dialogs in the order shown, each with the set of bars it carried.
TEST(ProcessTest, ProgressDialogsOfEachRunInOrder) {
    using Kind = ProgressKind;
    using Bar = ProgressBar;
    struct Case {
        std::string what;
        bool threeD;
        Strategy strategy;
        bool resample;
        bool viewFiles;
        std::vector<std::pair<Kind, std::set<Bar>>> expected;
    };
    const std::vector<Case> cases = {
        {"flip in memory",
         false,
         Strategy::InMemory,
         false,
         false,
         {{Kind::Pictures, {Bar::Total, Bar::Input}}}},
        {"flip in memory, resampled",
         false,
         Strategy::InMemory,
         true,
         false,
         {{Kind::Pictures, {Bar::Total, Bar::Input}}, {Kind::Resampling, {Bar::Total}}}},
        {"flip streamed", false, Strategy::Streaming, false, false, {{Kind::Rows, {Bar::Total}}}},
        {"flip streamed, resampled",
         false,
         Strategy::Streaming,
         true,
         false,
         {{Kind::Rows, {Bar::Total}}, {Kind::Resampling, {Bar::Total}}}},
        {"3D in memory", true, Strategy::InMemory, false, false, {{Kind::Views, {Bar::Total, Bar::Input}}}},
        {"3D streamed", true, Strategy::Streaming, false, false, {{Kind::Views, {Bar::Total}}}},
        {"3D view files, then interlaced in memory",
         true,
         Strategy::InMemory,
         false,
         true,
         {{Kind::Views, {Bar::View, Bar::Total}}, {Kind::Pictures, {Bar::Total, Bar::Input}}}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<ImageEntry> list = c.threeD ? sceneList(folder) : flipList(folder);
        SettingsRecord s = c.threeD ? testing::tinyPrintSettings() : flipSettings();
        s.resampleOutput = c.resample;
        // The resolution is set in every case but matters only where resampling is on.
        s.resampleResolution = 100;
        s.generateViewFiles = c.viewFiles;
        ScriptedUi ui;
        ProcessContext context(ui, s, list);
        context.outputPath = folder / "out.tif";
        context.strategy = c.strategy;
        ASSERT_EQ(runProcess(context), 0) << c.what << (ui.messages.empty() ? "" : ui.messages[0].text);
        std::vector<std::pair<Kind, std::set<Bar>>> shown;
        for (const auto& dialog : ui.progressShown)
            shown.emplace_back(dialog.kind, dialog.bars);
        EXPECT_EQ(shown, c.expected) << c.what;
        // Whatever was shown, no progress dialog may be left open after the run.
        EXPECT_EQ(ui.progressOpen, Kind::None) << c.what << ": closed at the end";
        if (c.viewFiles) {
            EXPECT_EQ(ui.viewStatuses, (std::vector<std::string>{"VIEW 1", "VIEW 2", "VIEW 3"})) << c.what;
        }
    }
}

} // namespace
} // namespace lumivex
