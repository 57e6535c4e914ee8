// SPDX-License-Identifier: MIT
// View files of a 3D run: their names, their VIEW record, their pixels, and the
// interlacing of the view files by the flip dispatcher.
#include "engine/view_files.h"

#include "engine/process.h"
#include "engine/process_context.h"
#include "layer_scene.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::Rgba;

TEST(ViewFilesTest, NamesAndRecords) {
    EXPECT_EQ(viewFileName("/tmp/out", 0), "/tmp/out000.tif");
    EXPECT_EQ(viewFileName("/tmp/out", 17), "/tmp/out017.tif");
    EXPECT_EQ(viewFileName("x", 319), "x319.tif");
    EXPECT_EQ(viewFileBase("/tmp/print.tif"), "/tmp/print");

    struct Case {
        FinalRecordFields fields;
        std::string expected;
    };
    FinalRecordFields inch;
    inch.images = 2;
    inch.boost = 1;
    inch.lineScreen = 10;
    inch.actualW = 1;
    inch.actualH = 0.2;
    inch.separators = 2;
    FinalRecordFields cm = inch;
    cm.images = 3;
    cm.boost = 2;
    cm.centimetres = true;
    cm.lineScreen = 40 / 2.54;
    cm.actualW = 2.5;
    cm.actualH = 3;
    const std::vector<Case> cases = {
        {inch, "VIEW: IMAGES=2 BOOST=1 LPI=10 X=1inch Y=0.2inch LPI=10"},
        {cm, "VIEW: IMAGES=3 BOOST=2 LPCM=15.748 X=2.5cm Y=3cm LPI=40"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewRecord(c.fields), c.expected);
}

/// Background with a square of (200, 100, 50) in source columns 12 .. 23 in front of it
/// (black, the key colour, elsewhere); image set 1, when asked for, is a grey background alone.
struct ViewScene {
    testing::TempFolder folder;
    std::vector<ImageEntry> list;
    explicit ViewScene(bool secondSet) {
        using namespace testing;
        writePicture(testing::fileIn(folder, "bg.tif"), kSceneWidth, kSceneHeight, 24, backgroundPixel);
        writePicture(testing::fileIn(folder, "square.tif"), kSceneWidth, kSceneHeight, 24, [](int x, int) {
            return x >= 12 && x < 24 ? Rgba{200, 100, 50, 0} : Rgba{};
        });
        writePicture(testing::fileIn(folder, "grey.tif"), kSceneWidth, kSceneHeight, 24, [](int x, int) {
            return Rgba{100 + x, 100, 100, 0};
        });
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, "square.tif"));
        if (secondSet) {
            list.emplace_back("*** New 3D Image ***");
            list.emplace_back(testing::fileIn(folder, "grey.tif"));
        }
        for (ImageEntry& entry : list)
            entry.identify();
    }
};

Rgba expectedView(int view, int x, int y) {
    using namespace testing;
    const int front = x + kOffsetFront[static_cast<std::size_t>(view)];
    if (front >= 12 && front < 24) return {200, 100, 50, 0};
    return backgroundPixel(x + kOffsetRear[static_cast<std::size_t>(view)], y);
}

TEST(ViewFilesTest, ViewFilesAreWrittenThenInterlaced) {
    ViewScene scene(false);
    SettingsRecord settings = testing::tinyPrintSettings();
    settings.generateViewFiles = 1;
    testing::ScriptedUi ui;
    ProcessContext context(ui, settings, scene.list);
    context.outputPath = scene.folder.path() / "out.tif";
    ASSERT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages.front().text);
    for (int v = 0; v < 3; ++v) {
        const auto view =
            testing::readPrint(testing::fileIn(scene.folder, "out00" + std::to_string(v) + ".tif"));
        ASSERT_EQ(view.width, 30) << "view " << v;
        ASSERT_EQ(view.height, 6);
        EXPECT_EQ(view.artist, "VIEW: IMAGES=2 BOOST=1 LPI=10 X=1inch Y=0.2inch LPI=10");
        EXPECT_FLOAT_EQ(view.xResolution, 30.0f);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(view.at(x, y), expectedView(v, x, y)) << v << ": " << x << "," << y;
    }
    // The flip dispatcher lays column c of view c mod 3 into column c: the direct 3D picture.
    const auto out = testing::readPrint(context.outputPath);
    ASSERT_EQ(out.width, 30);
    EXPECT_EQ(out.artist.rfind("FINAL: IMAGES=3 BOOST=1", 0), 0u) << out.artist;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(out.at(x, y), expectedView(x % 3, x, y)) << x << "," << y;
    // The file list is the layer list again.
    ASSERT_EQ(scene.list.size(), 2u);
    EXPECT_EQ(scene.list[1].name, testing::fileIn(scene.folder, "square.tif"));
}

// The print of the view files counts them in its record, whether it is saved by the
// automatic Save or afterwards (when the file list is the layer list again).
TEST(ViewFilesTest, SavedAfterTheRunThePrintCountsTheViewFiles) {
    ViewScene scene(true);
    SettingsRecord settings = testing::tinyPrintSettings();
    settings.generateViewFiles = 1;
    settings.autoSave = 0;
    testing::ScriptedUi ui;
    ProcessContext context(ui, settings, scene.list);
    context.outputPath = scene.folder.path() / "out.tif";
    context.strategy = Strategy::InMemory;
    ASSERT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages.front().text);
    EXPECT_FALSE(std::filesystem::exists(context.outputPath));
    ASSERT_EQ(scene.list.size(), 4u);
    ASSERT_TRUE(saveOutput(context.result, context.outputPath, ui));
    const auto out = testing::readPrint(context.outputPath);
    EXPECT_EQ(out.artist.rfind("FINAL: IMAGES=6 BOOST=1", 0), 0u) << out.artist;
    EXPECT_FLOAT_EQ(out.xResolution, 60.0f); // 6 view files x B x L
}

TEST(ViewFilesTest, ImageSetsAreWrittenSetAfterSet) {
    ViewScene scene(true);
    SettingsRecord settings = testing::tinyPrintSettings();
    settings.generateViewFiles = 1;
    settings.modeFlags = kMode3d; // 3D only: the view files are the result
    testing::ScriptedUi ui;
    ProcessContext context(ui, settings, scene.list);
    context.outputPath = scene.folder.path() / "out.tif";
    ASSERT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages.front().text);
    EXPECT_FALSE(std::filesystem::exists(context.outputPath));
    // Two sets double R: the view files are 60 wide and the shifts double (rear 2, front 6),
    // but the one-layer set 1 sits at depth 500 and its views are its own.
    for (int index = 0; index < 6; ++index) {
        const auto view =
            testing::readPrint(testing::fileIn(scene.folder, "out00" + std::to_string(index) + ".tif"));
        ASSERT_EQ(view.width, 60) << index;
        const bool setOne = index >= 3;
        const Rgba left = view.at(0, 0);
        EXPECT_EQ(left.g, setOne ? 100 : 0) << "file " << index << " holds set " << setOne;
    }
    EXPECT_FALSE(std::filesystem::exists(testing::fileIn(scene.folder, "out006.tif")));
}

TEST(ViewFilesTest, MoreViewFilesThanTheListHoldsAreRefused) {
    ViewScene scene(true);
    SettingsRecord settings = testing::tinyPrintSettings();
    settings.generateViewFiles = 1;
    settings.viewCount = 161; // two sets: 322 view files
    testing::ScriptedUi ui;
    ProcessContext context(ui, settings, scene.list);
    context.outputPath = scene.folder.path() / "out.tif";
    EXPECT_EQ(runProcess(context), 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.back().text.find("322 view files"), std::string::npos) << ui.messages.back().text;
    EXPECT_FALSE(std::filesystem::exists(testing::fileIn(scene.folder, "out000.tif")));
    EXPECT_FALSE(std::filesystem::exists(context.outputPath));
}

} // namespace
} // namespace lumivex
