// SPDX-License-Identifier: MIT
// The 3D Process command: whole runs of layered scenes written in a temporary folder,
// each run once per strategy (in memory, streamed from the files) against the same
// expected print, the headless program on a saved project, and the checks that stop a
// run before anything is written.
#include "engine/process_3d.h"

#include "engine/process.h"
#include "engine/process_context.h"
#include "layer_scene.h"
#include "project/project_file.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace lumivex {
namespace {

// A scene of every kind of layer over a background, each covering its own columns:
//  0 background (fixed, depth 0)
//  1 green layer with a "-mask.bmp" companion: transparent (mask 255) left of source column 18 (depth 500)
//  2 blue RGBA layer: opaque (alpha 0) left of source column 6 (depth 1000)
//  3 animation object of three frames, frame k red 10 x (k + 1) from source column 30, black (the key)
//  elsewhere 4 layer with a flat "-depth.tif" map of 255: colour (1, 2, 3) in source columns 24 .. 29, black
//  elsewhere
using testing::Rgba;

void writeEveryKindScene(const testing::TempFolder& folder, std::vector<ImageEntry>& list) {
    using namespace testing;
    const int w = kSceneWidth, h = kSceneHeight;
    writePicture(testing::fileIn(folder, "bg.tif"), w, h, 24, backgroundPixel);
    writePicture(testing::fileIn(folder, "masked.tif"), w, h, 24, [](int, int) {
        return Rgba{0, 255, 0, 0};
    });
    writePicture(testing::fileIn(folder, "masked-mask.bmp"), w, h, 8, [](int x, int) {
        return Rgba{x < 18 ? 255 : 0, 0, 0, 0};
    });
    writePicture(testing::fileIn(folder, "alpha.tif"), w, h, 32, [](int x, int) {
        return Rgba{0, 0, 255, x < 6 ? 0 : 255};
    });
    for (int k = 0; k < 3; ++k)
        writePicture(testing::fileIn(folder, "frame" + std::to_string(k) + ".tif"), w, h, 24,
                     [k](int x, int) {
                         return x >= 30 ? Rgba{10 * (k + 1), 0, 0, 0} : Rgba{};
                     });
    writePicture(testing::fileIn(folder, "deep.tif"), w, h, 24, [](int x, int) {
        return x >= 24 && x < 30 ? Rgba{1, 2, 3, 0} : Rgba{};
    });
    writePicture(testing::fileIn(folder, "deep-depth.tif"), w, h, 8, [](int, int) {
        return Rgba{255, 0, 0, 0};
    });

    list.clear();
    for (const char* name : {"bg.tif", "masked.tif", "alpha.tif"})
        list.emplace_back(testing::fileIn(folder, name));
    ImageEntry& animation = list.emplace_back("/// 3D Animation Object (double click to expand) ///");
    for (int k = 0; k < 3; ++k)
        animation.layers.emplace_back(testing::fileIn(folder, "frame" + std::to_string(k) + ".tif"));
    animation.layerCount = 3;
    list.emplace_back(testing::fileIn(folder, "deep.tif"));
    for (ImageEntry& entry : list)
        entry.identify();
}

Rgba expectedEveryKind(int x, int y) {
    using namespace testing;
    const int v = x % 3;
    Rgba pixel = backgroundPixel(x + kOffsetRear[v], y);
    if (x + kOffsetMiddle[v] >= 18) pixel = {0, 255, 0, 0};
    const int front = x + kOffsetFront[v];
    if (front < 6) pixel = {0, 0, 255, 0};
    if (front >= 30) pixel = {10 * (v + 1), 0, 0, 0};
    if (front >= 24 && front < 30) pixel = {1, 2, 3, 0};
    return pixel;
}

/// Whole runs, once per strategy: both must print the expected picture.
class Process3dRunTest : public ::testing::TestWithParam<Strategy> {};

INSTANTIATE_TEST_SUITE_P(Strategies, Process3dRunTest,
                         ::testing::Values(Strategy::InMemory, Strategy::Streaming),
                         [](const ::testing::TestParamInfo<Strategy>& info) {
                             return info.param == Strategy::InMemory ? "InMemory" : "Streaming";
                         });

/// Runs Process on `list` into out.tif of `folder` with `strategy` forced; the print read back.
testing::WrittenTiff processInto(std::vector<ImageEntry>& list, SettingsRecord& settings, Strategy strategy,
                                 const testing::TempFolder& folder, testing::ScriptedUi& ui) {
    ProcessContext context(ui, settings, list);
    context.strategy = strategy;
    context.outputPath = folder.path() / "out.tif";
    EXPECT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages.front().text);
    EXPECT_EQ(context.strategyUsed, strategy);
    return testing::readPrint(context.outputPath);
}

TEST_P(Process3dRunTest, LayeredSceneIsComposited) {
    const Strategy strategy = GetParam();
    testing::TempFolder folder;
    std::vector<ImageEntry> list;
    writeEveryKindScene(folder, list);
    SettingsRecord settings = testing::tinyPrintSettings();
    testing::ScriptedUi ui;
    const testing::WrittenTiff out = processInto(list, settings, strategy, folder, ui);
    EXPECT_EQ(settings.useSeparators, 0); // restored
    ASSERT_EQ(out.width, testing::kPrintWidth);
    ASSERT_EQ(out.height, testing::kPrintHeight);
    EXPECT_EQ(out.artist.rfind("FINAL: IMAGES=5 BOOST=1 LPI=10 X=1inch Y=0.2inch LPI=10 VERT", 0), 0u)
        << out.artist;
    EXPECT_FLOAT_EQ(out.xResolution, 30.0f);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            ASSERT_EQ(out.at(x, y), expectedEveryKind(x, y)) << "at " << x << "," << y;
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// Colour separations: one 8-bit file per channel next to the output, each byte stored as
// 255 minus the value, the same from both strategies; no combined print.
TEST_P(Process3dRunTest, ColourSeparationsAreWritten) {
    const Strategy strategy = GetParam();
    testing::TempFolder folder;
    std::vector<ImageEntry> list;
    writeEveryKindScene(folder, list);
    SettingsRecord settings = testing::tinyPrintSettings();
    settings.colorSeparations = 1;
    testing::ScriptedUi ui;
    ProcessContext context(ui, settings, list);
    context.strategy = strategy;
    context.outputPath = folder.path() / "out.tif";
    ASSERT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages.front().text);
    EXPECT_FALSE(std::filesystem::exists(context.outputPath));
    const char* suffixes[] = {"-r", "-g", "-b"};
    for (int channel = 0; channel < 3; ++channel) {
        const std::filesystem::path file = folder.path() / (std::string("out") + suffixes[channel] + ".tif");
        const testing::TiffPixels separation = testing::readTiff(file);
        ASSERT_EQ(separation.width, testing::kPrintWidth) << file;
        ASSERT_EQ(separation.channels, 1) << file;
        for (int y = 0; y < separation.height; ++y)
            for (int x = 0; x < separation.width; ++x) {
                const Rgba expected = expectedEveryKind(x, y);
                const int value = channel == 0 ? expected.r : channel == 1 ? expected.g : expected.b;
                ASSERT_EQ(separation.at(x, y)[0], 255 - value) << file << " at " << x << "," << y;
            }
    }
}

// "Crop Images to Same Size" (the default answer when shapes differ): a layer wider and
// taller than the background is sampled over the common size from its top left, so the
// print equals that of the same layer cut to the background's size beforehand.
TEST_P(Process3dRunTest, CropToSameSizeSamplesTheTopLeftOfEveryLayer) {
    const Strategy strategy = GetParam();
    using testing::Rgba;
    const int w = testing::kSceneWidth, h = testing::kSceneHeight;
    auto layer = [](int x, int y) { return x >= 12 && x < 24 ? Rgba{5 * x, 7 * y, 9, 0} : Rgba{}; };
    testing::TempFolder folder;
    testing::writePicture(testing::fileIn(folder, "bg.tif"), w, h, 24, testing::backgroundPixel);
    testing::writePicture(testing::fileIn(folder, "cut.tif"), w, h, 24, layer);
    // 10 more columns and 3 more rows (at the bottom) that the crop leaves out
    testing::writePicture(testing::fileIn(folder, "large.tif"), w + 10, h + 3, 24, [&](int x, int y) {
        return x < w && y < h ? layer(x, y) : Rgba{200, 200, 200, 0};
    });
    std::vector<testing::WrittenTiff> prints;
    for (const char* name : {"cut.tif", "large.tif"}) {
        std::vector<ImageEntry> list;
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, name));
        SettingsRecord settings = testing::tinyPrintSettings();
        testing::ScriptedUi ui;
        ui.choiceAnswers = {0}; // crop to the same size (or "No Boost" when not asked)
        prints.push_back(processInto(list, settings, strategy, folder, ui));
        const bool asked = std::any_of(ui.choices.begin(), ui.choices.end(), [](const auto& choice) {
            return choice.title == "Files Have Different Aspect Ratios!";
        });
        EXPECT_EQ(asked, std::string(name) == "large.tif") << name;
    }
    ASSERT_EQ(prints[0].width, testing::kPrintWidth);
    EXPECT_TRUE(prints[0] == prints[1]);
}

TEST_P(Process3dRunTest, HeadlessRunOfALayeredProjectWritesThePrint) {
    // The program beside this test: `lumivex --process PROJECT.f3d --output OUT.tif`.
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lumivex";
    ASSERT_TRUE(std::filesystem::is_regular_file(program)) << program << " is not built beside the tests";
    testing::TempFolder folder;
    std::vector<ImageEntry> list;
    writeEveryKindScene(folder, list);
    SettingsRecord settings = testing::tinyPrintSettings();
    testing::ScriptedUi ui;
    const std::filesystem::path project = folder.path() / "scene.f3d";
    ASSERT_TRUE(saveProject(project, settings, list, 0, ui));
    const std::filesystem::path output = folder.path() / "print.tif";
    const std::string command = "'" + program.string() + "' --process '" + project.string() + "' --output '" +
                                output.string() + "' --strategy " +
                                (GetParam() == Strategy::InMemory ? "memory" : "streaming") + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const testing::WrittenTiff out = testing::readPrint(output);
    ASSERT_EQ(out.width, testing::kPrintWidth);
    ASSERT_EQ(out.height, testing::kPrintHeight);
    EXPECT_EQ(out.artist.rfind("FINAL: IMAGES=5 BOOST=1", 0), 0u) << out.artist;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            ASSERT_EQ(out.at(x, y), expectedEveryKind(x, y)) << "at " << x << "," << y;
}

// Pictures 72 x 12 map one to one when the print doubles its pixels (boost 2, or a second
// image set doubling R): scaleW 60, maxShift 6, shifted space 60 + 12 - 1 = 71.
// Offsets of views 0, 1, 2: depth 0 -> 3, 6, 9; depth 500 -> 7, 6, 5; depth 1000 -> 12, 6, 0.
TEST_P(Process3dRunTest, BoostAndImageSetsLayTheViewsIntoTheLenticule) {
    const Strategy strategy = GetParam();
    using testing::writePicture;
    testing::TempFolder folder;
    writePicture(testing::fileIn(folder, "bg.tif"), 72, 12, 24, testing::backgroundPixel);
    writePicture(testing::fileIn(folder, "square.tif"), 72, 12, 24, [](int x, int) {
        return x >= 24 && x < 48 ? Rgba{200, 100, 50, 0} : Rgba{};
    });
    writePicture(testing::fileIn(folder, "grey.tif"), 72, 12, 24, [](int x, int) {
        return Rgba{100 + x, 100, 100, 0};
    });
    const std::array<int, 3> rear = {3, 6, 9}, middle = {7, 6, 5}, front = {12, 6, 0};
    auto scenePixel = [&](int view, std::int64_t position, int y) {
        const auto v = static_cast<std::size_t>(view);
        const std::int64_t j = position + front[v];
        if (j >= 24 && j < 48) return Rgba{200, 100, 50, 0};
        return testing::backgroundPixel(static_cast<int>(position + rear[v]), y);
    };
    struct Case {
        std::string what;
        bool imageSets;
        std::function<Rgba(int x, int y)> expected;
    };
    const std::vector<Case> cases = {
        {"boost 2: two columns per view, samples 3 apart", false,
         [&](int x, int y) {
             const int view = (x % 6) / 2;
             return scenePixel(view, (x / 6) * 6 + (x % 2) * 3, y);
         }},
        {"two image sets: the views of set 0, then those of set 1", true,
         [&](int x, int y) {
             const int picture = x % 6;
             if (picture < 3) return scenePixel(picture, x, y);
             return Rgba{100 + x + middle[static_cast<std::size_t>(picture - 3)], 100, 100, 0};
         }},
    };
    for (const auto& c : cases) {
        std::vector<ImageEntry> list;
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, "square.tif"));
        if (c.imageSets) {
            list.emplace_back("*** New 3D Image ***");
            list.emplace_back(testing::fileIn(folder, "grey.tif"));
        }
        for (ImageEntry& entry : list)
            entry.identify();
        SettingsRecord settings = testing::tinyPrintSettings();
        settings.useSeparators = 1; // switched off for the run, back on afterwards
        settings.separatorRatio = 2;
        testing::ScriptedUi ui;
        if (!c.imageSets) ui.choiceAnswers = {1}; // "Resolution Enhancement": level 2
        const testing::WrittenTiff out = processInto(list, settings, strategy, folder, ui);
        EXPECT_EQ(settings.useSeparators, 1) << c.what;
        ASSERT_EQ(out.width, 60) << c.what;
        ASSERT_EQ(out.height, 12) << c.what;
        EXPECT_FLOAT_EQ(out.xResolution, 60.0f) << c.what; // 6 pictures x B x L, or 3 x 2 x 10
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                ASSERT_EQ(out.at(x, y), c.expected(x, y)) << c.what << " at " << x << "," << y;
    }
}

/// The every-kind scene resampled to 300 pixels per inch with quarter-inch marks.
testing::WrittenTiff resampledPrintWithMarks(Strategy strategy) {
    testing::TempFolder folder;
    std::vector<ImageEntry> list;
    writeEveryKindScene(folder, list);
    SettingsRecord settings = testing::tinyPrintSettings();
    settings.resampleOutput = 1;
    settings.resampleResolution = 300;
    settings.alignmentMarks = 1;
    for (auto& size : settings.markSizes)
        size = 0; // 0.25 inch: 75 pixels at 300 per inch
    testing::ScriptedUi ui;
    return processInto(list, settings, strategy, folder, ui);
}

TEST_P(Process3dRunTest, ResampledRunCarriesMarksInItsMargins) {
    const testing::WrittenTiff out = resampledPrintWithMarks(GetParam());
    EXPECT_EQ(out.width, 300 + 2 * 75);
    ASSERT_EQ(out.height, 60 + 2 * 75);
    EXPECT_FLOAT_EQ(out.xResolution, 300.0f);
    EXPECT_NE(out.artist.find(" RESAMPLE=300"), std::string::npos) << out.artist;
    // The top margin carries the marks: dark runs and light gaps.
    bool dark = false, light = false;
    for (int x = 75; x < 375; ++x) {
        const Rgba p = out.at(x, 10);
        dark = dark || (p.r < 128 && p.g < 128 && p.b < 128);
        light = light || (p.r > 128 && p.g > 128 && p.b > 128);
    }
    EXPECT_TRUE(dark && light);
}

// No expected picture is made by hand for the resampled print: the two strategies must agree.
TEST(Process3dTest, ResampledRunWithMarksIsTheSameInMemoryAndStreamed) {
    const testing::WrittenTiff memory = resampledPrintWithMarks(Strategy::InMemory);
    const testing::WrittenTiff streamed = resampledPrintWithMarks(Strategy::Streaming);
    ASSERT_GT(memory.width, 0);
    EXPECT_TRUE(memory == streamed);
}

TEST_P(Process3dRunTest, ConfirmedAbortLeavesNoOutput) {
    const Strategy strategy = GetParam();
    testing::TempFolder folder;
    for (Answer answer : {Answer::Yes, Answer::No}) {
        std::vector<ImageEntry> list;
        writeEveryKindScene(folder, list);
        SettingsRecord settings = testing::tinyPrintSettings();
        testing::ScriptedUi ui;
        ui.abortAfterPumps = 0;
        ui.answers = {answer};
        ProcessContext context(ui, settings, list);
        context.strategy = strategy;
        context.outputPath = folder.path() / "out.tif";
        std::filesystem::remove(context.outputPath);
        auto names = [&] {
            std::set<std::string> found;
            for (const auto& item : std::filesystem::directory_iterator(folder.path()))
                found.insert(item.path().filename().string());
            return found;
        };
        std::set<std::string> expected = names();
        const bool aborted = answer == Answer::Yes;
        EXPECT_EQ(runProcess(context), aborted ? 1 : 0);
        ASSERT_FALSE(ui.questions.empty());
        EXPECT_EQ(ui.questions.front().text, "Are you sure you want to abort?");
        if (!aborted) expected.insert("out.tif");
        EXPECT_EQ(names(), expected) << "the print when not aborted, and no partial or temporary file";
    }
}

TEST_P(Process3dRunTest, CmykLayersMakeACmykPrint) {
    const Strategy strategy = GetParam();
    testing::TempFolder folder;
    const int w = testing::kSceneWidth, h = testing::kSceneHeight;
    testing::writeTiff(folder / "bg.tif", w, h, 4, [](int x, int, int sample) {
        return static_cast<std::uint8_t>(sample == 0 ? x : sample == 3 ? 30 : 0);
    });
    // Magenta from source column 18; all-zero samples (the key colour 0) elsewhere.
    testing::writeTiff(folder / "over.tif", w, h, 4, [](int x, int, int sample) {
        if (x < 18) return std::uint8_t{0};
        return static_cast<std::uint8_t>(sample == 1 ? 200 : sample == 3 ? 5 : 0);
    });
    std::vector<ImageEntry> list;
    list.emplace_back(testing::fileIn(folder, "bg.tif"));
    list.emplace_back(testing::fileIn(folder, "over.tif"));
    for (ImageEntry& entry : list)
        entry.identify();
    SettingsRecord settings = testing::tinyPrintSettings();
    testing::ScriptedUi ui;
    const testing::WrittenTiff out = processInto(list, settings, strategy, folder, ui);
    EXPECT_EQ(out.channels, 4);
    // Cyan, magenta and yellow of the written print (black is not compared here).
    ASSERT_EQ(out.width, testing::kPrintWidth);
    for (int x = 0; x < out.width; ++x) {
        const int v = x % 3;
        const Rgba expected = x + testing::kOffsetFront[static_cast<std::size_t>(v)] >= 18
                                  ? Rgba{0, 200, 0, 0}
                                  : Rgba{x + testing::kOffsetRear[static_cast<std::size_t>(v)], 0, 0, 0};
        EXPECT_EQ(out.at(x, 2), expected) << "column " << x;
    }
}

TEST(Process3dTest, SetupChecksStopBeforeAnythingIsWritten) {
    struct Case {
        std::string what;
        double forward, rear;
        int views;
        std::vector<Answer> answers;
        std::string message;  // first message shown, "" for none
        std::string question; // first question asked, "" for none
        bool written;
    };
    const std::vector<Case> cases = {
        {"negative rear parallax",
         0.2,
         -0.1,
         3,
         {},
         "Negative separation values do not make sense!",
         "",
         false},
        {"negative forward parallax",
         -0.2,
         0.1,
         3,
         {},
         "Negative separation values do not make sense!",
         "",
         false},
        {"both zero, answered No", 0, 0, 3, {Answer::No}, "", "Both separtation values are zero", false},
        {"both zero, answered Yes", 0, 0, 3, {Answer::Yes}, "", "Both separtation values are zero", true},
        {"one view", 0.2, 0.1, 1, {}, "It does not make sense to generate less than two views!", "", false},
    };
    testing::TempFolder folder;
    testing::writePicture(testing::fileIn(folder, "bg.tif"), 36, 6, 24, testing::backgroundPixel);
    for (const auto& c : cases) {
        std::vector<ImageEntry> list;
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        SettingsRecord settings = testing::tinyPrintSettings();
        settings.parallaxForward = c.forward;
        settings.parallaxRear = c.rear;
        settings.viewCount = c.views;
        testing::ScriptedUi ui;
        ui.answers.assign(c.answers.begin(), c.answers.end());
        ProcessContext context(ui, settings, list);
        context.outputPath = folder.path() / "out.tif";
        std::filesystem::remove(context.outputPath);
        EXPECT_EQ(runProcess(context), c.written ? 0 : 1) << c.what;
        EXPECT_EQ(std::filesystem::exists(context.outputPath), c.written) << c.what;
        if (!c.message.empty()) {
            ASSERT_FALSE(ui.messages.empty()) << c.what;
            EXPECT_EQ(ui.messages.front().text, c.message) << c.what;
        }
        if (!c.question.empty()) {
            ASSERT_FALSE(ui.questions.empty()) << c.what;
            EXPECT_EQ(ui.questions.front().text.rfind(c.question, 0), 0u) << c.what;
        }
    }
}

// A print wider than 32-bit sizes allow is refused with the allocation message before
// any view column list or row is made, for the direct run and for view files.
TEST(Process3dTest, OutputBeyondThirtyTwoBitSizesIsRefused) {
    struct Case {
        std::string what;
        Strategy strategy;
        bool viewFiles;
    };
    const std::vector<Case> cases = {
        {"direct, in memory", Strategy::InMemory, false},
        {"direct, streamed", Strategy::Streaming, false},
        {"view files", Strategy::Auto, true},
    };
    testing::TempFolder folder;
    testing::writePicture(testing::fileIn(folder, "bg.tif"), 36, 6, 24, testing::backgroundPixel);
    for (const Case& c : cases) {
        std::vector<ImageEntry> list;
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        SettingsRecord settings = testing::tinyPrintSettings();
        settings.outputWidth = 1e8; // 30 pixels per inch: scaleW 3e9
        settings.generateViewFiles = c.viewFiles;
        testing::ScriptedUi ui;
        ProcessContext context(ui, settings, list);
        context.outputPath = folder.path() / "out.tif";
        context.strategy = c.strategy;
        EXPECT_EQ(runProcess(context), 1) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, "Could not allocate memory for the output image!") << c.what;
        EXPECT_FALSE(std::filesystem::exists(context.outputPath)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out000.tif")) << c.what;
    }
}

TEST(Process3dTest, AnimationObjectWithoutFramesIsRefused) {
    testing::TempFolder folder;
    testing::writePicture(testing::fileIn(folder, "bg.tif"), 36, 6, 24, testing::backgroundPixel);
    std::vector<ImageEntry> list;
    list.emplace_back(testing::fileIn(folder, "bg.tif"));
    list.emplace_back("/// 3D Animation Object (double click to expand) ///");
    for (ImageEntry& entry : list)
        entry.identify();
    SettingsRecord settings = testing::tinyPrintSettings();
    testing::ScriptedUi ui;
    ProcessContext context(ui, settings, list);
    context.outputPath = folder.path() / "out.tif";
    EXPECT_EQ(runProcess(context), 1);
    EXPECT_FALSE(std::filesystem::exists(context.outputPath));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(context.selected, 1);
}

} // namespace
} // namespace lumivex
