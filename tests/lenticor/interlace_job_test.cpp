// SPDX-License-Identifier: MIT
// The view list and its facts, sheet and type selection, the linked size edits.
#include "core/interlace_job.h"

#include "core/canvas.h"
#include "core/strings.h"
#include "hostile_pictures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace lenticor;
using lenticor::testing::ScriptedUi;
namespace fs = std::filesystem;

namespace {

class ViewListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installFreeImageMessageHandler();
        folder =
            fs::temp_directory_path() / ("lenticor-job-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path view(const std::string& name, int width, int height, int bitsPerPixel, unsigned dotsPerMetre = 0,
                  FREE_IMAGE_FORMAT format = FIF_TIFF) {
        platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
        if (dotsPerMetre) {
            FreeImage_SetDotsPerMeterX(bitmap.get(), dotsPerMetre);
            FreeImage_SetDotsPerMeterY(bitmap.get(), dotsPerMetre);
        }
        const fs::path path = folder / name;
        EXPECT_TRUE(FreeImage_Save(format, bitmap.get(), path.c_str(), 0));
        return path;
    }

    fs::path folder;
    ViewList list;
    JobOptions options;
    ScriptedUi ui;
};

TEST_F(ViewListTest, AddingViewsKeepsTheFactsOfTheList) {
    EXPECT_EQ(list.minViewWidth, 1000000000);
    EXPECT_EQ(list.colorDepth, 0);
    ASSERT_EQ(AddView(list, view("a.tif", 300, 200, 8, 11811), ui), AddViewResult::added); // 300 dpi
    ASSERT_EQ(AddView(list, view("b.png", 250, 220, 24, 0, FIF_PNG), ui), AddViewResult::added);
    EXPECT_EQ(list.views.size(), 2u);
    EXPECT_EQ(list.views[1].fileName, "b.png");
    EXPECT_EQ(list.views[1].width, 250);
    EXPECT_EQ(list.views[1].selected, 0);
    EXPECT_EQ(list.minViewWidth, 250);
    EXPECT_EQ(list.minViewHeight, 200);
    EXPECT_EQ(list.colorDepth, 8); // views of the queue are interlaced in grey
    EXPECT_EQ(list.viewDpi, 72);   // the PNG has no resolution
    EXPECT_DOUBLE_EQ(list.physicalWidthCm(), 250 * 100.0 / 2835);
    // The thumbnail is grey and fits the preview box.
    ASSERT_TRUE(list.views[0].thumbnail);
    EXPECT_EQ(FreeImage_GetBPP(list.views[0].thumbnail.get()), 8u);
    EXPECT_EQ(FreeImage_GetWidth(list.views[0].thumbnail.get()), 256u);
    EXPECT_EQ(FreeImage_GetHeight(list.views[0].thumbnail.get()), 171u); // 200 x 256 / 300
    ASSERT_TRUE(list.iccCarrier);
    EXPECT_EQ(FreeImage_GetWidth(list.iccCarrier.get()), 1u);

    ASSERT_EQ(AddView(list, view("c.tif", 400, 100, 8, 11811), ui), AddViewResult::added);
    EXPECT_EQ(list.viewDpi, 300);
    EXPECT_EQ(list.minViewHeight, 100);

    ClearViews(list, options);
    EXPECT_TRUE(list.views.empty());
    EXPECT_EQ(list.minViewWidth, kNoViewSize);
    EXPECT_EQ(list.minViewHeight, kNoViewSize);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ViewListTest, MissingAndBrokenFilesAreReported) {
    const fs::path missing = folder / "nothing.tif";
    EXPECT_EQ(AddView(list, missing, ui), AddViewResult::notFound);
    { std::ofstream(folder / "broken.tif") << "not a picture"; }
    EXPECT_EQ(AddView(list, folder / "broken.tif", ui), AddViewResult::notDecoded);
    // A truncated file: the first bytes of a real TIFF only.
    const fs::path whole = view("whole.tif", 64, 64, 8);
    fs::resize_file(whole, 60);
    EXPECT_EQ(AddView(list, whole, ui), AddViewResult::notDecoded);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0], "File not found: " + missing.string() + "!");
    EXPECT_EQ(ui.messages[1], "Couldn't load bitmap!");
    EXPECT_TRUE(list.views.empty());
    EXPECT_EQ(list.minViewWidth, kNoViewSize);

    // A file that cannot be decoded is reported with the reason as the message's details:
    // the library's words, or that the format is not known at all.
    { std::ofstream(folder / "notes.xyz") << "not a picture"; }
    EXPECT_EQ(AddView(list, folder / "notes.xyz", ui), AddViewResult::notDecoded);
    const std::vector<std::pair<std::string, std::string>>& detailed = ui.messagesWithDetails;
    ASSERT_EQ(detailed.size(), 3u);
    for (const auto& [text, details] : detailed)
        EXPECT_EQ(text, Str(106));
    EXPECT_NE(detailed[0].second.find("Not a TIFF"), std::string::npos) << detailed[0].second;
    EXPECT_NE(detailed[1].second.find("TIFF directory"), std::string::npos) << detailed[1].second;
    EXPECT_EQ(detailed[2].second, kUnknownPictureFormat);
}

// Tiny files declaring 65535 x 65535 pixels (12 GB decoded) were listed as views after
// being decoded whole; their header is read first now and they are refused, saying why.
TEST_F(ViewListTest, PicturesDeclaringHugeSizesAreRefusedUndecoded) {
    struct Case {
        const char* name;
        hostile::Bytes bytes;
    };
    const Case cases[] = {{"bomb.pcx", hostile::pcx(65535, 65535, 5 * 1024)},
                          {"bomb.tga", hostile::targa(65535, 65535, true, 112 * 1024)},
                          {"bomb.gif", hostile::gif(65535, 65535, 13 * 1024)}};
    for (const Case& c : cases) {
        ScriptedUi ui;
        ViewList list;
        hostile::write(folder / c.name, c.bytes);
        EXPECT_EQ(AddView(list, folder / c.name, ui), AddViewResult::notDecoded) << c.name;
        EXPECT_TRUE(list.views.empty());
        ASSERT_EQ(ui.messagesWithDetails.size(), 1u);
        EXPECT_NE(ui.messagesWithDetails[0].second.find("declares 65535 x 65535 pixels"), std::string::npos)
            << ui.messagesWithDetails[0].second;
    }
}

TEST_F(ViewListTest, ProjectViewsKeepTheirDepthAndMustMatch) {
    ASSERT_EQ(AddView(list, view("rgb.tif", 20, 20, 24), ui, true), AddViewResult::added);
    EXPECT_EQ(list.colorDepth, 24);
    EXPECT_EQ(AddView(list, view("grey.tif", 20, 20, 8), ui, true), AddViewResult::depthMismatch);
    ClearViews(list, options);
    EXPECT_EQ(AddView(list, view("grey.tif", 20, 20, 8), ui, true), AddViewResult::added);
    ClearViews(list, options);
    EXPECT_EQ(AddView(list, view("bits.bmp", 20, 20, 4, 0, FIF_BMP), ui, true),
              AddViewResult::unsupportedDepth);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], Str(107));
    EXPECT_EQ(ui.messages[1], Str(108));
}

TEST(JobSelection, SheetAndTypeGiveResolutionMarginAndLensValues) {
    InterlaceJob job;
    JobOptions options;
    EXPECT_EQ(job.views, -1);
    EXPECT_EQ(job.mode3D, 1);
    EXPECT_EQ(options.intensityLevel, 2);
    lentSheet sheet{7, "60 lpi", 60, 0.25, 0.45, 1.57};
    imgType type{3, "flip", 8, 16, 65, 600, 2};
    SelectSheet(job, options, sheet);
    SelectImageType(job, options, type);
    EXPECT_EQ(job.sheetId, 7);
    EXPECT_EQ(job.imageTypeId, 3);
    EXPECT_DOUBLE_EQ(job.interlacingResolution, 960);
    EXPECT_EQ(job.margin, 32);
    EXPECT_GT(job.lensApertureWidth, 0);
    EXPECT_GT(options.exposure, 0);
    CalculatePrintResolution(job);
    EXPECT_DOUBLE_EQ(job.printResolution, 960);

    lentSheet flat{8, "degenerate", 60, 0.45, 0.45, 1.57}; // no aperture angle: thickness = radius
    SelectSheet(job, options, flat);
    EXPECT_EQ(job.lensApertureWidth, 0);
    EXPECT_EQ(options.exposure, 0);
}

// The margin d x n of an image type beyond 32 bits stays the largest 32-bit value
// instead of overflowing (no canvas of that margin is ever made).
TEST(JobSelection, MarginOfHugeTypesSaturates) {
    InterlaceJob job;
    JobOptions options;
    SelectImageType(job, options, imgType{1, "deep", 8, 8, 65, 600, 2147483647});
    EXPECT_EQ(job.margin, 2147483647);
    SelectImageType(job, options, imgType{2, "negative", 8, 8, 65, 600, -2147483647});
    EXPECT_EQ(job.margin, -2147483647 - 1);
}

TEST(JobSelection, ApertureWidthBelongsToTheSheetWhateverTheType) {
    // The flip parallax pass reads the aperture; image types the 3D lens model refuses
    // (no exposure) must still get the sheet's aperture, a = 2 rc sin(atan(p / (2 (t - rc)))).
    const lentSheet sheet{1, "60 lpi", 60, 0.25, 0.45, 1.57};
    const double pitch = 25.4 / 60;
    const double aperture = 2 * 0.25 * std::sin(std::atan(pitch / (2 * (0.45 - 0.25))));
    const imgType types[] = {
        {1, "3D", 8, 16, 65, 600, 0},     // accepted by the lens model
        {2, "wide", 4, 300, 65, 600, 0},  // n above the light-table limit
        {3, "single", 1, 16, 65, 600, 0}, // one view
        {4, "behind", 4, 16, -1, 600, 0}, // negative views distance
    };
    for (const imgType& type : types) {
        InterlaceJob job;
        JobOptions options;
        SelectSheet(job, options, sheet);
        SelectImageType(job, options, type);
        EXPECT_NEAR(job.lensApertureWidth, aperture, 1e-12) << type.name;
        EXPECT_EQ(options.exposure > 0, type.id == 1) << type.name;
    }
}

TEST(JobSelection, PrintResolutionSuggestsTheAngleAndCalculateMakesItZero) {
    struct Case {
        double lensesPerInch;
        int pixelsPerPeriod;
        double print;
        double angle; // as the angle edit shows it
    };
    const Case cases[] = {
        {25.4, 10, 600, 32.15}, // R = 254: k = 2, q = 300, acos(254 / 300)
        {25.4, 10, 0, 0},       // empty print resolution edit
        {40, 10, 1200, 0},      // a whole multiple of R = 400
    };
    for (const Case& c : cases) {
        InterlaceJob job;
        JobOptions options;
        job.rotationAngle = 45;
        SelectSheet(job, options, lentSheet{1, "s", c.lensesPerInch, 0.3, 0.5, 1.5});
        SelectImageType(job, options, imgType{1, "t", 4, c.pixelsPerPeriod, 65, 600, 0});
        SetPrintResolution(job, c.print);
        EXPECT_DOUBLE_EQ(job.printResolution, c.print);
        EXPECT_DOUBLE_EQ(job.rotationAngle, c.angle) << c.print;

        job.rotationAngle = 45;
        CalculatePrintResolution(job);
        EXPECT_DOUBLE_EQ(job.printResolution, job.interlacingResolution);
        EXPECT_DOUBLE_EQ(job.rotationAngle, 0);
    }
    EXPECT_DOUBLE_EQ(AsShownInEdit(1.234, "%.2f"), 1.23);
    EXPECT_DOUBLE_EQ(AsShownInEdit(2.675, "%.2f"), 2.67); // the binary value lies just below 2.675
    EXPECT_DOUBLE_EQ(AsShownInEdit(1e70, "%f"), 1e70);    // longer than any edit: kept as it is
    // "Calculate" writes R with six decimals, and P is what the edit then holds.
    InterlaceJob job;
    job.interlacingResolution = 100.0 / 3;
    CalculatePrintResolution(job);
    EXPECT_DOUBLE_EQ(job.printResolution, 33.333333);
}

TEST(JobSelection, ModesPaperAndLinkedEdits) {
    InterlaceJob job;
    JobOptions options;
    options.horizontalOrientation = 1;
    SetMode(job, options, true);
    EXPECT_EQ(job.horizontalStrips, 1);
    SetMode(job, options, false);
    EXPECT_EQ(job.horizontalStrips, 0);
    EXPECT_EQ(job.mode3D + job.modeFlip, 1);

    ViewList list;
    list.colorDepth = 32;
    list.colorType = FIC_CMYK;
    SetPaperAndInk(job, list);
    EXPECT_EQ(job.paperValue, 0);
    EXPECT_EQ(job.inkValue, 255);
    EXPECT_EQ(job.channelCount, 4);
    list.colorType = FIC_RGBALPHA;
    SetPaperAndInk(job, list);
    EXPECT_EQ(job.paperValue, 255);
    EXPECT_EQ(job.inkSign, -1);

    list.minViewWidth = 300;
    list.minViewHeight = 200;
    SetWidthCm(job, list, 10);
    EXPECT_DOUBLE_EQ(job.heightCm, 6.67); // the edit shows two decimals
    SetHeightCm(job, list, 5);
    EXPECT_DOUBLE_EQ(job.widthCm, 7.5);
}

} // namespace
