// SPDX-License-Identifier: MIT
// Finishing: the FINAL processing record in its forms (also under a decimal-comma
// locale), read back from the written files by the record reader; SEP rules per strategy; saved resolution;
// automatic Print; colour separations written next to the output.
#include "engine/finishing.h"
#include "engine/process.h"

#include "comma_decimal_locale.h"
#include "flip_fixtures.h"
#include "io/processing_record.h"
#include "io/save.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// LPI appears twice: once as the line screen in the record's unit and once as plain lpi.
TEST(FinishingTest, FinalRecordForms) {
    FinalRecordFields inch;
    inch.images = 2;
    inch.boost = 3;
    inch.lineScreen = 40;
    inch.actualW = 0.5;
    inch.actualH = 0.3;
    inch.separators = 2;
    EXPECT_EQ(finalRecord(inch), "FINAL: IMAGES=2 BOOST=3 LPI=40 X=0.5inch Y=0.3inch LPI=40 VERT SEP=2");
    FinalRecordFields cm = inch;
    cm.images = 3;
    cm.boost = 2;
    cm.centimetres = true;
    // 40 lpi expressed per cm, which shows as LPCM=15.748 while the later field still reads
    // LPI=40.
    cm.lineScreen = 40 * 0.39370078740157477;
    cm.actualW = 20.32;
    cm.actualH = 25.4;
    cm.vertical = false;
    cm.separators = 0;
    // RESAMPLE is appended only when resampled, and vertical false prints HORZ.
    cm.resampled = true;
    cm.resampleResolution = 118.11;
    const std::string cmRecord =
        "FINAL: IMAGES=3 BOOST=2 LPCM=15.748 X=20.32cm Y=25.4cm LPI=40 HORZ SEP=0 RESAMPLE=118.11";
    EXPECT_EQ(finalRecord(cm), cmRecord);
    // The window program runs with the user's locale; the reader of the record takes '.' only.
    suite_testing::CommaDecimalLocale comma;
    // Without a decimal-comma locale there is nothing to compare, so the rest is skipped.
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(finalRecord(cm), cmRecord);
}

// Two marked pictures of 16 x 12 in `folder` and their list.
std::vector<ImageEntry> twoPictures(const TempFolder& folder) {
    return testing::markedPictureList(folder, {16, 16});
}

// A small flip job that saves its in-memory result.
SettingsRecord smallFlip() {
    SettingsRecord s = testing::smallFlipSettings();
    // With automatic save on, the run writes its result to the context's output path.
    s.autoSave = 1;
    return s;
}

struct RecordRun {
    std::string what;
    Strategy strategy;
    bool separators;
    bool resample;
    std::string expected;
};

TEST(FinishingTest, WrittenRecordsReadBack) {
    // In memory, SEP shows the ratio setting even without separators, while streaming shows 0
    // unless separators are used. With separators B becomes 3, and a resampled streaming run
    // rewrites the record with SEP=0.
    const std::vector<RecordRun> runs = {
        {"in memory reports the ratio setting", Strategy::InMemory, false, false,
         "FINAL: IMAGES=2 BOOST=1 LPI=40 X=0.5inch Y=0.3inch LPI=40 VERT SEP=2"},
        {"streaming without separators reports 0", Strategy::Streaming, false, false,
         "FINAL: IMAGES=2 BOOST=1 LPI=40 X=0.5inch Y=0.3inch LPI=40 VERT SEP=0"},
        {"streaming with separators reports the ratio", Strategy::Streaming, true, false,
         "FINAL: IMAGES=2 BOOST=3 LPI=40 X=0.5inch Y=0.3inch LPI=40 VERT SEP=2"},
        {"resampled in memory", Strategy::InMemory, false, true,
         "FINAL: IMAGES=2 BOOST=1 LPI=40 X=0.5inch Y=0.3inch LPI=40 VERT SEP=2 RESAMPLE=300"},
        {"resampled streaming (vertical) rewrites with SEP=0", Strategy::Streaming, true, true,
         "FINAL: IMAGES=2 BOOST=3 LPI=40 X=0.5inch Y=0.3inch LPI=40 VERT SEP=0 RESAMPLE=300"},
    };
    for (const RecordRun& run : runs) {
        // Each run gets its own folder, so no output carries over between runs.
        TempFolder folder;
        std::vector<ImageEntry> list = twoPictures(folder);
        SettingsRecord s = smallFlip();
        s.useSeparators = run.separators;
        s.separatorRatio = 2;
        s.resampleOutput = run.resample;
        s.resampleResolution = 300;
        ScriptedUi ui;
        ProcessContext context(ui, s, list);
        context.outputPath = folder / "out.tif";
        context.strategy = run.strategy;
        ASSERT_EQ(runProcess(context), 0) << run.what;
        EXPECT_EQ(readProcessingRecord(folder / "out.tif"), run.expected) << run.what;
        const auto data = readProcessingData(folder / "out.tif", true, false);
        ASSERT_TRUE(data) << run.what;
        EXPECT_EQ(data->images, 2) << run.what;
        // BOOST in the record matches the B of the run's geometry.
        EXPECT_EQ(data->boost, context.geometry.B) << run.what;
        EXPECT_DOUBLE_EQ(data->lpi, 40) << run.what;
        // resolution count x B x L per inch, or P when resampled
        EXPECT_NEAR(data->xResolution, run.resample ? 300 : 2 * context.geometry.B * 40, 0.01) << run.what;
        EXPECT_EQ(context.pictureCount, 2);
        EXPECT_TRUE(context.result.printEnabled);
        // Save stays offered only when the result is kept in memory.
        EXPECT_EQ(context.result.saveEnabled, run.strategy == Strategy::InMemory) << run.what;
    }
}

TEST(FinishingTest, CentimetreRecordAndResolution) {
    TempFolder folder;
    std::vector<ImageEntry> list = twoPictures(folder);
    SettingsRecord s = smallFlip();
    s.unit = kUnitCm;
    // 1.27 x 0.762 cm is the same 0.5 x 0.3 inch as the inch runs.
    s.outputWidth = 1.27;
    s.outputHeight = 0.762;
    s.lineScreen = s.lineScreenRows = 40 * kInchPerCm;
    ScriptedUi ui;
    ProcessContext context(ui, s, list);
    context.outputPath = folder / "out.tif";
    context.strategy = Strategy::Streaming;
    ASSERT_EQ(runProcess(context), 0);
    const std::string record = readProcessingRecord(folder / "out.tif");
    // Only the start of Y is checked, so how the height is rounded is left open.
    EXPECT_EQ(record.rfind("FINAL: IMAGES=2 BOOST=1 LPCM=15.748 X=1.27cm Y=0.7", 0), 0u) << record;
    EXPECT_NE(record.find(" LPI=40 VERT SEP=0"), std::string::npos) << record;
    const auto data = readProcessingData(folder / "out.tif", true, true);
    ASSERT_TRUE(data);
    EXPECT_NEAR(data->lpi, 15.748, 0.001);
    // The record is in cm, but the resolution is still 2 x 1 x 40 = 80 per inch.
    EXPECT_NEAR(data->xResolution, 80, 0.01);
}

TEST(FinishingTest, PrintIsOfferedOnlyForRgbWithoutSeparations) {
    struct Case {
        std::string what;
        bool cmyk, separations, autoPrint;
        bool printEnabled;
        int printDialogs; ///< the automatic Print opens the print dialog
    };
    const std::vector<Case> cases = {
        {"RGB", false, false, false, true, 0},
        {"RGB with automatic Print", false, false, true, true, 1},
        {"CMYK", true, false, true, false, 0},
        {"colour separations", false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SettingsRecord s = SettingsRecord::defaults();
        s.colorSeparations = c.separations;
        s.autoPrint = c.autoPrint;
        s.autoSave = 0;
        std::vector<ImageEntry> list;
        ScriptedUi ui;
        ProcessContext context(ui, s, list);
        // The CMYK flag and the in-memory 8 x 4 output are set directly, without running the
        // process.
        context.geometry.firstCMYK = c.cmyk ? 1 : 0;
        context.result.output.create(8, 4, 24);
        context.result.outputInMemory = true;
        // Finishes as Written with 3 pictures, and that count is stored in the context.
        EXPECT_EQ(finishRun(context, 3, FinishMode::Written), 0) << c.what;
        EXPECT_EQ(context.result.printEnabled, c.printEnabled) << c.what;
        EXPECT_EQ(ui.printDialogs, c.printDialogs) << c.what;
        // Cancel in the print dialog is no failure.
        EXPECT_TRUE(ui.messages.empty()) << c.what;
        EXPECT_EQ(context.pictureCount, 3);
        // Finishing as Written never leaves Save enabled in any of these cases.
        EXPECT_FALSE(context.result.saveEnabled) << c.what;
    }
}

TEST(FinishingTest, ColourSeparationsAreWrittenNextToTheOutput) {
    for (const Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        TempFolder folder;
        std::vector<ImageEntry> list = twoPictures(folder);
        SettingsRecord s = smallFlip();
        s.colorSeparations = 1;
        ScriptedUi ui;
        ProcessContext context(ui, s, list);
        context.outputPath = folder / "out.tif";
        context.strategy = strategy;
        ASSERT_EQ(runProcess(context), 0);
        // Separations are single-channel files named with -r and -g suffixes next to the output
        // path.
        const auto red = testing::readTiff(folder / "out-r.tif");
        const auto green = testing::readTiff(folder / "out-g.tif");
        ASSERT_EQ(red.width, 40);
        ASSERT_EQ(red.channels, 1);
        for (int x = 0; x < red.width; ++x) {
            // The values are inverted. Red alternates between 255 - 10 and 255 - 50 by column;
            // green falls from 255 at x = 0 to 240 at x = 39.
            EXPECT_EQ(red.at(x, 0)[0], 255 - (40 * (x % 2) + 10)) << x;
            EXPECT_EQ(green.at(x, 0)[0], 255 - x * 15 / 39) << x;
        }
        // With separations on, no combined output file is written.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.tif"));
    }
}

// Save after the run works on the run's own settings: a calculator or Options changing
// the working settings afterwards changes neither the record nor the saved resolution.
TEST(FinishingTest, SaveAfterTheRunUsesTheRunsSettings) {
    TempFolder folder;
    std::vector<ImageEntry> list = twoPictures(folder);
    SettingsRecord s = smallFlip();
    s.autoSave = 0;
    ScriptedUi ui;
    ProcessContext context(ui, s, list);
    context.strategy = Strategy::InMemory;
    ASSERT_EQ(runProcess(context), 0);
    ASSERT_TRUE(context.result.saveEnabled);
    // These edits to the settings come after the run, so the saved record and resolution must not
    // follow them.
    s.lineScreen = s.lineScreenRows = 60;
    s.unit = kUnitCm;
    s.resampleOutput = 1;
    s.separatorRatio = 5;
    s.colorSeparations = 1;
    ASSERT_TRUE(saveOutput(context.result, folder / "saved.tif", ui));
    EXPECT_EQ(context.result.writtenPath, folder / "saved.tif");
    EXPECT_EQ(readProcessingRecord(folder / "saved.tif"),
              "FINAL: IMAGES=2 BOOST=1 LPI=40 X=0.5inch Y=0.3inch LPI=40 VERT SEP=2");
    const auto data = readProcessingData(folder / "saved.tif", true, false);
    ASSERT_TRUE(data);
    EXPECT_NEAR(data->xResolution, 80, 0.01); // 2 pictures x B x 40 per inch
    // Colour separations turned on after the run produce no separation files on Save.
    EXPECT_FALSE(std::filesystem::exists(folder / "saved-r.tif"));
}

} // namespace
} // namespace lumivex
