// SPDX-License-Identifier: MIT
// Unattended batch mode, through the engine and through the lenticor executable.
#include "core/pipeline.h"
#include "fake_printer.h"
#include "pdf_pages.h"
#include "private_cups.h"
#include "run_program.h"
#include "tools/printing.h"
#include "workspace/batch.h"
#include "workspace/project_file.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lenticor {
namespace {

// Holds what the batch tests compare about a written file: its size, bit depth, horizontal
// resolution and, for 8-bit pictures only, its pixels. A file that cannot be loaded gives all
// zeros and no pixels, so a missing output fails a width check instead of crashing.
struct Picture {
    unsigned width = 0, height = 0, bitsPerPixel = 0, dotsPerMetre = 0;
    // Rows are appended in FreeImage's scanline order, exactly width bytes each, so two pictures
    // of equal size compare equal as vectors whatever their row padding.
    std::vector<BYTE> pixels; // rows bottom-up, 8-bit pictures only
};

// Loads by the type FreeImage detects from the file's contents; the bitmap handle releases the
// image when the function returns.
Picture readPicture(const std::filesystem::path& path) {
    Picture picture;
    platform::FreeImageBitmap bitmap(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
    if (!bitmap) return picture;
    picture.width = FreeImage_GetWidth(bitmap.get());
    picture.height = FreeImage_GetHeight(bitmap.get());
    picture.bitsPerPixel = FreeImage_GetBPP(bitmap.get());
    picture.dotsPerMetre = FreeImage_GetDotsPerMeterX(bitmap.get());
    // Only 8-bit pictures are copied. Any other depth leaves pixels empty, which the flip test
    // guards against before comparing.
    if (picture.bitsPerPixel == 8)
        for (unsigned y = 0; y < picture.height; ++y) {
            const BYTE* row = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
            picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
        }
    return picture;
}

// Each test gets a fresh folder with the type databases and four flat 30 x 20 grey views under
// job/. project() builds the project text and run() writes it to job/job.ini and runs it in batch
// mode, so repeated run() calls in one test share the folder and earlier outputs remain.
class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeTestDatabases(folder);
        // Four different greys, so interlaced strips from different views can be told apart.
        const BYTE greys[] = {0, 255, 90, 160};
        for (int i = 0; i < 4; ++i)
            testing::writePicture(folder / ("job/v" + std::to_string(i + 1) + ".png"), 30, 20, 8, greys[i]);
    }
    // extraKeys land after the fixed keys and before [Views names], so they belong to the [Project
    // file] section. The views lines number 1 to views and point at v1.png onward; SetUp only
    // writes four of them.
    std::string project(const std::string& extraKeys, int imageType = 1, int views = 4) const {
        std::string text = "[Project file]\r\nLenticular Type=1\r\nImage Type=" + std::to_string(imageType) +
                           "\r\nAlignment marks=0\r\nWidth=2\r\nPrint resolution=300\r\n" + extraKeys +
                           "[Views names]\r\n";
        for (int i = 1; i <= views; ++i)
            text += std::to_string(i) + "=\"" + (folder / ("job/v" + std::to_string(i) + ".png")).string() +
                    "\"\r\n";
        return text;
    }
    // The workspace is started from a BatchMode command line, as the program does. Messages from
    // startup are then cleared so each test sees only what RunBatch reported.
    int run(const std::string& projectText) {
        writeText(folder / "job/job.ini", projectText);
        Workspace workspace;
        StartWorkspace(workspace, ui,
                       ParseCommandLine(SplitCommandLine("BatchMode," + (folder / "job/job.ini").string())),
                       folder.programDir() / "Lenticor.ini");
        ui.messages.clear();
        return RunBatch(workspace, (folder / "job/job.ini").string(), ui, print);
    }
    WorkFolder folder;
    ScriptedUi ui;
    // Passed to every RunBatch call. Tests that print replace it before calling run().
    BatchPrintStep print; ///< the program's printing; none by default
};

TEST_F(BatchTest, WritesTheFileNamedInTheProjectNextToIt) {
    EXPECT_EQ(run(project("FileName=out.tif\r\n")), kBatchWritten);
    EXPECT_TRUE(ui.messages.empty());
    const Picture picture = readPicture(folder / "job/out.tif");
    // 2 cm at R = 480 is 376 pixels (whole periods of 8), scaled by 300 / 480.
    EXPECT_EQ(picture.width, 235u);
    EXPECT_EQ(picture.height, 157u);
    EXPECT_EQ(picture.bitsPerPixel, 8u);
    // 300 dpi in dots per metre: 300 x 100 / 2.54 = 11811.02, stored as 11811.
    EXPECT_EQ(picture.dotsPerMetre, 11811u);
    // With FileName given, the default name is never written.
    EXPECT_FALSE(std::filesystem::exists(folder / "job/output.tif"));
}

// No FileName key, so the picture goes to the default output.tif, checked below.
TEST_F(BatchTest, DefaultOutputNameAndAutoPrintWithoutPrinter) {
    // The image is written, but a print that did not happen is no success.
    EXPECT_EQ(run(project("AutoPrint=1\r\n")), kBatchPrintFailed);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Batch processing error: the default printer could not be found."});
    EXPECT_EQ(readPicture(folder / "job/output.tif").width, 235u);
}

TEST_F(BatchTest, AutoPrintPrintsTheWrittenImageAtTopLeft) {
    const auto printer = std::make_shared<testing::FakePrinter>();
    // Turns a printer opener into a print step that calls PrintInBatch with it. The opener is
    // captured by value, so it lives as long as the step stored in print.
    const auto printStep = [](PrinterOpener opener) {
        return [opener](const LenticorSession& session, UiService& out) {
            return PrintInBatch(session, out, opener);
        };
    };
    print = printStep(testing::FakePrinterOpener(printer));
    EXPECT_EQ(run(project("AutoPrint=1\r\nFileName=out.tif\r\n")), kBatchWritten);
    EXPECT_TRUE(ui.messages.empty());
    // 235 x 157 pixels at P 300 on 600 dpi.
    EXPECT_EQ(printer->calls,
              (std::vector<std::string>{"begin Parallo print job", "page", "stretch 0,0 470x314 of 235x157",
                                        "end page", "end", "released"}));
    // Without AutoPrint nothing is printed.
    printer->calls.clear();
    // print stays set to the fake printer, so an empty call list shows that AutoPrint alone
    // decides whether printing happens.
    EXPECT_EQ(run(project("FileName=out.tif\r\n")), kBatchWritten);
    EXPECT_TRUE(printer->calls.empty());

    // Larger than the page: question 140 takes its default, Cancel; nothing is printed.
    printer->printable = {400, 6600};
    EXPECT_EQ(run(project("AutoPrint=1\r\nFileName=out.tif\r\n")), kBatchPrintFailed);
    EXPECT_EQ(ui.questions.back(),
              "Image is too large for the page. Please resize or check page orientation.");
    EXPECT_EQ(printer->calls,
              (std::vector<std::string>{"begin Parallo print job", "page", "abort", "released"}));
    // The file written before printing stays even though the print was aborted.
    EXPECT_EQ(readPicture(folder / "job/out.tif").width, 235u);

    // A printer that refuses the document.
    printer->printable = {4800, 6600};
    printer->refuseDocument = true;
    EXPECT_EQ(run(project("AutoPrint=1\r\nFileName=out.tif\r\n")), kBatchPrintFailed);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Batch processing error: the image could not be printed."});
}

TEST_F(BatchTest, FailuresExitNonZeroAndWriteNothing) {
    const struct {
        std::string projectText;
        std::string message;
        int exitCode;
    } cases[] = {
        {project("FileName=out.tif\r\n", 1, 3), "File not found: !", kBatchFailed},
        {project("FileName=../escape.tif\r\n"),
         "Batch processing error: the output file name '../escape.tif' must stay inside the project folder.",
         kBatchFailed},
        {project("FileName=/tmp/absolute.tif\r\n"),
         "Batch processing error: the output file name '/tmp/absolute.tif' must stay inside the project "
         "folder.",
         kBatchFailed},
    };
    // After each case, neither the named output nor a file beside the project folder may exist.
    // This covers the escape attempts with ../ and with an absolute path.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.projectText), c.exitCode);
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(std::filesystem::exists(folder / "job/out.tif"));
        EXPECT_FALSE(std::filesystem::exists(folder / "escape.tif"));
    }
    // A fresh workspace and no print step: a project path that does not exist stops the batch
    // before anything is loaded.
    Workspace workspace;
    ui.messages.clear();
    EXPECT_EQ(RunBatch(workspace, (folder / "nowhere.ini").string(), ui), kBatchProjectMissing);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Project file: '" + (folder / "nowhere.ini").string() +
                                                    "' not found. Cancelling batch mode..."});
}

TEST_F(BatchTest, FlipProjectPrintsAsFlip) {
    // Image type 2 with two views, and Flip=1 set in the project.
    const std::string flipProject = project("Flip=1\r\nFileName=flip.tif\r\n", 2, 2);
    ASSERT_EQ(run(flipProject), kBatchWritten);
    // The same project interlaced from the loaded job, in flip mode.
    LenticorSession session;
    TypeDatabases databases;
    LoadDatabases(databases);
    // Loads the same job.ini that the batch run used, so both pictures come from identical job
    // values.
    LoadProject(folder / "job/job.ini", session, databases, ui, ProjectKind::project, true);
    ASSERT_EQ(session.job.modeFlip, 1);
    ASSERT_EQ(CreateInterlacedImage(session, ui, folder / "job/direct.tif"), CreateResult::written);
    const Picture batch = readPicture(folder / "job/flip.tif");
    // Guards against two empty pixel vectors comparing equal, which happens when either file fails
    // to load or is not 8-bit.
    EXPECT_FALSE(batch.pixels.empty());
    EXPECT_EQ(batch.pixels, readPicture(folder / "job/direct.tif").pixels);
}

// The executable itself on the shipped 3D demo project, with no display. The demo's
// views are rendered by the build; eight grey views of their names stand in here.
class BatchExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path source = testing::sourceDir();
        // The executable is looked for in the current working directory. Without it or the source
        // tree, the tests are skipped rather than failed.
        if (source.empty() || !std::filesystem::exists(executable))
            GTEST_SKIP() << "lenticor or the sources not at hand";
        platform::setProgramDirOverride({});
        std::filesystem::create_directories(folder / "demo");
        std::filesystem::copy(source / "data/demo/3d-print.ini", folder / "demo/3d-print.ini");
        // Eight 240 x 160 views with greys 30, 60, ... 240, one distinct value per view.
        for (int i = 1; i <= 8; ++i)
            testing::writePicture(folder / ("demo/view" + std::to_string(i) + ".png"), 240, 160, 8,
                                  static_cast<BYTE>(30 * i));
    }
    /// Asks the demo project to print.
    void askToPrint() {
        std::string text = readText(folder / "demo/3d-print.ini");
        // The demo project must contain AutoPrint=0; 11 is the length of that text, so only the
        // value changes.
        text.replace(text.find("AutoPrint=0"), 11, "AutoPrint=1");
        writeText(folder / "demo/3d-print.ini", text);
    }
    /// Runs the batch form of the program with no display and the environment changed by `environment`.
    suite_testing::ProgramRun runBatch(std::vector<std::string> environment) const {
        // The three display variables are appended as bare names next to any NAME=value entries,
        // so the program runs with no display.
        environment.insert(environment.end(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
        return suite_testing::RunProgram(
            {executable.string(), "BatchMode," + (folder / "demo/3d-print.ini").string()}, environment);
    }
    const std::filesystem::path executable = std::filesystem::current_path() / "lenticor";
    WorkFolder folder;
};

TEST_F(BatchExecutable, DemoProjectEndToEnd) {
    const suite_testing::ProgramRun written = runBatch({});
    EXPECT_EQ(written.exitCode, 0) << written.output;
    const Picture print = readPicture(folder / "demo/3d-print.tif");
    EXPECT_GT(print.width, 2000u);
    EXPECT_EQ(print.bitsPerPixel, 8u);
    EXPECT_EQ(print.dotsPerMetre, 23622u); // 600 dpi

    // The earlier output is removed first, so its absence after the failing run shows that nothing
    // was written.
    std::filesystem::remove(folder / "demo/3d-print.tif");
    // Without view5.png the project cannot be loaded; the message names the missing path and ends
    // in "!".
    std::filesystem::remove(folder / "demo/view5.png");
    const suite_testing::ProgramRun failed = runBatch({});
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "demo/3d-print.tif"));
    EXPECT_NE(failed.output.find("File not found: " + (folder / "demo/view5.png").string() + "!"),
              std::string::npos);
}

TEST_F(BatchExecutable, AutoPrintWithoutPrinterWritesTheImageAndExits3) {
    askToPrint();
    // A print system with no scheduler behind its socket has no default printer.
    const suite_testing::ProgramRun run =
        runBatch({"CUPS_SERVER=" + (folder / "no-scheduler.sock").string(),
                  "HOME=" + (folder / "home").string(), "LPDEST", "PRINTER"});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("Batch processing error: the default printer could not be found."),
              std::string::npos)
        << run.output;
    // The picture is still written even though printing failed.
    EXPECT_GT(readPicture(folder / "demo/3d-print.tif").width, 2000u);
}

TEST_F(BatchExecutable, AutoPrintSendsThePictureToTheDefaultQueue) {
    askToPrint();
    // A scheduler private to this test; its client environment points the program at its default
    // queue.
    const suite_testing::PrivateCupsScheduler scheduler;
    ASSERT_TRUE(scheduler.running()) << scheduler.failure();
    const suite_testing::ProgramRun run = runBatch(scheduler.clientEnvironment());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The job file is read only after one job has completed, so the PDF is complete.
    ASSERT_TRUE(scheduler.waitForCompletedJobs(1)) << scheduler.log();

    const Picture print = readPicture(folder / "demo/3d-print.tif");
    ASSERT_GT(print.width, 2000u);
    const suite_testing::PdfPage page = suite_testing::ReadPdfPage(scheduler.jobFile());
    ASSERT_TRUE(page.failure.empty()) << page.failure;
    EXPECT_EQ(suite_testing::PdfInfoField(scheduler.jobFile(), "Title"), "Parallo print job");
    // The queue's page, with the picture at the top left of its printable area (0.25 and
    // 0.5 inch in), at its physical size: P = 600 on Qt's 1200 dpi doubles each side.
    EXPECT_DOUBLE_EQ(page.width, 612);
    EXPECT_DOUBLE_EQ(page.height, 792);
    ASSERT_FALSE(page.images.empty());
    int rows = 0;
    for (const suite_testing::PlacedImage& band : page.images) {
        EXPECT_EQ(band.pixelWidth, static_cast<int>(print.width));
        // 18 points is 0.25 inch and 36 points is 0.5 inch, the printable area's offsets from the
        // page edge on a 612 x 792 point page (8.5 x 11 inch).
        EXPECT_NEAR(band.left, 18, 0.01);
        // Each picture pixel covers 2 device pixels at 1200 dpi. In points, a 2400-pixel row is
        // 2400 x 2 x 72 / 1200 = 288.
        EXPECT_NEAR(band.width, print.width * 2 * 72.0 / 1200, 0.01);
        // The picture may arrive as several horizontal bands; together their rows must equal the
        // picture's height.
        rows += band.pixelHeight;
    }
    EXPECT_EQ(rows, static_cast<int>(print.height));
    EXPECT_NEAR(page.images.front().top, 36, 0.01);
    const suite_testing::PlacedImage& last = page.images.back();
    // The last band must end exactly where the whole picture, placed from 36 points down, ends.
    EXPECT_NEAR(last.top + last.height, 36 + print.height * 2 * 72.0 / 1200, 0.01);
    for (const std::string& encoding : suite_testing::PdfImageEncodings(scheduler.jobFile()))
        EXPECT_EQ(encoding, "image"); // lossless, never JPEG
}

} // namespace
} // namespace lenticor
