// SPDX-License-Identifier: MIT
// Print File: the picture chosen (a disk file with its processing record, or the last
// run's output in memory or in its file), the sizes and line screens shown in one unit,
// Print At following a typed line screen, the checks of Print, and the print itself at
// the adjusted size.
#include "session/print_file.h"

#include "io/language.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lumivex {
namespace {

using namespace ids::printFile;
using testing::ScriptedUi;
using testing::TempDir;

// A printer of 1000 dpi that keeps the rectangle of the one band it gets.
class MeasuringPrinter : public PrinterDevice {
public:
    explicit MeasuringPrinter(DeviceArea& drawn) : drawn_(drawn) {}
    bool beginDocument(const std::string&) override { return true; }
    bool beginPage() override { return true; }
    DeviceResolution resolution() const override { return {1000, 1000}; }
    DeviceSize printableSize() const override { return {8000, 10000}; }
    bool drawBand(const RgbBand&, const DeviceArea& target) override {
        drawn_ = target;
        return true;
    }
    bool endPage() override { return true; }
    bool endDocument() override { return true; }
    void abortDocument() override {}

private:
    DeviceArea& drawn_;
};

SettingsRecord settingsIn(std::uint8_t unit, bool alwaysLpi) {
    SettingsRecord s = SettingsRecord::defaults();
    s.modeFlags = kModeFlip;
    s.unit = unit;
    s.alwaysLpi = alwaysLpi;
    return s;
}

TEST(PrintFileTest, DiskFileAtAnotherLineScreenInEveryUnit) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto file =
        testing::recordedTiff(dir / "made-at-40.tif", "FINAL: IMAGES=3 BOOST=2 LPI=40 X=0.2inch");
    struct Case {
        const char* what;
        std::uint8_t unit;
        bool alwaysLpi;
        std::string width, height, lineScreen; // From File
        std::string typed;                     // 50 lpi in the unit shown
        std::string printWidth, printHeight;
    };
    const Case cases[] = {
        {"inches", kUnitInch, false, "0.2", "0.125", "40", "50", "0.16", "0.1"},
        // File and typed line screens both per cm.
        {"centimetres", kUnitCm, false, "0.508", "0.3175", "15.748", "19.685039370078741", "0.4064", "0.254"},
        {"centimetres, line screens as lpi", kUnitCm, true, "0.508", "0.3175", "40", "50", "0.4064", "0.254"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintFileModel model(settingsIn(c.unit, c.alwaysLpi), nullptr);
        EXPECT_FALSE(model.outputAvailable());
        EXPECT_FALSE(model.usingOutput());
        EXPECT_FALSE(model.sourceReady());
        EXPECT_EQ(model.text(kFromWidth), "");

        ScriptedUi ui;
        ui.openPaths.push_back(file);
        ASSERT_TRUE(model.selectFile(ui));
        ASSERT_EQ(ui.openDialogs.size(), 1u);
        EXPECT_EQ(ui.openDialogs[0].filter, LangString(53));
        EXPECT_TRUE(model.sourceReady());
        EXPECT_EQ(model.text(kFileName), file.string());
        EXPECT_EQ(model.text(kFromWidth), c.width);
        EXPECT_EQ(model.text(kFromHeight), c.height);
        EXPECT_EQ(model.text(kFromLineScreen), c.lineScreen);
        // Print At starts at the file's own size, also where the line screen shown is rounded.
        EXPECT_EQ(model.text(kLineScreen), c.lineScreen);
        EXPECT_EQ(model.text(kPrintWidth), c.width);
        EXPECT_EQ(model.text(kPrintHeight), c.height);

        model.editLineScreen(c.typed);
        EXPECT_EQ(model.text(kPrintWidth), c.printWidth);
        EXPECT_EQ(model.text(kPrintHeight), c.printHeight);
        model.editLineScreen("5x");
        EXPECT_EQ(model.text(kPrintWidth), "");

        const auto job = model.done(c.typed, ui);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->file, file);
        EXPECT_NEAR(job->lengths.width, 0.16, 1e-12);
        EXPECT_NEAR(job->lengths.height, 0.1, 1e-12);
        EXPECT_TRUE(ui.messages.empty());

        // Printed at 1000 dpi: 160 x 100 device pixels at the top left.
        DeviceArea drawn;
        ui.printers.push_back(std::make_unique<MeasuringPrinter>(drawn));
        EXPECT_EQ(model.print(*job, ui), PrintOutcome::Printed);
        EXPECT_DOUBLE_EQ(drawn.x, 0);
        EXPECT_DOUBLE_EQ(drawn.width, 160);
        EXPECT_DOUBLE_EQ(drawn.height, 100);
    }
}

TEST(PrintFileTest, FilesThatCannotBePrintedAtAnotherLineScreen) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const struct {
        const char* what;
        std::filesystem::path file;
    } cases[] = {
        {"no processing record", testing::recordedTiff(dir / "plain.tif", "someone")},
        // Print At would divide by it.
        {"a line screen of 0", testing::recordedTiff(dir / "zero.tif", "FINAL: IMAGES=3 BOOST=0 LPI=0")},
    };
    const auto good = testing::recordedTiff(dir / "good.tif", "FINAL: IMAGES=3 BOOST=2 LPI=40");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintFileModel model(settingsIn(kUnitInch, false), nullptr);
        ScriptedUi ui;
        ui.openPaths = {good, c.file};
        ASSERT_TRUE(model.selectFile(ui));
        EXPECT_FALSE(model.selectFile(ui));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, LangString(55));
        EXPECT_EQ(ui.messages[0].title, LangString(54));
        // The file chosen before stays.
        EXPECT_EQ(model.text(kFileName), good.string());
    }
}

TEST(PrintFileTest, PrintRefusesWhatIsNoLineScreen) {
    testing::quietPictureLibraries();
    const TempDir dir;
    PrintFileModel model(settingsIn(kUnitInch, false), nullptr);
    ScriptedUi ui;
    EXPECT_FALSE(model.done("50", ui)) << "nothing chosen";
    ui.openPaths.push_back(testing::recordedTiff(dir / "f.tif", "FINAL: IMAGES=3 BOOST=2 LPI=40"));
    ASSERT_TRUE(model.selectFile(ui));
    const struct {
        const char* typed;
        int title;
    } refusals[] = {{"fifty", 920}, {"45", 227}, {"0", 227}};
    for (const auto& refusal : refusals) {
        ui.messages.clear();
        EXPECT_FALSE(model.done(refusal.typed, ui)) << refusal.typed;
        ASSERT_EQ(ui.messages.size(), 1u) << refusal.typed;
        EXPECT_EQ(ui.messages[0].title, LangString(refusal.title)) << refusal.typed;
    }
    EXPECT_EQ(ui.printDialogs, 0);
}

// The result of a flip run of 2 pictures at 40 lpi, boost 1: saved at 80 dpi.
RunResult runResult() {
    RunResult result;
    result.run.settings = settingsIn(kUnitInch, false);
    result.run.settings.lineScreen = 40;
    result.run.geometry.B = 1;
    result.run.pictureCount = 2;
    result.printEnabled = true;
    return result;
}

TEST(PrintFileTest, TheLastOutputFromMemoryOrFromItsFile) {
    testing::quietPictureLibraries();
    const TempDir dir;
    RunResult inMemory = runResult();
    inMemory.output.create(80, 40, 24);
    inMemory.outputInMemory = true;
    RunResult written = runResult();
    written.writtenPath = testing::recordedTiff(dir / "out.tif", "FINAL: IMAGES=2 BOOST=1 LPI=40");
    const struct {
        const char* what;
        RunResult* result;
        std::string file, width, height, printWidth;
    } cases[] = {
        {"in memory", &inMemory, "", "1", "0.5", "0.8"},
        {"written", &written, written.writtenPath.string(), "0.2", "0.125", "0.16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResultHolder holder;
        holder.keep(std::move(*c.result), 0);
        RunResult* output = printableOutput(holder);
        ASSERT_NE(output, nullptr);
        PrintFileModel model(settingsIn(kUnitInch, false), output);
        EXPECT_TRUE(model.outputAvailable());
        EXPECT_TRUE(model.usingOutput());
        EXPECT_FALSE(model.selectFileEnabled());
        EXPECT_EQ(model.text(kFileName), c.file);
        EXPECT_EQ(model.text(kFromWidth), c.width);
        EXPECT_EQ(model.text(kFromHeight), c.height);
        EXPECT_EQ(model.text(kFromLineScreen), "40");
        model.editLineScreen("50");
        EXPECT_EQ(model.text(kPrintWidth), c.printWidth);

        ScriptedUi ui;
        const auto job = model.done("50", ui);
        ASSERT_TRUE(job);
        DeviceArea drawn;
        ui.printers.push_back(std::make_unique<MeasuringPrinter>(drawn));
        EXPECT_EQ(model.print(*job, ui), PrintOutcome::Printed);
        EXPECT_DOUBLE_EQ(drawn.width, std::stod(c.printWidth) * 1000);
        EXPECT_TRUE(ui.messages.empty());

        // A disk file may be chosen instead; the output can be chosen again.
        model.chooseDiskFile();
        EXPECT_FALSE(model.sourceReady());
        EXPECT_TRUE(model.selectFileEnabled());
        EXPECT_TRUE(model.chooseOutput());
        EXPECT_TRUE(model.sourceReady());

        // Print may not print a CMYK or separated output: neither may Print File.
        holder.result()->printEnabled = false;
        EXPECT_EQ(printableOutput(holder), nullptr);
    }
    ResultHolder empty;
    EXPECT_EQ(printableOutput(empty), nullptr);
}

} // namespace
} // namespace lumivex
