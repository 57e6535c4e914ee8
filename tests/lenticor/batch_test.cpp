// SPDX-License-Identifier: MIT
// Unattended batch mode, through the engine and through the lenticor executable.
#include "core/pipeline.h"
#include "workspace/batch.h"
#include "workspace/project_file.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lenticor {
namespace {

struct Picture {
    unsigned width = 0, height = 0, bitsPerPixel = 0, dotsPerMetre = 0;
    std::vector<BYTE> pixels; // rows bottom-up, 8-bit pictures only
};

Picture readPicture(const std::filesystem::path& path) {
    Picture picture;
    platform::FreeImageBitmap bitmap(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
    if (!bitmap) return picture;
    picture.width = FreeImage_GetWidth(bitmap.get());
    picture.height = FreeImage_GetHeight(bitmap.get());
    picture.bitsPerPixel = FreeImage_GetBPP(bitmap.get());
    picture.dotsPerMetre = FreeImage_GetDotsPerMeterX(bitmap.get());
    if (picture.bitsPerPixel == 8)
        for (unsigned y = 0; y < picture.height; ++y) {
            const BYTE* row = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
            picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
        }
    return picture;
}

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeTestDatabases(folder);
        const BYTE greys[] = {0, 255, 90, 160};
        for (int i = 0; i < 4; ++i)
            testing::writePicture(folder / ("job/v" + std::to_string(i + 1) + ".png"), 30, 20, 8, greys[i]);
    }
    std::string project(const std::string& extraKeys, int imageType = 1, int views = 4) const {
        std::string text = "[Project file]\r\nLenticular Type=1\r\nImage Type=" + std::to_string(imageType) +
                           "\r\nAlignment marks=0\r\nWidth=2\r\nPrint resolution=300\r\n" + extraKeys +
                           "[Views names]\r\n";
        for (int i = 1; i <= views; ++i)
            text += std::to_string(i) + "=\"" + (folder / ("job/v" + std::to_string(i) + ".png")).string() +
                    "\"\r\n";
        return text;
    }
    int run(const std::string& projectText) {
        writeText(folder / "job/job.ini", projectText);
        Workspace workspace;
        StartWorkspace(workspace, ui,
                       ParseCommandLine(SplitCommandLine("BatchMode," + (folder / "job/job.ini").string())),
                       folder.programDir() / "Lenticor.ini");
        ui.messages.clear();
        return RunBatch(workspace, (folder / "job/job.ini").string(), ui);
    }
    WorkFolder folder;
    ScriptedUi ui;
};

TEST_F(BatchTest, WritesTheFileNamedInTheProjectNextToIt) {
    EXPECT_EQ(run(project("FileName=out.tif\r\n")), kBatchWritten);
    EXPECT_TRUE(ui.messages.empty());
    const Picture picture = readPicture(folder / "job/out.tif");
    // 2 cm at R = 480 is 376 pixels (whole periods of 8), scaled by 300 / 480.
    EXPECT_EQ(picture.width, 235u);
    EXPECT_EQ(picture.height, 157u);
    EXPECT_EQ(picture.bitsPerPixel, 8u);
    EXPECT_EQ(picture.dotsPerMetre, 11811u);
    EXPECT_FALSE(std::filesystem::exists(folder / "job/output.tif"));
}

TEST_F(BatchTest, DefaultOutputNameAndAutoPrintWithoutPrinter) {
    EXPECT_EQ(run(project("AutoPrint=1\r\n")), kBatchWritten);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Batch processing error: the default printer could not be found."});
    EXPECT_EQ(readPicture(folder / "job/output.tif").width, 235u);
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
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.projectText), c.exitCode);
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(std::filesystem::exists(folder / "job/out.tif"));
        EXPECT_FALSE(std::filesystem::exists(folder / "escape.tif"));
    }
    Workspace workspace;
    ui.messages.clear();
    EXPECT_EQ(RunBatch(workspace, (folder / "nowhere.ini").string(), ui), kBatchProjectMissing);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Project file: '" + (folder / "nowhere.ini").string() +
                                                    "' not found. Cancelling batch mode..."});
}

TEST_F(BatchTest, FlipProjectPrintsAsFlip) {
    const std::string flipProject = project("Flip=1\r\nFileName=flip.tif\r\n", 2, 2);
    ASSERT_EQ(run(flipProject), kBatchWritten);
    // The same project interlaced from the loaded job, in flip mode.
    LenticorSession session;
    TypeDatabases databases;
    LoadDatabases(databases);
    LoadProject(folder / "job/job.ini", session, databases, ui, ProjectKind::project, true);
    ASSERT_EQ(session.job.modeFlip, 1);
    ASSERT_EQ(CreateInterlacedImage(session, ui, folder / "job/direct.tif"), CreateResult::written);
    const Picture batch = readPicture(folder / "job/flip.tif");
    EXPECT_FALSE(batch.pixels.empty());
    EXPECT_EQ(batch.pixels, readPicture(folder / "job/direct.tif").pixels);
}

// The executable itself on the shipped 3D demo project, with no display. The demo's
// views are rendered by the build; eight grey views of their names stand in here.
TEST(BatchExecutable, DemoProjectEndToEnd) {
    const std::filesystem::path source = testing::sourceDir();
    const auto executable = std::filesystem::current_path() / "lenticor";
    if (source.empty() || !std::filesystem::exists(executable))
        GTEST_SKIP() << "lenticor or the sources not at hand";
    WorkFolder folder;
    platform::setProgramDirOverride({});
    std::filesystem::create_directories(folder / "demo");
    std::filesystem::copy(source / "data/demo/3d-print.ini", folder / "demo/3d-print.ini");
    for (int i = 1; i <= 8; ++i)
        testing::writePicture(folder / ("demo/view" + std::to_string(i) + ".png"), 240, 160, 8,
                              static_cast<BYTE>(30 * i));
    ::unsetenv("DISPLAY");
    const std::string command = "'" + executable.string() + "' 'BatchMode," +
                                (folder / "demo/3d-print.ini").string() + "' 2>'" +
                                (folder / "stderr.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const Picture print = readPicture(folder / "demo/3d-print.tif");
    EXPECT_GT(print.width, 2000u);
    EXPECT_EQ(print.bitsPerPixel, 8u);
    EXPECT_EQ(print.dotsPerMetre, 23622u); // 600 dpi

    std::filesystem::remove(folder / "demo/3d-print.tif");
    std::filesystem::remove(folder / "demo/view5.png");
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "demo/3d-print.tif"));
    EXPECT_NE(
        readText(folder / "stderr.txt").find("File not found: " + (folder / "demo/view5.png").string() + "!"),
        std::string::npos);
}

} // namespace
} // namespace lenticor
