// SPDX-License-Identifier: MIT
// The flip dispatcher: owned columns and source positions of the four variants,
// separators, and whole runs on small pictures written in a
// temporary folder, compared pixel for pixel between the in-memory and the
// streaming strategy.
#include "engine/dispatcher.h"
#include "engine/process.h"
#include "engine/run_output.h"
#include "engine/strip_plan.h"

#include "flip_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;
using testing::TiffPixels;

// Copies the plan's owner list so a whole case compares in one EXPECT_EQ.
std::vector<std::int32_t> owners(const StripPlan& plan) {
    return plan.owner;
}

TEST(StripPlanTest, OwnedColumnsAndSourcePositionsOfTheVariants) {
    // Owner values for columns that belong to no picture: separator columns and blank filler
    // columns.
    constexpr std::int32_t S = StripPlan::kSeparator, Z = StripPlan::kBlank;
    struct Case {
        std::string what;
        Variant variant;
        int N, B, n;
        std::int64_t length;
        std::vector<std::int32_t> owner;
        std::vector<std::int64_t> positionsOfPicture0;
    };
    // Each case gives the variant, the three counts passed to buildStripPlan, and the strip
    // length. It also gives the owner of every column and the source positions picture 0 samples.
    // Under boost, picture 0 owns columns 0-2 and 6-8, yet samples positions 0, 2, 4, 6, 8, 10.
    // Its samples spread over the whole lenticule instead of repeating its owned columns.
    const std::vector<Case> cases = {
        {"plain, two pictures: column c holds c mod 2",
         Variant::Plain,
         2,
         1,
         1,
         6,
         {0, 1, 0, 1, 0, 1},
         {0, 2, 4}},
        {"boost 3, two pictures: 0-2 and 3-5 per lenticule of 6",
         Variant::Boost,
         2,
         3,
         1,
         12,
         {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1},
         {0, 2, 4, 6, 8, 10}},
        {"separators n = 2, level 1 (B = 3)",
         Variant::SingleLevelSeparator,
         2,
         3,
         2,
         12,
         {0, 0, S, 1, 1, S, 0, 0, S, 1, 1, S},
         {0, 3, 6, 9}},
        {"separators n = 2, level 2 (B = 6, d = 2)",
         Variant::GeneralSeparator,
         2,
         6,
         2,
         12,
         {0, 0, 0, 0, S, S, 1, 1, 1, 1, S, S},
         {0, 3, 6, 9}},
        {"separators n = 2 with B = 4: one blank column closes each group",
         Variant::GeneralSeparator,
         1,
         4,
         2,
         8,
         {0, 0, S, Z, 0, 0, S, Z},
         {0, 2, 4, 6}},
        {"a column past the length is skipped", Variant::Plain, 3, 1, 1, 4, {0, 1, 2, 0}, {0, 3}},
    };
    for (const Case& c : cases) {
        const StripPlan plan = buildStripPlan(c.variant, c.N, c.B, c.n, c.length);
        EXPECT_EQ(owners(plan), c.owner) << c.what;
        // source index = position when the picture is as large as the output
        const SampleMap map = ownedSamples(plan, 0, c.length - 1, c.length - 1);
        EXPECT_EQ(map.sourceIndex, c.positionsOfPicture0) << c.what;
    }
    // Without separators, a second argument of 1 gives Plain and 3 gives Boost. With separators
    // and a third argument of 2, the value 3 gives the single-level variant and 6 the general one.
    EXPECT_EQ(chooseVariant(false, 1, 2), Variant::Plain);
    EXPECT_EQ(chooseVariant(false, 3, 2), Variant::Boost);
    EXPECT_EQ(chooseVariant(true, 3, 2), Variant::SingleLevelSeparator);
    EXPECT_EQ(chooseVariant(true, 6, 2), Variant::GeneralSeparator);
}

TEST(StripPlanTest, SourceColumnsScaleByTheUnroundedWidth) {
    // widthPx 1001 rounds to 1000 with N x B = 4; scaleW stays 1001, so the last
    // column (999, of picture 3) samples (999 x (w - 1)) / 1000.
    const StripPlan plan = buildStripPlan(Variant::Plain, 4, 1, 1, 1000);
    const std::int64_t w = 2001;
    const SampleMap map = ownedSamples(plan, 3, w - 1, 1001 - 1);
    ASSERT_FALSE(map.outputPosition.empty());
    EXPECT_EQ(map.outputPosition.back(), 999);
    // 999 × 2000 / 1000 = 1998. The denominator is scaleW - 1 = 1000, not the rounded width minus
    // one.
    EXPECT_EQ(map.sourceIndex.back(), 999 * (w - 1) / 1000);
    // 64-bit products: positions past 2^31 / w do not wrap.
    EXPECT_EQ(scaleIndex(3'000'000, 999'999, 3'000'000), 999'999);
}

TEST(StripPlanTest, AveragedSeparatorIsThePerByteMeanOfItsNeighbours) {
    // Owners are {0, 0, S, 1, 1, S}, three bytes per column; columns 2 and 5 are separators.
    const StripPlan plan = buildStripPlan(Variant::SingleLevelSeparator, 2, 3, 2, 6);
    std::vector<std::uint8_t> row(6 * 3, 0);
    auto put = [&](int column, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
        row[column * 3] = a;
        row[column * 3 + 1] = b;
        row[column * 3 + 2] = c;
    };
    // Only columns 1, 3 and 4 get values; column 0 and both separators stay zero.
    put(1, 10, 201, 7);
    put(3, 31, 100, 8);
    put(4, 50, 60, 70);
    fillSeparatorColumns(row.data(), 3, plan, SeparatorFill{true, 0});
    // Column 2 takes the truncated mean of columns 1 and 3: (10 + 31) / 2 = 20, (201 + 100) / 2 =
    // 150 and (7 + 8) / 2 = 7.
    EXPECT_EQ((std::vector<std::uint8_t>{row[6], row[7], row[8]}), (std::vector<std::uint8_t>{20, 150, 7}));
    // the last block has no column after it: the edge column (itself, still empty) stands in
    EXPECT_EQ((std::vector<std::uint8_t>{row[15], row[16], row[17]}),
              (std::vector<std::uint8_t>{25, 30, 35}));
    // The fixed fill overwrites the averaged bytes. Colour 0x030201 lands as bytes 3, 2, 1.
    fillSeparatorColumns(row.data(), 3, plan, SeparatorFill{false, 0x030201});
    EXPECT_EQ((std::vector<std::uint8_t>{row[6], row[7], row[8]}), (std::vector<std::uint8_t>{3, 2, 1}));
}

// ---- whole runs -------------------------------------------------------------------

struct FlipCase {
    // `what` labels failures. The defaults give a plain vertical run of two 16 × 12 three-sample
    // pictures.
    std::string what{};
    bool vertical = true;
    int pictureWidth = 16, pictureHeight = 12;
    bool separators = false;
    int separatorType = 0;
    int ratio = 2;
    // Empty means no answer is scripted for the boost dialog. The `kRuns` names show that answer i
    // gives boost i + 1.
    std::optional<int> boostChoice{}; // answer of the boost dialog
    bool marks = false;
    bool resample = false;
    double resampleResolution = 300;
    // 3 writes marked RGB pictures; any other value writes four-sample pictures.
    int samples = 3;
};

// Every run shares these settings. The separator colour 0x203040 is checked byte by byte in
// SeparatorsOfRatioTwo, and markSizes[1] is the only nonzero mark size.
SettingsRecord settingsFor(const FlipCase& run) {
    SettingsRecord s = testing::smallFlipSettings();
    s.directionVertical = run.vertical ? 1 : 0;
    s.useSeparators = run.separators;
    s.separatorType = static_cast<std::uint8_t>(run.separatorType);
    s.separatorRatio = run.ratio;
    s.separatorColorRgb = 0x203040;
    s.alignmentMarks = run.marks;
    s.markSizes[0] = 0;
    s.markSizes[1] = 8;
    s.markSizes[2] = 0;
    s.markSizes[3] = 0;
    s.markBlackness = 50;
    s.resampleOutput = run.resample;
    s.resampleResolution = run.resampleResolution;
    s.autoSave = 1;
    s.autoPrint = 0;
    s.noCompression = 0;
    return s;
}

// The status stays -1 until runOnce fills it. Each run owns its ScriptedUi, so its scripted
// answers and the messages it records stay with the result.
struct RunResult {
    int status = -1;
    TiffPixels pixels;
    JobGeometry geometry;
    Strategy used = Strategy::Auto;
    ScriptedUi ui;
};

// "p<t>.tif", built step by step: GCC 12 warns falsely on "p" + string once inlined.
std::string pictureName(int t) {
    std::string name(1, 'p');
    return name.append(std::to_string(t)).append(".tif");
}

void writePictures(const TempFolder& folder, const FlipCase& run, int count) {
    for (int t = 0; t < count; ++t) {
        // writeMarkedPicture's samples are (40t + 10, column, row): they identify the picture and
        // the position each output pixel was taken from.
        if (run.samples == 3) {
            testing::writeMarkedPicture(folder / pictureName(t), t, run.pictureWidth, run.pictureHeight);
        } else {
            testing::writeTiff(
                folder / pictureName(t), run.pictureWidth, run.pictureHeight, 4, [t](int x, int y, int s) {
                    // The four-sample pictures use the same marks, plus a constant 9 in the fourth
                    // sample.
                    return static_cast<std::uint8_t>(s == 3 ? 9 : s == 0 ? 40 * t + 10 : s == 1 ? x : y);
                });
        }
    }
}

void runOnce(const TempFolder& folder, const FlipCase& run, int count, Strategy strategy,
             const std::string& outName, RunResult& result) {
    SettingsRecord settings = settingsFor(run);
    std::vector<ImageEntry> list;
    for (int t = 0; t < count; ++t)
        list.emplace_back((folder / pictureName(t)).string());
    // The boost answer is queued before the context is built, so the first choice dialog of the
    // run consumes it.
    if (run.boostChoice) result.ui.choiceAnswers.push_back(run.boostChoice);
    ProcessContext context(result.ui, settings, list);
    context.outputPath = folder / outName;
    context.strategy = strategy;
    // Geometry and the strategy actually used are copied out after the run, because the context
    // goes out of scope here.
    result.status = runProcess(context);
    result.geometry = context.geometry;
    result.used = context.strategyUsed;
    result.pixels = testing::readTiff(folder / outName);
}

class FlipRunTest : public ::testing::TestWithParam<FlipCase> {};

TEST_P(FlipRunTest, InMemoryAndStreamedOutputsAreIdentical) {
    const FlipCase& run = GetParam();
    TempFolder folder;
    writePictures(folder, run, 2);
    RunResult memory, streamed;
    runOnce(folder, run, 2, Strategy::InMemory, "memory.tif", memory);
    runOnce(folder, run, 2, Strategy::Streaming, "streamed.tif", streamed);
    ASSERT_EQ(memory.status, 0) << (memory.ui.messages.empty() ? "" : memory.ui.messages[0].text);
    ASSERT_EQ(streamed.status, 0) << (streamed.ui.messages.empty() ? "" : streamed.ui.messages[0].text);
    EXPECT_EQ(memory.used, Strategy::InMemory);
    ASSERT_GT(memory.pixels.width, 0);
    EXPECT_EQ(memory.pixels.channels, run.samples);
    if (run.resample) {
        // 300 ppi × 0.5 inch = 150, and the mark adds 300 × 0.25 = 75.
        EXPECT_EQ(memory.pixels.width, 150 + (run.marks ? 75 : 0))
            << "300 ppi x (0.5 inch + a 0.25-inch mark)";
    } else {
        EXPECT_EQ(memory.pixels.width, memory.geometry.fullWidth());
        EXPECT_EQ(memory.pixels.height, memory.geometry.fullHeight());
    }
    EXPECT_TRUE(memory.pixels == streamed.pixels) << run.what;
    // every run leaves only its output behind: no temporary files
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files += entry.is_regular_file();
    // Four files: the two pictures plus memory.tif and streamed.tif.
    EXPECT_EQ(files, 4);
}

const std::vector<FlipCase> kRuns = {
    {.what = "plain, vertical"},
    {.what = "plain, horizontal", .vertical = false},
    {.what = "boost 3, vertical", .pictureWidth = 60, .pictureHeight = 40, .boostChoice = 2},
    {.what = "boost 2, horizontal",
     .vertical = false,
     .pictureWidth = 40,
     .pictureHeight = 60,
     .boostChoice = 1},
    {.what = "single-level separators, fixed colour", .separators = true},
    {.what = "single-level separators, averaged", .separators = true, .separatorType = 1},
    {.what = "single-level separators, horizontal, fixed colour", .vertical = false, .separators = true},
    {.what = "general separators (level 2), averaged",
     .pictureWidth = 100,
     .pictureHeight = 60,
     .separators = true,
     .separatorType = 1,
     .boostChoice = 1},
    {.what = "general separators (level 2), horizontal",
     .vertical = false,
     .pictureWidth = 60,
     .pictureHeight = 100,
     .separators = true,
     .boostChoice = 1},
    {.what = "horizontal averaged separators always run in memory",
     .vertical = false,
     .separators = true,
     .separatorType = 1},
    {.what = "marks, vertical", .marks = true},
    {.what = "marks and boost, horizontal",
     .vertical = false,
     .pictureWidth = 40,
     .pictureHeight = 60,
     .boostChoice = 1,
     .marks = true},
    {.what = "resampled, vertical, with marks", .marks = true, .resample = true},
    {.what = "resampled, horizontal", .vertical = false, .resample = true},
    {.what = "CMYK pictures", .samples = 4},
};

// Each entry of kRuns becomes its own test, labelled by its place in the list.
INSTANTIATE_TEST_SUITE_P(Variants, FlipRunTest, ::testing::ValuesIn(kRuns));

TEST(DispatcherTest, PlainRunPutsPictureCModTwoIntoColumnC) {
    TempFolder folder;
    FlipCase run;
    writePictures(folder, run, 2);
    RunResult result;
    runOnce(folder, run, 2, Strategy::Streaming, "out.tif", result);
    ASSERT_EQ(result.status, 0);
    const TiffPixels& p = result.pixels;
    // The expected width and height are 2 × 40 × 0.5 = 40 and 24.
    ASSERT_EQ(p.width, 40); // 2 x 40 x 0.5
    ASSERT_EQ(p.height, 24);
    EXPECT_EQ(result.geometry.widthPx % 2, 0);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Column x comes from picture x mod 2, whose first sample is 40t + 10.
            ASSERT_EQ(p.at(x, y)[0], 40 * (x % 2) + 10) << x;
            ASSERT_EQ(p.at(x, y)[1], x * 15 / 39) << x; // source column x x (w - 1) / (scaleW - 1)
            ASSERT_EQ(p.at(x, y)[2], y * 11 / 23) << y; // rows from the top
        }
    }
}

// Answer 2 of the boost dialog gives B = 3. Each lenticule then has 6 columns: 0-2 from picture 0
// and 3-5 from picture 1.
TEST(DispatcherTest, BoostThreeSpreadsTheViewSamplesOverTheLenticule) {
    TempFolder folder;
    FlipCase run{.what = "boost", .pictureWidth = 60, .pictureHeight = 40, .boostChoice = 2};
    writePictures(folder, run, 2);
    RunResult result;
    runOnce(folder, run, 2, Strategy::InMemory, "out.tif", result);
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.geometry.B, 3);
    ASSERT_EQ(result.ui.choices.size(), 1u);
    EXPECT_EQ(result.ui.choices[0].options[0], "No Boost");
    const TiffPixels& p = result.pixels;
    ASSERT_EQ(p.width, 120);
    const int lastScale = 120 - 1;
    for (int x = 0; x < p.width; ++x) {
        // For example x = 7 gives k = 1 and j = 1, so picture 0 at position 6 + 2 = 8. That
        // samples column 8 × 59 / 119 = 3.
        const int k = x / 6, j = x % 6;
        const int picture = j / 3;
        const int position = k * 6 + (j % 3) * 2;
        ASSERT_EQ(p.at(x, 0)[0], 40 * picture + 10) << x;
        ASSERT_EQ(p.at(x, 0)[1], position * 59 / lastScale) << x;
    }
}

TEST(DispatcherTest, SeparatorsOfRatioTwo) {
    TempFolder folder;
    FlipCase run{.what = "separators", .separators = true, .separatorType = 1};
    writePictures(folder, run, 2);
    RunResult result;
    runOnce(folder, run, 2, Strategy::Streaming, "out.tif", result);
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.geometry.B, 3);
    const TiffPixels& p = result.pixels;
    // Separators sit at every third column from 2. The loop stops before the last column so that x
    // + 1 exists; each sample is the truncated mean of its neighbours.
    for (int x = 2; x + 1 < p.width; x += 3)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(p.at(x, 5)[c], (p.at(x - 1, 5)[c] + p.at(x + 1, 5)[c]) / 2) << x;

    // Answer 1 of the boost dialog with separators gives B = 6, so columns 4 and 5 of each
    // lenticule are separators.
    FlipCase level2{
        .what = "level 2", .pictureWidth = 100, .pictureHeight = 60, .separators = true, .boostChoice = 1};
    TempFolder other;
    writePictures(other, level2, 2);
    RunResult general;
    runOnce(other, level2, 2, Strategy::InMemory, "out.tif", general);
    ASSERT_EQ(general.status, 0);
    ASSERT_EQ(general.geometry.B, 6);
    for (int x = 0; x < general.pixels.width; ++x) {
        const int j = x % 6;
        const std::uint8_t* pixel = general.pixels.at(x, 3);
        if (j >= 4) {
            // The fixed colour shows its low byte 0x40 in sample 0 and its high byte 0x20 in
            // sample 2.
            EXPECT_EQ(pixel[0], 0x40) << x; // fixed colour 0x203040: red 0x40
            EXPECT_EQ(pixel[2], 0x20) << x;
        } else {
            // The lenticule index k = x / 6 alternates between the two pictures.
            EXPECT_EQ(pixel[0], 40 * ((x / 6) % 2) + 10) << x;
        }
    }
}

TEST(DispatcherTest, ConfirmedAbortLeavesNoOutput) {
    for (const Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        TempFolder folder;
        FlipCase run;
        writePictures(folder, run, 2);
        RunResult result;
        result.ui.abortAfterPumps = 3;
        // The UI reports a cancel; the first confirmation is answered No and the run goes on, the
        // second Yes and the run stops with status 1.
        result.ui.answers = {Answer::No, Answer::Yes}; // first Cancel declined, second confirmed
        runOnce(folder, run, 2, strategy, "out.tif", result);
        EXPECT_EQ(result.status, 1);
        ASSERT_EQ(result.ui.questions.size(), 2u);
        EXPECT_EQ(result.ui.questions[0].text, "Are you sure you want to abort?");
        EXPECT_EQ(result.ui.questions[0].title, "Abort!!!");
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files += entry.is_regular_file();
        // Both strategies must remove their partial output as well as any temporary file.
        EXPECT_EQ(files, 2) << "only the pictures remain";
    }
}

// An output wider than 32-bit sizes allow (0.5 mile at 80 pixels per inch) is refused
// with the allocation message before its strip plan or rows are made.
TEST(DispatcherTest, OutputBeyondThirtyTwoBitSizesIsRefused) {
    for (const Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        TempFolder folder;
        FlipCase run;
        writePictures(folder, run, 2);
        SettingsRecord settings = settingsFor(run);
        // 3e7 × 80 gives widthPx 2.4e9, beyond 2^31.
        settings.outputWidth = 3e7; // widthPx 2.4e9
        std::vector<ImageEntry> list;
        list.emplace_back((folder / "p0.tif").string());
        list.emplace_back((folder / "p1.tif").string());
        ScriptedUi ui;
        ProcessContext context(ui, settings, list);
        context.outputPath = folder / "out.tif";
        context.strategy = strategy;
        EXPECT_EQ(runProcess(context), 1);
        // The geometry was still computed; the refusal comes after it, before any output file is
        // created.
        EXPECT_GT(context.geometry.widthPx, std::int64_t{1} << 31);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Could not allocate memory for the output image!");
        EXPECT_FALSE(std::filesystem::exists(context.outputPath));
        EXPECT_FALSE(context.result.outputInMemory);
    }
}

TEST(DispatcherTest, PictureThatCannotBeLoadedIsReported) {
    TempFolder folder;
    FlipCase run;
    writePictures(folder, run, 2);
    SettingsRecord settings = settingsFor(run);
    ScriptedUi ui;
    std::vector<ImageEntry> list;
    list.emplace_back((folder / "p0.tif").string());
    list.emplace_back((folder / "p1.tif").string());
    ProcessContext context(ui, settings, list);
    context.outputPath = folder / "out.tif";
    context.strategy = Strategy::InMemory;
    // the preparation check reads the information; the file then vanishes
    JobGeometry& g = context.geometry;
    // The first full run succeeds and fills the geometry that the direct dispatcher call below
    // reuses.
    ASSERT_EQ(runProcess(context), 0);
    std::filesystem::remove(folder / "p1.tif");
    std::filesystem::remove(folder / "out.tif");
    // The entry's loaded data is freed, so the dispatcher must reload p1.tif from disk and find it
    // gone.
    list[1].free();
    g.N = 2;
    EXPECT_EQ(runFlipDispatcher(context), 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "Error processing file: " + (folder / "p1.tif").string() + "!");
    // `selected` is left at 1, the index of the picture that failed.
    EXPECT_EQ(context.selected, 1);
    EXPECT_FALSE(context.result.outputInMemory);
}

// Quick crop: both pictures are off the output shape (40 x 24); each is cut (or
// padded with its fill colour) by the choice made, the same in both strategies.
TEST(DispatcherTest, QuickCropIsSampledAlikeInBothStrategies) {
    // Each of the six quick-crop choices is run with both strategies, and the two outputs must
    // match.
    for (const int choice : {0, 1, 2, 3, 4, 5}) {
        TempFolder folder;
        testing::writeMarkedPicture(folder / "p0.tif", 0, 16, 12); // narrow for shape 5:3
        testing::writeMarkedPicture(folder / "p1.tif", 1, 30, 10); // wide
        std::vector<testing::TiffPixels> outputs;
        for (const Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
            SettingsRecord settings = testing::smallFlipSettings();
            settings.autoSave = 1;
            settings.separatorColorRgb = 0x0A0B0C;
            std::vector<ImageEntry> list;
            list.emplace_back((folder / "p0.tif").string());
            list.emplace_back((folder / "p1.tif").string());
            ScriptedUi ui;
            // quick crop; no boost (the wide picture has more columns than the output shows);
            // then one choice per picture
            ui.choiceAnswers = {3, 0, choice, choice};
            ProcessContext context(ui, settings, list);
            context.outputPath = folder / (strategy == Strategy::InMemory ? "memory.tif" : "streamed.tif");
            context.strategy = strategy;
            ASSERT_EQ(runProcess(context), 0) << choice << (ui.messages.empty() ? "" : ui.messages[0].text);
            // The four dialogs are the crop mode, boost and one crop choice per picture.
            ASSERT_EQ(ui.choices.size(), 4u) << choice;
            EXPECT_EQ(context.geometry.cropChoice, CropChoice::QuickCrop);
            outputs.push_back(testing::readTiff(context.outputPath));
        }
        ASSERT_GT(outputs[0].width, 0);
        EXPECT_TRUE(outputs[0] == outputs[1]) << "choice " << choice + 1;
        // Choices 1-3 fit each picture whole into the output shape (the narrow one
        // widened, the wide one heightened) and pad it with the fill colour; 4-6 cut it.
        for (const int picture : {0, 1}) {
            // Picture p owns every second column from p. The fill colour 0x0A0B0C reads back with
            // 0x0C in sample 0 and 0x0A in sample 2.
            bool fill = false;
            for (int y = 0; y < outputs[0].height; ++y)
                for (int x = picture; x < outputs[0].width; x += 2)
                    fill |= outputs[0].at(x, y)[0] == 0x0C && outputs[0].at(x, y)[2] == 0x0A;
            EXPECT_EQ(fill, choice < 3) << "picture " << picture << ", choice " << choice + 1;
        }
    }
}

// A picture one column wide against an output of shape 3.3: choice 4 keeps
// floor(1 / 3.3 + 0.4999) = 0 rows by the rule alone. It keeps one, its bottom row,
// and every sample of it is that row's pixel in both strategies.
TEST(DispatcherTest, QuickCropOfAThinPictureKeepsOneRow) {
    TempFolder folder;
    // The output is 80 × 24, a shape of 3.33. 30 × 9 matches it, so only the thin picture gets a
    // crop dialog.
    testing::writeMarkedPicture(folder / "p0.tif", 0, 1, 10); // (10, 0, row)
    testing::writeMarkedPicture(folder / "p1.tif", 1, 30, 9); // on the output shape
    for (const Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        SettingsRecord settings = testing::smallFlipSettings();
        settings.outputWidth = 1.0; // 80 x 24 pixels
        settings.autoSave = 1;
        std::vector<ImageEntry> list;
        list.emplace_back((folder / "p0.tif").string());
        list.emplace_back((folder / "p1.tif").string());
        ScriptedUi ui;
        ui.choiceAnswers = {3, 3}; // quick crop; choice 4 for the thin picture
        ProcessContext context(ui, settings, list);
        context.outputPath = folder / "out.tif";
        context.strategy = strategy;
        ASSERT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages[0].text);
        ASSERT_EQ(ui.choices.size(), 2u);
        // The rule gives 0 rows, which is clamped to 1.
        EXPECT_EQ(list[0].samplingHeight(), 1);
        const TiffPixels out = testing::readTiff(context.outputPath);
        ASSERT_EQ(out.width, 80);
        // Every even column belongs to picture 0. Its samples are (10, 0, 9): sample 2 is 9, the
        // last row the picture was written with.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; x += 2)
                ASSERT_EQ((std::vector<int>{out.at(x, y)[0], out.at(x, y)[1], out.at(x, y)[2]}),
                          (std::vector<int>{10, 0, 9}))
                    << "strategy " << static_cast<int>(strategy) << " at " << x << "," << y;
    }
}

// The resampling after a streamed run refuses its size (0.5 in at 4,000,000 pixels per
// inch is wider than a picture may be): the old output stays as it was and nothing else
// is left, neither the unresampled print nor a temporary file.
TEST(DispatcherTest, RefusedResamplingKeepsTheOldOutputAndLeavesNoOtherFile) {
    // Both directions are run, each in its own temporary folder.
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical strips" : "horizontal strips");
        TempFolder folder;
        FlipCase run;
        run.vertical = vertical;
        run.resample = true;
        // 4e6 ppi × 0.5 inch = 2e6 pixels, which the resampling refuses.
        run.resampleResolution = 4e6;
        writePictures(folder, run, 2);
        const std::string old = "the print of an earlier run";
        std::ofstream(folder / "out.tif", std::ios::binary) << old;
        RunResult result;
        runOnce(folder, run, 2, Strategy::Streaming, "out.tif", result);
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(result.ui.messages.empty());
        std::ifstream written(folder / "out.tif", std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(written)), {});
        EXPECT_TRUE(std::string_view(bytes.data(), bytes.size()) == old) << "the old output was replaced";
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        // Sorted, the names must be exactly the old output and the two pictures: no unresampled
        // print and no temporary file.
        EXPECT_EQ(names, (std::vector<std::string>{"out.tif", "p0.tif", "p1.tif"}));
    }
}

} // namespace
} // namespace lumivex
