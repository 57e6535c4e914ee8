// SPDX-License-Identifier: MIT
// The program's entry forms: the window (with or without views), headless batch mode,
// the headless look forms (through the engine and through the lenticor executable), or the help.
#include "session/entry_form.h"

#include "core/strings.h"
#include "pdf_pages.h"
#include "run_program.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

TEST(EntryForm, WindowUnlessExactlyBatchModeAndAProjectOrHelp) {
    const struct {
        std::vector<const char*> arguments;
        EntryForm form;
        std::vector<std::string> views;
    } cases[] = {
        {{}, EntryForm::window, {}},
        {{"2,/a.tif,/b.tif"}, EntryForm::window, {"/a.tif", "/b.tif"}},
        {{"2,/my", "views/a.tif,/b.tif"}, EntryForm::window, {"/my views/a.tif", "/b.tif"}},
        {{"BatchMode,/p/job.ini"}, EntryForm::batch, {}},
        {{"BatchMode,/my", "projects/job.ini"}, EntryForm::batch, {}},
        {{"batchmode,/p/job.ini"}, EntryForm::window, {}},        // compared with case
        {{"BatchMode,/p/job.ini,/x.tif"}, EntryForm::window, {}}, // three tokens
        {{"BatchMode"}, EntryForm::window, {}},
        {{"--help"}, EntryForm::help, {}},
        {{"--help", "BatchMode,/p/job.ini"}, EntryForm::window, {}}, // --help stands alone
        {{"Simulate,/p/job.ini,12.5,/p/eye.png"}, EntryForm::look, {}},
        {{"Simulate,/p/job.ini,12.5,/p/eye.png,60.2"}, EntryForm::look, {}},
        {{"ExportPdf,/p/job.ini,/p/job.pdf"}, EntryForm::look, {}},
        {{"ExportPdf,/p/job.ini,/p/job.pdf,A4"}, EntryForm::look, {}},
        {{"Simulate,/p/job.ini,12.5"}, EntryForm::window, {}},            // no picture named
        {{"ExportPdf,/p/job.ini,/p/a.pdf,A4,x"}, EntryForm::window, {}},  // one token too many
        {{"simulate,/p/job.ini,12.5,/p/eye.png"}, EntryForm::window, {}}, // compared with case
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"lenticor"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const ProgramEntry entry = ChooseEntry(static_cast<int>(argv.size()), argv.data());
        const std::string line = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(entry.form, c.form) << line;
        EXPECT_EQ(entry.request.viewPaths, c.views) << line;
        EXPECT_EQ(entry.request.batchMode, c.form == EntryForm::batch) << line;
    }
}

// The shipped flip demo project (two views, 60 lpi) with a red and a blue view, looked
// at through the engine's look form.
class LookFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(testing::sourceDir() / "data/Lenticular.dat",
                              folder.programDir() / "Lenticular.dat");
        std::filesystem::copy(testing::sourceDir() / "data/Image.dat", folder.programDir() / "Image.dat");
        std::filesystem::create_directories(folder / "demo");
        std::filesystem::copy(testing::sourceDir() / "data/demo/flip-print.ini",
                              folder / "demo/flip-print.ini");
        testing::writePicture(folder / "demo/flip-day.png", 300, 200, 24, 255, 0, 0);
        testing::writePicture(folder / "demo/flip-night.png", 300, 200, 24, 0, 0, 255);
    }
    int look(const std::string& line, const PdfExporter& exporter = {}) {
        const std::string command = std::string(line).replace(line.find("PROJECT"), 7, project().string());
        const CommandLineRequest request = ParseCommandLine(SplitCommandLine(command));
        platform::SettingsStore store{folder / "store.ini"};
        ui.messages.clear();
        const int exitCode = RunLookForm(request, store, folder.programDir() / "Lenticor.ini", ui, exporter);
        // Start-up says the settings file is missing, as for every headless form; only
        // the messages of the look itself are of interest.
        std::erase_if(ui.messages,
                      [](const std::string& m) { return m.find("Lenticor.ini") != std::string::npos; });
        return exitCode;
    }
    std::filesystem::path project() const { return folder / "demo/flip-print.ini"; }
    WorkFolder folder;
    ScriptedUi ui;
};

// The share of red (or blue) pixels in the middle half of the middle row of a picture.
double colourShare(const std::filesystem::path& png, bool red) {
    platform::FreeImageBitmap picture(FreeImage_Load(FIF_PNG, png.c_str()));
    if (!picture) return -1;
    const int width = static_cast<int>(FreeImage_GetWidth(picture.get()));
    const int row = static_cast<int>(FreeImage_GetHeight(picture.get())) / 2;
    int matching = 0;
    for (int x = width / 4; x < width * 3 / 4; ++x) {
        RGBQUAD pixel;
        FreeImage_GetPixelColor(picture.get(), x, row, &pixel);
        const int redness = pixel.rgbRed - pixel.rgbBlue;
        if (red ? redness > 128 : redness < -128) ++matching;
    }
    return matching / (width / 2.0);
}

TEST_F(LookFormTest, SimulateWritesWhatTheEyeSeesAndLeavesTheProjectsPrint) {
    const struct {
        std::string angle;
        bool red; // the first view, made for the left
    } cases[] = {{"-15", true}, {"15", false}};
    for (const auto& c : cases) {
        const std::filesystem::path eye = folder / ("eye" + c.angle + ".png");
        EXPECT_EQ(look("Simulate,PROJECT," + c.angle + "," + eye.string()), 0) << c.angle;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        EXPECT_GT(colourShare(eye, c.red), 0.9) << c.angle;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "demo/flip-print.tif"));
    // A sheet 0.5 % finer than the print bands: both colours across the picture.
    const std::filesystem::path banded = folder / "banded.png";
    EXPECT_EQ(look("Simulate,PROJECT,-15," + banded.string() + ",60.3"), 0);
    EXPECT_GT(colourShare(banded, true), 0.1);
    EXPECT_GT(colourShare(banded, false), 0.1);
}

TEST_F(LookFormTest, RefusesWhatItDoesNotUnderstand) {
    const std::string eye = (folder / "eye.png").string();
    const struct {
        std::string line;
        int exitCode;
        std::string message;
    } cases[] = {
        {"Simulate,PROJECT,left," + eye, 2, StrFormat(988, "left")},
        {"Simulate,PROJECT,12.5x," + eye, 2, StrFormat(988, "12.5x")},
        {"Simulate,PROJECT,10," + eye + ",-60", 2, StrFormat(989, "-60")},
        {"ExportPdf,PROJECT," + (folder / "a.pdf").string() + ",B9", 2, StrFormat(990, "B9")},
        {"Simulate,PROJECT,10," + (folder / "no folder/eye.png").string(), 1,
         StrFormat(987, (folder / "no folder/eye.png").string().c_str())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(look(c.line), c.exitCode) << c.line;
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.line;
    }
    EXPECT_FALSE(std::filesystem::exists(eye));
    std::filesystem::remove(project());
    EXPECT_EQ(look("Simulate,PROJECT,10," + eye), 2);
}

TEST_F(LookFormTest, ExportPdfHandsTheFinalImageAndPaperToTheWriter) {
    int paperSeen = -1;
    int widthSeen = 0;
    const PdfExporter exporter = [&](const LenticorSession& session, int paper,
                                     const std::filesystem::path& path, UiService&) {
        paperSeen = paper;
        widthSeen = session.finalImage ? static_cast<int>(FreeImage_GetWidth(session.finalImage.get())) : 0;
        return path == folder / "a.pdf";
    };
    EXPECT_EQ(look("ExportPdf,PROJECT," + (folder / "a.pdf").string() + ",letter", exporter), 0);
    EXPECT_EQ(paperSeen, *PdfPaperByName("Letter"));
    EXPECT_GT(widthSeen, 2000); // 11 cm at 600 dpi
    EXPECT_EQ(look("ExportPdf,PROJECT," + (folder / "a.pdf").string(), exporter), 0);
    EXPECT_EQ(paperSeen, 0); // the print's own size
    EXPECT_EQ(look("ExportPdf,PROJECT," + (folder / "b.pdf").string(), exporter), 1);
}

// The executable itself, with no display: the PDF page at the print's physical size.
TEST_F(LookFormTest, ExecutableWritesThePdfPageWithoutADisplay) {
    const std::filesystem::path executable = std::filesystem::current_path() / "lenticor";
    if (!std::filesystem::exists(executable)) GTEST_SKIP() << "lenticor not at hand";
    platform::setProgramDirOverride({});
    const std::filesystem::path pdf = folder / "print.pdf";
    const suite_testing::ProgramRun run = suite_testing::RunProgram(
        {executable.string(), "ExportPdf," + project().string() + "," + pdf.string() + ",A4"},
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const suite_testing::PdfPage page = suite_testing::ReadPdfPage(pdf);
    ASSERT_FALSE(page.images.empty()) << page.failure;
    // The 11 x 7.67 cm print (10 x 6.67 cm and 0.5 cm of marks each side) lies upright
    // in the middle of A4; 600 dpi is 0.12 points a pixel.
    EXPECT_DOUBLE_EQ(page.width, 595);
    EXPECT_DOUBLE_EQ(page.height, 842);
    double height = 0;
    for (const suite_testing::PlacedImage& band : page.images) {
        EXPECT_NEAR(band.width, band.pixelWidth * 0.12, 0.06);
        EXPECT_NEAR(band.left + band.width / 2, 595 / 2.0, 0.06);
        height += band.height;
    }
    EXPECT_NEAR(page.images.front().top + height / 2, 842 / 2.0, 0.06);
    for (const std::string& encoding : suite_testing::PdfImageEncodings(pdf))
        EXPECT_EQ(encoding, "image"); // lossless, never JPEG
}

} // namespace
} // namespace lenticor
