// SPDX-License-Identifier: MIT
// Looking at prints through a lens sheet: which view each eye sees at which angle, the
// part of the picture that comes from the other views, the angles where a flip turns
// and the banding of a sheet whose pitch differs from the print's.
#include "tools/lens_preview.h"

#include "core/interlace_job.h"
#include "core/lens_model.h"
#include "core/pipeline.h"
#include "temp_folder.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lenticor {
namespace {

constexpr double kDegree = M_PI / 180;

// A sheet that brings parallel light to a point on the print: thickness rc nu / (nu - 1).
PreviewSheet focusedSheet(double lensesPerInch) {
    const double radius = 0.3;
    const double index = 1.57;
    return {lensesPerInch, radius, radius * index / (index - 1), index};
}

// A flip print of two views made for `sheet` at R = lpi x 4: view 0 in positions 2 and 3
// of each period, view 1 in 0 and 1. The image type puts the eyes where the light of
// the middle of each strip leaves the lens (half the widest spacing), 600 mm away.
PrintLayout twoViewLayout(const PreviewSheet& sheet, double widthMm) {
    PrintLayout layout;
    layout.pixelsPerPeriod = 4;
    layout.views = 2;
    layout.interlacingResolution = sheet.lensesPerInch * 4;
    layout.printResolution = layout.interlacingResolution;
    layout.interlacedLeftMm = 0;
    layout.interlacedWidthMm = widthMm;
    LensInputs inputs;
    inputs.lensesPerInch = sheet.lensesPerInch;
    inputs.radius = sheet.radius;
    inputs.thickness = sheet.thickness;
    inputs.refractiveIndex = sheet.refractiveIndex;
    inputs.viewingDistance = 600;
    inputs.viewsDistance =
        600 * (25.4 / sheet.lensesPerInch) / (2 * (sheet.thickness - sheet.radius)); // Dv tan(th)
    inputs.views = 2;
    inputs.pixelsPerPeriod = 4;
    layout.viewAngles = ComputeLensValues(inputs).viewDirection;
    return layout;
}

// The print of a layout: red where view 0 is, blue where view 1 is, `rows` rows high.
platform::FreeImageBitmap redBlueFlip(const PrintLayout& layout, int width, int rows) {
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, rows, 24));
    for (int y = 0; y < rows; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        for (int x = 0; x < width; ++x) {
            const bool red = layout.viewAt((x + 0.5) * 25.4 / layout.printResolution) == 0;
            row[x * 3 + FI_RGBA_RED] = red ? 255 : 0;
            row[x * 3 + FI_RGBA_GREEN] = 0;
            row[x * 3 + FI_RGBA_BLUE] = red ? 0 : 255;
        }
    }
    return bitmap;
}

// Share of the picture's columns that look red (or blue): one channel well above the other.
double shareOfColumns(const EyePicture& picture, bool red) {
    int matching = 0;
    const int row = picture.height / 2;
    for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t* pixel =
            picture.rgb.data() + (static_cast<std::size_t>(row) * picture.width + x) * 3;
        const int redness = pixel[0] - pixel[2];
        if (red ? redness > 128 : redness < -128) ++matching;
    }
    return static_cast<double>(matching) / picture.width;
}

constexpr double kFarAway = 1e7; // mm: every ray of the eye runs parallel

TEST(LensPreview, TwoViewFlipShowsEachViewFromItsAngleAndTurnsHeadOn) {
    const PreviewSheet sheet = focusedSheet(60);
    const double widthMm = 40;
    const PrintLayout layout = twoViewLayout(sheet, widthMm);
    const int width = static_cast<int>(widthMm / 25.4 * layout.printResolution);
    const auto print = redBlueFlip(layout, width, 24);
    const LensPreview preview(print.get(), layout);
    ASSERT_FALSE(preview.empty());
    ASSERT_EQ(layout.viewAngles.size(), 2u);
    ASSERT_LT(layout.viewAngles[0], 0); // view 0 is made for the left

    for (const double distance : {kFarAway, 600.0}) {
        SCOPED_TRACE(distance);
        const EyePicture left = preview.look(sheet, {layout.viewAngles[0], distance, 0});
        const EyePicture right = preview.look(sheet, {layout.viewAngles[1], distance, 0});
        EXPECT_GT(shareOfColumns(left, true), 0.9);
        EXPECT_GT(shareOfColumns(right, false), 0.9);
        EXPECT_EQ(left.intendedView, 0);
        EXPECT_EQ(right.intendedView, 1);
        EXPECT_LT(left.crosstalk, 0.05);
        EXPECT_LT(right.crosstalk, 0.05);
    }
    // A person looking head-on: each eye is meant to see the view made for its side.
    EXPECT_EQ(preview.look(sheet, LeftEye(0, 600)).intendedView, 0);
    EXPECT_EQ(preview.look(sheet, RightEye(0, 600)).intendedView, 1);
    // Head-on from far away every lens sends its light to the border of the two strips:
    // the picture is half red, half blue, the flip itself.
    const RayTrace headOn = TraceEye(layout, sheet, {0, kFarAway, 0}, widthMm);
    const std::vector<double> shares = ViewShares(headOn, 2);
    EXPECT_NEAR(shares[0], 0.5, 0.1);
    EXPECT_NEAR(shares[1], 0.5, 0.1);
}

TEST(LensPreview, FlipTurnsHeadOnAndAtTheEdgesOfTheLensField) {
    const PreviewSheet sheet = focusedSheet(60);
    const PrintLayout layout = twoViewLayout(sheet, 20);
    // Light through the centre of curvature is not bent: it reaches a strip border at
    // 0 and at the half aperture angle to either side (the outer rays, bent more, move
    // the edges out by a degree or two).
    const double edge = std::atan(25.4 / 60 / (2 * (sheet.thickness - sheet.radius)));
    const std::vector<FlipChange> changes = FlipAngles(layout, sheet, kFarAway, 20, {-0.6, 0.6, 0.002});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0].angle, -edge - kDegree, 1.5 * kDegree);
    EXPECT_NEAR(changes[1].angle, 0, 0.5 * kDegree);
    EXPECT_NEAR(changes[2].angle, edge + kDegree, 1.5 * kDegree);
    // Sweeping from left to right: view 0 gives way to view 1 head-on.
    EXPECT_EQ(changes[1].fromView, 0);
    EXPECT_EQ(changes[1].toView, 1);
}

TEST(LensPreview, PitchMismatchBandsWithThePeriodOfThePitchDifference) {
    const PreviewSheet made = focusedSheet(60);
    const double widthMm = 150;
    const PrintLayout layout = twoViewLayout(made, widthMm);
    const struct {
        double sheetLpi;
        double expectedMm; // 1 / |difference of the lens frequencies|
    } cases[] = {
        {60.3, 25.4 / 0.3},
        {59.7, 25.4 / 0.3},
        {61.2, 25.4 / 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheetLpi);
        PreviewSheet sheet = made;
        sheet.lensesPerInch = c.sheetLpi;
        const std::optional<double> period = BandingPeriodMm(layout, sheet, {0, kFarAway, 0}, widthMm);
        ASSERT_TRUE(period.has_value());
        EXPECT_NEAR(*period, c.expectedMm, 0.03 * c.expectedMm);
    }
    EXPECT_FALSE(BandingPeriodMm(layout, made, {0, kFarAway, 0}, widthMm).has_value());
    // The wrong sheet spoils the views the right one keeps apart.
    PreviewSheet wrong = made;
    wrong.lensesPerInch = 60.3;
    const RayTrace trace = TraceEye(layout, wrong, {layout.viewAngles[0], kFarAway, 0}, widthMm);
    EXPECT_GT(Crosstalk(trace, 2, 0), 0.2);
}

TEST(LensPreview, ViewOfEachPlaceOfTheLayout) {
    PrintLayout layout;
    layout.printResolution = 254;
    layout.interlacingResolution = 254; // 0.1 mm a position
    layout.interlacedLeftMm = 1;
    layout.interlacedWidthMm = 2.4;
    const struct {
        int views;
        int pixelsPerPeriod;
        double xMm;
        int view;
    } cases[] = {
        {2, 4, 0.95, -1}, {2, 4, 1.05, 1}, {2, 4, 1.15, 1}, {2, 4, 1.25, 0}, {2, 4, 1.35, 0},
        {2, 4, 1.45, 1},  {3, 6, 1.05, 2}, {3, 6, 1.25, 1}, {3, 6, 1.55, 0}, {3, 6, 3.45, -1},
    };
    for (const auto& c : cases) {
        layout.views = c.views;
        layout.pixelsPerPeriod = c.pixelsPerPeriod;
        EXPECT_EQ(layout.viewAt(c.xMm), c.view) << c.views << " views at " << c.xMm;
    }
}

TEST(LensPreview, PictureKeepsThePrintsProportionsAndColours) {
    const PreviewSheet sheet = focusedSheet(60);
    PrintLayout layout = twoViewLayout(sheet, 30);
    // A grey print with a white band over its top quarter: no lens changes a plain colour.
    const int width = static_cast<int>(30 / 25.4 * layout.printResolution);
    const int height = width / 2;
    platform::FreeImageBitmap print(FreeImage_Allocate(width, height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(print.get());
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    for (int y = 0; y < height; ++y)
        std::fill_n(FreeImage_GetScanLine(print.get(), y), width, y >= height * 3 / 4 ? 255 : 100);
    const LensPreview preview(print.get(), layout, {3, 4});
    const EyePicture picture = preview.look(sheet, {10 * kDegree, 600, 0});
    // Three columns a lens, square pixels.
    EXPECT_NEAR(picture.width, 3 * 30 / (25.4 / 60), 1);
    EXPECT_NEAR(picture.height, picture.width / 2.0, 1);
    ASSERT_EQ(picture.viewByColumn.size(), static_cast<std::size_t>(picture.width));
    const auto at = [&](int x, int y) {
        return picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    };
    EXPECT_EQ(at(picture.width / 2, 0), 255);                  // the top rows are the white band
    EXPECT_EQ(at(picture.width / 2, picture.height - 1), 100); // the bottom ones grey
}

TEST(LensPreview, RefusesWhatCannotBeTraced) {
    const PreviewSheet good = focusedSheet(60);
    const PrintLayout layout = twoViewLayout(good, 10);
    const EyePosition eye;
    EXPECT_EQ(CheckPreview(layout, good, eye), PreviewProblem::none);
    const struct {
        const char* what;
        PreviewSheet sheet;
        EyePosition eye;
        PreviewProblem problem;
    } cases[] = {
        {"no pitch", {0, 0.3, 0.8, 1.57}, eye, PreviewProblem::sheet},
        {"index 1", {60, 0.3, 0.8, 1.0}, eye, PreviewProblem::sheet},
        {"lens narrower than its pitch", {60, 0.2, 0.8, 1.57}, eye, PreviewProblem::lensNarrow},
        {"eye inside the sheet", good, {0, 0.5, 0}, PreviewProblem::eye},
        {"angle not a number", good, {NAN, 600, 0}, PreviewProblem::eye},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPreview(layout, c.sheet, c.eye), c.problem) << c.what;
    PrintLayout noViews = layout;
    noViews.views = 0;
    EXPECT_EQ(CheckPreview(noViews, good, eye), PreviewProblem::layout);
}

TEST(LensPreview, WritesTheEyePictureAsPngTopRowFirst) {
    suite_testing::TempFolder folder("lens-preview");
    EyePicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.rgb = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255}; // red row over a blue one
    const auto path = folder / "eye.png";
    ASSERT_TRUE(WriteEyePicture(picture, path));
    platform::FreeImageBitmap read(FreeImage_Load(FIF_PNG, path.c_str()));
    ASSERT_TRUE(read);
    RGBQUAD top;
    RGBQUAD bottom;
    FreeImage_GetPixelColor(read.get(), 0, 1, &top);
    FreeImage_GetPixelColor(read.get(), 0, 0, &bottom);
    EXPECT_EQ(top.rgbRed, 255);
    EXPECT_EQ(bottom.rgbBlue, 255);
    EXPECT_FALSE(WriteEyePicture(EyePicture{}, folder / "empty.png"));
}

// The layout read from a job says which view each column of the print it made holds:
// a dark and a light view interlaced, with marks and copies, resampled from R to another
// P (bicubic, as printed by default), with and without the parallax pass that moves
// strips towards the edges.
TEST(LensPreview, LayoutOfTheJobNamesTheViewOfEveryColumnOfItsPrint) {
    const struct {
        const char* what;
        bool parallax;
        double printResolution;
        int copiesAcross;
    } cases[] = {
        {"strips in order, P = R", false, 240, 1},
        {"parallax pass, P = R", true, 240, 1},
        {"parallax pass, two copies, P = 4 R", true, 960, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder folder;
        ScriptedUi ui;
        LenticorSession session;
        lentSheet sheet{1, "60", 60, 0.2117, 0.46, 1.57};
        imgType type{1, "flip", 2, 4, 65, 100, 0}; // a close viewer: the pass moves many strips
        SelectSheet(session.job, session.options, sheet);
        SelectImageType(session.job, session.options, type);
        SetMode(session.job, session.options, true);
        session.options.intensityCorrection = 0;
        session.options.flipParallaxCorrection = c.parallax ? 1 : 0;
        session.options.copiesAcross = c.copiesAcross;
        session.job.printResolution = c.printResolution;
        testing::writePicture(folder / "dark.png", 200, 100, 8, 30);
        testing::writePicture(folder / "light.png", 200, 100, 8, 220);
        ASSERT_EQ(AddView(session.viewList, folder / "dark.png", ui), AddViewResult::added);
        ASSERT_EQ(AddView(session.viewList, folder / "light.png", ui), AddViewResult::added);
        session.job.widthCm = 4;
        session.job.heightCm = 2;
        ASSERT_EQ(CreateInterlacedImage(session, ui, folder / "print.tif"), CreateResult::written);
        PreviewProblem problem = PreviewProblem::layout;
        const PrintLayout layout = PrintLayoutOf(session, &problem);
        ASSERT_EQ(problem, PreviewProblem::none);
        EXPECT_EQ(layout.heldPositions.empty(), !c.parallax);

        FIBITMAP* print = session.finalImage.get();
        const int row = static_cast<int>(FreeImage_GetHeight(print)) / 2;
        int checked = 0;
        int wrong = 0;
        for (int x = 0; x < static_cast<int>(FreeImage_GetWidth(print)); ++x) {
            const int view = layout.viewAt((x + 0.5) * 25.4 / c.printResolution);
            if (view < 0) continue;
            BYTE grey = 0;
            ASSERT_TRUE(FreeImage_GetPixelIndex(print, x, row, &grey));
            if (grey != 30 && grey != 220) continue; // a pixel the resampling blended from two strips
            ++checked;
            if ((grey == 30) != (view == 0)) ++wrong;
        }
        // At P = R every pixel is a strip's own; above R at least the pixels on canvas columns.
        EXPECT_GT(checked, 0.2 * 4 * c.copiesAcross / 2.54 * c.printResolution);
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace lenticor
