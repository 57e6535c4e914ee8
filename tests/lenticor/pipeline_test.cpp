// SPDX-License-Identifier: MIT
// "Create interlaced image" end to end: the checks and their messages, the output
// path, skipped views, and flip prints written as TIFF (vertical and horizontal
// strips, intensity and parallax correction, grey and colour, copies).
#include "core/pipeline.h"

#include "core/strings.h"
#include "platform/parallel_for.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace lenticor;
using lenticor::testing::ScriptedUi;
namespace fs = std::filesystem;

namespace {

using PixelRule = std::function<std::uint8_t(int x, int y, int channel)>;

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installFreeImageMessageHandler();
        folder =
            fs::temp_directory_path() / ("lenticor-pipeline-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        SetLanguage(0);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path writeView(const std::string& name, int width, int height, int bitsPerPixel,
                       const PixelRule& rule) {
        platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
        const PixelView view = ViewOf(bitmap.get());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < view.channels; ++c)
                    view.pixel(x, y)[c] = rule(x, y, c);
        const fs::path path = folder / name;
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bitmap.get(), path.c_str(), 0));
        return path;
    }
    fs::path flatView(const std::string& name, std::uint8_t grey, int width = 40, int height = 20) {
        return writeView(name, width, height, 8, [grey](int, int, int) { return grey; });
    }

    // A flip job whose canvas maps one to one onto the final image: lpi 63.5 and n = 4
    // (R = 254), P = 254, s = 1, by-neighbour resampling, no marks and no corrections.
    void flipJob(int views, int pixelsPerPeriod = 4, bool horizontal = false) {
        InterlaceJob& job = session.job;
        JobOptions& options = session.options;
        lentSheet sheet;
        sheet.lpi = 254.0 / pixelsPerPeriod;
        sheet.radius = 0.3;
        sheet.thickness = 0.5;
        sheet.refractiveIndex = 1.5;
        SelectSheet(job, options, sheet);
        imgType type;
        type.views = views;
        type.pixelsPerPeriod = pixelsPerPeriod;
        type.viewsDistance = 65;
        type.viewingDistance = 500;
        SelectImageType(job, options, type);
        options.horizontalOrientation = horizontal ? 1 : 0;
        SetMode(job, options, true);
        options.intensityCorrection = 0;
        options.flipParallaxCorrection = 0;
        options.mirrorStrips = 0;
        job.alignmentMarks = 0;
        job.interpolation = Interpolation::byNeighbor;
        job.printResolution = 254;
    }
    void addViews(const std::vector<fs::path>& paths, bool keepFileDepth = false) {
        for (const fs::path& path : paths)
            ASSERT_EQ(AddView(session.viewList, path, ui, keepFileDepth), AddViewResult::added);
        // s = 1: the edge across the views is as many hundredths of a cm as the views have pixels.
        session.job.widthCm = session.viewList.minViewWidth / 100.0;
        session.job.heightCm = session.viewList.minViewHeight / 100.0;
    }
    // Each step of a test writes a print of its own: the one of the step before is
    // removed, so no replace question comes up.
    CreateResult create() {
        fs::remove(folder / "print.TIF");
        ui.savePaths.push_back(folder / "print.tif");
        return CreateInterlacedImage(session, ui);
    }
    // The save dialog's name gets the extension of the output type, "TIF".
    platform::FreeImageBitmap written(const fs::path& name = "print.TIF") {
        return platform::FreeImageBitmap(FreeImage_Load(FIF_TIFF, (folder / name).c_str(), 0));
    }

    fs::path folder;
    LenticorSession session;
    ScriptedUi ui;
};

std::uint8_t at(FIBITMAP* bitmap, int x, int y, int channel = 0) {
    return ViewOf(bitmap).pixel(x, y)[channel];
}

TEST_F(PipelineTest, FlipPrintsVerticalAndHorizontalStrips) {
    for (const bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        LenticorSession fresh;
        session = std::move(fresh);
        flipJob(2, 4, horizontal);
        const int width = horizontal ? 20 : 40, height = horizontal ? 40 : 20;
        addViews({flatView("a.tif", 200, width, height), flatView("b.tif", 50, width, height)});
        ASSERT_EQ(create(), CreateResult::written);
        EXPECT_TRUE(session.finalImage);
        const auto print = written();
        ASSERT_TRUE(print);
        ASSERT_EQ(FreeImage_GetWidth(print.get()), unsigned(width));
        ASSERT_EQ(FreeImage_GetHeight(print.get()), unsigned(height));
        EXPECT_EQ(FreeImage_GetBPP(print.get()), 8u);
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(print.get()), 10000u); // 254 dpi
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The first view sits at the end of each period with the larger coordinate.
                const int position = (horizontal ? y : x) % 4;
                ASSERT_EQ(at(print.get(), x, y), position >= 2 ? 200 : 50) << x << "," << y;
            }
    }
    EXPECT_EQ(ui.statuses.back(), Str(124));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PipelineTest, IntensityCorrectionNarrowsTheDarkStrip) {
    flipJob(2);
    session.options.intensityCorrection = 1;
    session.options.intensityLevel = 3; // f = 3
    session.options.blankBlue = 180;
    addViews({flatView("a.tif", 255), flatView("b.tif", 0)});
    ASSERT_EQ(create(), CreateResult::written);
    const auto print = written();
    ASSERT_TRUE(print);
    // Black with N = 2 and f = 3 weighs 2 / 5: round(2 x 0.4) = 1 of its 2 positions keeps the view.
    const int expected[4] = {0, 180, 255, 255};
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(at(print.get(), x, 7), expected[x % 4]) << x;
}

TEST_F(PipelineTest, IntensityCorrectionWithOnePixelPerViewRunsThePlainFlip) {
    flipJob(4);
    session.options.intensityCorrection = 1;
    addViews({flatView("a.tif", 0), flatView("b.tif", 0), flatView("c.tif", 0), flatView("d.tif", 0)});
    ASSERT_EQ(create(), CreateResult::written);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], Str(151));
    EXPECT_EQ(at(written().get(), 5, 5), 0); // no blank colour anywhere
}

TEST_F(PipelineTest, ParallaxCorrectionReordersTheEdgePeriodsOnly) {
    auto run = [&](bool parallax, const std::string& name) {
        LenticorSession fresh;
        session = std::move(fresh);
        flipJob(2, 8);
        session.options.flipParallaxCorrection = parallax ? 1 : 0;
        session.job.viewingDistance = 10; // a viewer close to the print: strong correction at the edges
        addViews(
            {writeView("ramp.tif", 80, 4, 8, [](int x, int, int) { return std::uint8_t(3 * x); }),
             writeView("ramp2.tif", 80, 4, 8, [](int x, int, int) { return std::uint8_t(255 - 3 * x); })});
        ui.savePaths.push_back(folder / (name + ".tif"));
        EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::written);
        return written(name + ".TIF");
    };
    const auto plain = run(false, "plain");
    const auto corrected = run(true, "corrected");
    ASSERT_TRUE(plain && corrected);
    EXPECT_GT(ui.pumps, 0);
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "Parallax correction"), ui.statuses.end());
    int edgeChanges = 0;
    for (int x = 0; x < 80; ++x) {
        const bool same = at(plain.get(), x, 1) == at(corrected.get(), x, 1);
        if (x < 8 || x >= 72) edgeChanges += same ? 0 : 1;
    }
    EXPECT_GT(edgeChanges, 0);
    // Every corrected edge pixel comes from the same period of the plain print.
    for (int x = 72; x < 80; ++x) {
        bool found = false;
        for (int from = 72; from < 80; ++from)
            found = found || at(plain.get(), from, 1) == at(corrected.get(), x, 1);
        EXPECT_TRUE(found) << x;
    }
}

TEST_F(PipelineTest, ColourViewsGiveAColourPrint) {
    flipJob(2);
    addViews(
        {writeView("red.tif", 40, 20, 24, [](int, int, int c) { return std::uint8_t(c == 2 ? 240 : 0); }),
         writeView("blue.tif", 40, 20, 24, [](int, int, int c) { return std::uint8_t(c == 0 ? 230 : 10); })},
        true);
    ASSERT_EQ(session.viewList.colorDepth, 24);
    ASSERT_EQ(create(), CreateResult::written);
    const auto print = written();
    ASSERT_TRUE(print);
    ASSERT_EQ(FreeImage_GetBPP(print.get()), 24u);
    for (int x = 0; x < 8; ++x) {
        const bool red = x % 4 >= 2;
        EXPECT_EQ(at(print.get(), x, 3, 0), red ? 0 : 230);
        EXPECT_EQ(at(print.get(), x, 3, 1), red ? 0 : 10);
        EXPECT_EQ(at(print.get(), x, 3, 2), red ? 240 : 10);
    }
}

TEST_F(PipelineTest, CmykViewsGiveACmykPrint) {
    flipJob(2);
    auto cmykView = [&](const std::string& name, std::uint8_t cyan, std::uint8_t black) {
        platform::FreeImageBitmap bitmap(FreeImage_Allocate(40, 20, 32));
        const PixelView view = ViewOf(bitmap.get());
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                std::uint8_t* pixel = view.pixel(x, y);
                pixel[0] = cyan;
                pixel[1] = pixel[2] = 0;
                pixel[3] = black;
            }
        const fs::path path = folder / name;
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bitmap.get(), path.c_str(), TIFF_CMYK));
        return path;
    };
    addViews({cmykView("c.tif", 200, 0), cmykView("k.tif", 0, 180)}, true);
    ASSERT_EQ(session.viewList.colorDepth, 32);
    ASSERT_TRUE(session.viewList.isCmyk());
    session.job.outputTypeIndex = 1; // "PNG" in the hidden list: a 32-bit job is written as "tif"
    ASSERT_EQ(create(), CreateResult::written);
    EXPECT_EQ(session.job.paperValue, 0);
    platform::FreeImageBitmap print(FreeImage_Load(FIF_TIFF, (folder / "print.tif").c_str(), TIFF_CMYK));
    ASSERT_TRUE(print);
    EXPECT_EQ(FreeImage_GetColorType(print.get()), FIC_CMYK);
    for (int x = 0; x < 8; ++x) {
        const bool cyan = x % 4 >= 2;
        EXPECT_EQ(at(print.get(), x, 3, 0), cyan ? 200 : 0);
        EXPECT_EQ(at(print.get(), x, 3, 3), cyan ? 0 : 180);
    }
}

TEST_F(PipelineTest, CopiesAndMarksWidenThePrint) {
    flipJob(2);
    session.options.copiesAcross = 2;
    session.options.copiesDown = 2;
    addViews({flatView("a.tif", 200), flatView("b.tif", 50)});
    ASSERT_EQ(create(), CreateResult::written);
    auto print = written();
    ASSERT_EQ(FreeImage_GetWidth(print.get()), 80u);
    ASSERT_EQ(FreeImage_GetHeight(print.get()), 40u);
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(at(print.get(), x, 30), x % 4 >= 2 ? 200 : 50) << x;

    session.job.alignmentMarks = 1;
    session.options.topMarkSize = session.options.bottomMarkSize = 0.04; // 4 rows each
    session.options.leftMarkSize = session.options.rightMarkSize = 0.08; // 8 columns: two periods
    ASSERT_EQ(create(), CreateResult::written);
    print = written();
    EXPECT_EQ(FreeImage_GetWidth(print.get()), 96u);
    EXPECT_EQ(FreeImage_GetHeight(print.get()), 48u);
    EXPECT_EQ(at(print.get(), 8 + 3, 4 + 5), 200); // the picture starts inside the margins
}

TEST_F(PipelineTest, ViewCountChecks) {
    flipJob(3);
    EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::refused);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "No images!");

    addViews({flatView("a.tif", 1), flatView("b.tif", 2)});
    ui.messages.clear();
    EXPECT_EQ(create(), CreateResult::refused);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Couldn't create interlaced picture: provided images' number differs from number of "
              "viewpoints (2 instead of 3)");
    EXPECT_TRUE(ui.saveDialogs.empty());

    // One view too many: Cancel stops, OK interlaces the first N (the fourth is never read).
    addViews({flatView("c.tif", 3), flatView("d.tif", 4)});
    { std::ofstream("" + (folder / "d.tif").string()) << "not a picture"; }
    ui.messages.clear();
    ui.answers = {false};
    EXPECT_EQ(create(), CreateResult::cancelled);
    EXPECT_EQ(ui.questions.back(), "Number of images is more than the number of viewpoints");
    EXPECT_FALSE(fs::exists(folder / "print.TIF"));
    ui.savePaths.clear();
    ui.answers = {true};
    EXPECT_EQ(create(), CreateResult::written);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PipelineTest, UnreadableViewIsSkippedWithItsZeroBasedIndex) {
    flipJob(2);
    addViews({flatView("a.tif", 200), flatView("b.tif", 50)});
    { std::ofstream(folder / "b.tif", std::ios::trunc) << "broken"; }
    ASSERT_EQ(create(), CreateResult::written);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Skipping viewpoint #1");
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "View #2"), ui.statuses.end());
    const auto print = written();
    EXPECT_EQ(at(print.get(), 2, 2), 200);
    EXPECT_EQ(at(print.get(), 0, 2), 0); // the skipped view's strips stay as the new canvas was
    // The message says why, in the library's words ...
    ASSERT_EQ(ui.messagesWithDetails.size(), 1u);
    EXPECT_EQ(ui.messagesWithDetails[0].first, "Skipping viewpoint #1");
    EXPECT_NE(ui.messagesWithDetails[0].second.find("Cannot read TIFF header"), std::string::npos)
        << ui.messagesWithDetails[0].second;
    // ... and a batch run prints that reason after the message.
    HeadlessUiService headless;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CreateInterlacedImage(session, headless, folder / "batch.tif"), CreateResult::written);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Skipping viewpoint #1\n" + ui.messagesWithDetails[0].second + "\n");
}

TEST_F(PipelineTest, ViewShrunkSinceItWasListedIsSkipped) {
    flipJob(2);
    addViews({flatView("a.tif", 200), flatView("b.tif", 50)});
    flatView("b.tif", 50, 10, 5);
    ASSERT_EQ(create(), CreateResult::written);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1], "Skipping viewpoint #1");
}

// With two workers the views are decoded two at a time; the print, the messages and
// the status lines must be those of the one-by-one run, skipped views included.
TEST_F(PipelineTest, ViewsDecodedSideBySideGiveTheSamePrintAndMessages) {
    struct Outcome {
        std::string printBytes;
        std::vector<std::string> messages;
        std::vector<std::string> statuses;
    };
    auto run = [&](int threads) {
        const platform::ParallelThreadLimit limit(threads);
        LenticorSession fresh;
        session = std::move(fresh);
        ui = ScriptedUi();
        flipJob(5, 5);
        addViews({flatView("a.tif", 10), flatView("b.tif", 60), flatView("c.tif", 110),
                  flatView("d.tif", 160), flatView("e.tif", 210)});
        { std::ofstream(folder / "c.tif", std::ios::trunc) << "broken"; }
        flatView("d.tif", 160, 10, 5);
        EXPECT_EQ(create(), CreateResult::written);
        if (threads == 1) {
            // Skipped views leave their strips as the new canvas was.
            const auto print = written();
            EXPECT_TRUE(print);
            const int expectedRow[5] = {210, 0, 0, 60, 10};
            for (int x = 0; print && x < 40; ++x)
                EXPECT_EQ(at(print.get(), x, 2), expectedRow[x % 5]) << x;
        }
        std::ifstream file(folder / "print.TIF", std::ios::binary);
        Outcome outcome{std::string(std::istreambuf_iterator<char>(file), {}), ui.messages, ui.statuses};
        fs::remove(folder / "print.TIF");
        return outcome;
    };
    const Outcome oneByOne = run(1);
    const std::vector<std::string> expected = {
        "Skipping viewpoint #2", StrFormat(904, (folder / "d.tif").c_str()), "Skipping viewpoint #3"};
    EXPECT_EQ(oneByOne.messages, expected);
    for (const int threads : {2, 4}) {
        SCOPED_TRACE(threads);
        const Outcome sideBySide = run(threads);
        EXPECT_EQ(sideBySide.messages, oneByOne.messages);
        EXPECT_EQ(sideBySide.statuses, oneByOne.statuses);
        ASSERT_FALSE(sideBySide.printBytes.empty());
        EXPECT_TRUE(sideBySide.printBytes == oneByOne.printBytes);
    }
}

TEST_F(PipelineTest, BadJobValuesAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        std::function<void(LenticorSession&)> spoil;
        int message;
    };
    const Case cases[] = {
        {[](LenticorSession& s) { s.job.widthCm = 0; }, 902},
        {[](LenticorSession& s) { s.job.heightCm = -1; }, 902},
        {[](LenticorSession& s) { s.job.printResolution = 0; }, 902},
        {[](LenticorSession& s) { s.job.interlacingResolution = 0; }, 903},
        {[](LenticorSession& s) { s.job.views = -1; }, 903},
        {[](LenticorSession& s) { s.job.printResolution = 1e6; }, 155}, // beyond 4296 megapixels
    };
    flipJob(2);
    addViews({flatView("a.tif", 200), flatView("b.tif", 50)});
    const InterlaceJob good = session.job;
    for (const Case& c : cases) {
        session.job = good;
        c.spoil(session);
        ui.messages.clear();
        EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::refused);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], Str(c.message));
    }
    EXPECT_TRUE(ui.saveDialogs.empty());
    EXPECT_FALSE(fs::exists(folder / "print.TIF"));
}

TEST_F(PipelineTest, OutputPathAndItsFolder) {
    flipJob(2);
    addViews({flatView("a.tif", 200), flatView("b.tif", 50)});
    // Save dialog cancelled: nothing happens.
    EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::cancelled);
    ASSERT_EQ(ui.saveDialogs.size(), 1u);
    EXPECT_EQ(ui.saveDialogs[0].title, "Save image file");
    EXPECT_EQ(ui.saveDialogs[0].filter, "Image files (.tif)|*.tif|");
    EXPECT_TRUE(ui.messages.empty());

    // The chosen name loses its extension for the one of the output type.
    ui.savePaths.push_back(folder / "chosen.png");
    EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::written);
    EXPECT_TRUE(fs::exists(folder / "chosen.TIF"));
    EXPECT_FALSE(ui.saveDialogs.back().overwritePrompt); // the dialog never sees the final name
    EXPECT_TRUE(ui.questions.empty());

    // That final name exists now: whatever name is chosen for it, the person is asked
    // about the file that would be replaced. No keeps it as it was; Yes replaces it.
    const std::string question = StrFormat(960, (folder / "chosen.TIF").string().c_str());
    { std::ofstream(folder / "chosen.TIF", std::ios::trunc) << "kept"; }
    ui.savePaths.push_back(folder / "chosen.jpg");
    ui.answers = {false};
    EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::cancelled);
    EXPECT_EQ(ui.questions, std::vector<std::string>{question});
    {
        std::ifstream kept(folder / "chosen.TIF");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    }
    ui.savePaths.push_back(folder / "chosen");
    EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::cancelled); // No is the default
    ui.savePaths.push_back(folder / "chosen.tif");
    ui.answers = {true};
    EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::written);
    EXPECT_TRUE(written("chosen.TIF"));
    EXPECT_EQ(ui.questions.size(), 3u);
    EXPECT_TRUE(ui.messages.empty());

    // A folder that does not exist is reported before the run; no file appears.
    ui.savePaths.push_back(folder / "missing" / "x.tif");
    EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::refused);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], StrFormat(901, (folder / "missing" / "x.TIF").string().c_str()));

    // Batch: the given path is used as it is, with no dialog, through the headless service.
    HeadlessUiService headless;
    const fs::path batchPath = folder / "batch-out.tif";
    EXPECT_EQ(CreateInterlacedImage(session, headless, batchPath), CreateResult::written);
    EXPECT_TRUE(written("batch-out.tif"));
    EXPECT_EQ(headless.messageCount(), 0);
}

TEST_F(PipelineTest, MoreViewsThanPixelsPerPeriodIsRefused) {
    flipJob(5, 4); // c = 4 / 5 = 0: no view would get a strip
    addViews({flatView("a.tif", 1), flatView("b.tif", 2), flatView("c.tif", 3), flatView("d.tif", 4),
              flatView("e.tif", 5)});
    EXPECT_EQ(create(), CreateResult::refused);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "The number of views must not exceed the pixels per period.");
    EXPECT_FALSE(fs::exists(folder / "print.TIF"));
}

TEST_F(PipelineTest, RotatedPrintSwapsItsSides) {
    flipJob(2);
    session.job.rotateCanvas = 1;
    session.job.rotationAngle = 90;
    addViews({flatView("a.tif", 200), flatView("b.tif", 50)});
    ASSERT_EQ(create(), CreateResult::written);
    const auto print = written();
    ASSERT_TRUE(print);
    EXPECT_EQ(FreeImage_GetWidth(print.get()), 20u);
    EXPECT_EQ(FreeImage_GetHeight(print.get()), 40u);
    // The strips now run along the rows.
    EXPECT_EQ(at(print.get(), 5, 10), at(print.get(), 12, 10));
    EXPECT_NE(at(print.get(), 5, 10), at(print.get(), 5, 12));
}

TEST_F(PipelineTest, CanvasThatCannotBeAllocatedShowsMessage116) {
    flipJob(2);
    addViews({flatView("a.tif", 200), flatView("b.tif", 50)});
    // Billions of columns at R, but a tiny final image: the limit check passes.
    session.job.widthCm = 1e5;
    session.job.interlacingResolution = 1e5;
    session.job.printResolution = 50;
    ASSERT_EQ(create(), CreateResult::failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], Str(116));
    EXPECT_FALSE(session.finalImage);
    EXPECT_FALSE(fs::exists(folder / "print.TIF"));
}

TEST_F(PipelineTest, RussianMessagesFollowTheLanguage) {
    flipJob(2);
    SetLanguage(1);
    EXPECT_EQ(CreateInterlacedImage(session, ui), CreateResult::refused);
    SetLanguage(0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Нет изображений!");
}

TEST_F(PipelineTest, ThreeDimensionalJobRunsInTheSameFrame) {
    flipJob(2);
    SetMode(session.job, session.options, false);
    addViews({flatView("a.tif", 200), flatView("b.tif", 50)});
    ASSERT_EQ(create(), CreateResult::written);
    const auto print = written();
    ASSERT_TRUE(print);
    EXPECT_EQ(FreeImage_GetWidth(print.get()), 40u);
    EXPECT_EQ(FreeImage_GetHeight(print.get()), 20u);
}

} // namespace
