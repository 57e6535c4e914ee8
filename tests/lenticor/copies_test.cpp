// SPDX-License-Identifier: MIT
// Copies of the picture on one canvas: the grid arithmetic, numbers below 1, and
// 3D prints with marks and copies written as TIFF files.
#include "core/barrier.h"
#include "core/canvas.h"
#include "core/marks.h"
#include "core/pipeline.h"

#include "print_fixtures.h"
#include "scripted_ui.h"

#include <platform/freeimage_handles.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace lenticor;
using lenticor::testing::greyAt;
using lenticor::testing::loadTiff;
using lenticor::testing::ScriptedUi;
using lenticor::testing::TestFolder;
namespace fs = std::filesystem;

namespace {

// One copy of 1570 x 1000 pixels at R = 400 (lpi 40, n = 10, width 10 cm), m = 0,
// mark margins of 40 pixels on every side (0.26 cm gives truncated(40.9) = 40).
CanvasInputs gridInputs(int across, int down) {
    CanvasInputs in;
    in.widthCm = 10;
    in.heightCm = 6.35; // 1000 rows at R: the view scale is 1
    in.interlacingResolution = 400;
    in.printResolution = 400;
    in.pixelsPerPeriod = 10;
    in.depth = 0;
    in.minViewWidth = 1600;
    in.minViewHeight = 1000;
    in.alignmentMarks = true;
    in.topMarkSize = in.bottomMarkSize = in.leftMarkSize = in.rightMarkSize = 0.26;
    in.copiesAcross = across;
    in.copiesDown = down;
    in.colorDepth = 8;
    return in;
}

} // namespace

TEST(Copies, TwoByThreeGrid) {
    const CanvasGeometry g = ComputeCanvas(gridInputs(2, 3));
    ASSERT_TRUE(g.valid);
    EXPECT_EQ(g.canvasWidthAtR, 1570);
    EXPECT_EQ(g.canvasHeightAtR, 1000);
    EXPECT_EQ(g.marginLeft, 40);
    EXPECT_EQ(g.marginBottom, 40);
    EXPECT_EQ(g.bitmapWidth, 3220);
    EXPECT_EQ(g.bitmapHeight, 3080);
    struct Case {
        int across, down;
        long long column, row;
    };
    for (const Case c :
         {Case{0, 0, 40, 40}, Case{1, 0, 1610, 40}, Case{0, 2, 40, 2040}, Case{1, 2, 1610, 2040}}) {
        const CopyOrigin origin = g.copyOrigin(c.across, c.down);
        EXPECT_EQ(origin.offsetX, c.column)
            << c.across << "," << c.down; // m = 0: picture column 0 lands here
        EXPECT_EQ(origin.offsetY, c.row) << c.across << "," << c.down;
    }
    // The right-hand marks start after the last copy.
    const MarkLayout layout = MarkLayoutOf(g, 10);
    EXPECT_EQ((layout.copyWidth - 2 * layout.stripMargin) * layout.copiesAcross + layout.left, 3180);
    EXPECT_EQ(layout.copyHeight * layout.copiesDown + layout.bottom, 3040);
}

TEST(Copies, NumbersBelowOneCountAsOne) {
    const CanvasGeometry single = ComputeCanvas(gridInputs(1, 1));
    struct Case {
        int across, down;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{-3, -2}, Case{0, 0}}) {
        const CanvasGeometry g = ComputeCanvas(gridInputs(c.across, c.down));
        ASSERT_TRUE(g.valid) << c.across << "," << c.down;
        EXPECT_EQ(g.copiesAcross, 1);
        EXPECT_EQ(g.copiesDown, 1);
        EXPECT_EQ(g.bitmapWidth, single.bitmapWidth);
        EXPECT_EQ(g.bitmapHeight, single.bitmapHeight);
    }
    // The marks treat them the same way: a layout with 0 copies paints the margins of one.
    MarkLayout layout;
    layout.pixelsPerPeriod = 2;
    layout.copyWidth = 4;
    layout.copyHeight = 2;
    layout.copiesAcross = 0;
    layout.copiesDown = -1;
    layout.left = layout.right = 2;
    platform::FreeImageBitmap canvas(FreeImage_Allocate(8, 2, 8));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            FreeImage_GetScanLine(canvas.get(), y)[x] = 77;
    PaintAlignmentMarks(canvas.get(), layout, BuildMarkPattern(2, 1, FIC_MINISBLACK, 0, 255), 1, 0, 255);
    for (int y = 0; y < 2; ++y) {
        const std::vector<int> row = {greyAt(canvas.get(), 0, y), greyAt(canvas.get(), 1, y),
                                      greyAt(canvas.get(), 2, y), greyAt(canvas.get(), 3, y),
                                      greyAt(canvas.get(), 4, y), greyAt(canvas.get(), 5, y),
                                      greyAt(canvas.get(), 6, y), greyAt(canvas.get(), 7, y)};
        // Left margin, one picture of 4 columns, right margin at 4 x 1 + 2.
        EXPECT_EQ(row, (std::vector<int>{0, 255, 77, 77, 77, 77, 0, 255}));
    }
}

namespace {

// A 3D job of four small generated views at R = 254 (lpi 63.5, n = 4), printed at
// P = R with nearest-neighbour resampling so the TIFF holds the canvas pixels.
struct Print3D {
    LenticorSession session;
    TestFolder folder;

    Print3D(int across, int down, bool marks) {
        lentSheet sheet;
        sheet.lpi = 63.5;
        sheet.radius = 0.3;
        sheet.thickness = 0.5;
        sheet.refractiveIndex = 1.55;
        imgType type;
        type.views = 2;
        type.pixelsPerPeriod = 4;
        type.viewsDistance = 65;
        type.viewingDistance = 500;
        SelectSheet(session.job, session.options, sheet);
        SelectImageType(session.job, session.options, type);
        ScriptedUi ui;
        for (int v = 0; v < 2; ++v) {
            platform::FreeImageBitmap view(FreeImage_Allocate(100, 12, 8));
            RGBQUAD* palette = FreeImage_GetPalette(view.get());
            for (int i = 0; i < 256; ++i)
                palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 100; ++x)
                    FreeImage_GetScanLine(view.get(), y)[x] = BYTE((x * 7 + y * 13 + v * 90) % 256);
            const fs::path path = folder / ("view" + std::to_string(v) + ".tif");
            FreeImage_Save(FIF_TIFF, view.get(), path.c_str(), 0);
            AddView(session.viewList, path, ui);
        }
        session.job.widthCm = 0.8; // 80 columns at R: 20 periods
        session.job.heightCm = 12 * 2.54 / 254;
        session.job.printResolution = 254;
        session.job.interpolation = Interpolation::byNeighbor;
        session.job.alignmentMarks = marks ? 1 : 0;
        session.options.topMarkSize = session.options.bottomMarkSize = 0.052; // truncated(5.2) = 5 rows
        session.options.leftMarkSize = session.options.rightMarkSize = 0.052; // 4 x floor(5 / 4) = 4 columns
        session.options.markType = 2;
        session.options.copiesAcross = across;
        session.options.copiesDown = down;
    }

    platform::FreeImageBitmap print(bool rayTraced, ScriptedUi& ui) {
        session.options.parallax3D = rayTraced ? 1 : 0;
        const fs::path path = folder / (rayTraced ? "ray.tif" : "table.tif");
        EXPECT_EQ(CreateInterlacedImage(session, ui, path), CreateResult::written);
        return loadTiff(path);
    }
};

} // namespace

TEST(Copies, ThreeDPrintsRepeatEveryCopyInsideOneFrameOfMarks) {
    for (bool rayTraced : {false, true}) {
        Print3D job(3, 2, true);
        ScriptedUi ui;
        const auto image = job.print(rayTraced, ui);
        ASSERT_TRUE(image) << rayTraced << " " << (ui.messages.empty() ? "" : ui.messages[0]);
        // 80 x 12 per copy; marks of 4 columns and 5 rows.
        ASSERT_EQ(FreeImage_GetWidth(image.get()), 4u + 3 * 80 + 4);
        ASSERT_EQ(FreeImage_GetHeight(image.get()), 5u + 2 * 12 + 5);
        bool anyDark = false;
        for (int down = 0; down < 2; ++down)
            for (int across = 0; across < 3; ++across)
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 80; ++x) {
                        const int first = greyAt(image.get(), 4 + x, 5 + y);
                        anyDark = anyDark || first < 200;
                        ASSERT_EQ(greyAt(image.get(), 4 + 80 * across + x, 5 + 12 * down + y), first)
                            << "copy " << across << "," << down << " at " << x << "," << y;
                    }
        EXPECT_TRUE(anyDark);
        // Type 2 bars in the side margins (0, 255, 255, 0 per period of 4) along all rows
        // of the pictures; the centre marks over the first copy only: 20 periods, group A
        // (periods 7 to 12) is solid dark where the bars of the other copies are light.
        for (int y = 5; y < 29; ++y)
            for (int x : {0, 1, 2, 3, 244, 245, 246, 247})
                ASSERT_EQ(greyAt(image.get(), x, y), x % 4 == 0 || x % 4 == 3 ? 0 : 255);
        for (int y : {0, 4, 29, 33}) {
            EXPECT_EQ(greyAt(image.get(), 4 + 9 * 4 + 1, y), 0);
            EXPECT_EQ(greyAt(image.get(), 84 + 9 * 4 + 1, y), 255);
            EXPECT_EQ(greyAt(image.get(), 164 + 9 * 4 + 1, y), 255);
        }
    }
}

TEST(Copies, BarrierScreensLeaveFurtherCopiesOpaque) {
    // nh below 1 counts as 1 for barrier screens too.
    Print3D job(0, 2, false);
    ScriptedUi ui;
    const fs::path path = job.folder / "barrier.tif";
    ASSERT_EQ(CreateBarrierScreen(job.session, ui, path), CreateResult::written);
    const auto image = loadTiff(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(FreeImage_GetWidth(image.get()), 80u);
    ASSERT_EQ(FreeImage_GetHeight(image.get()), 24u);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(greyAt(image.get(), x, y), y < 12 && x % 4 >= 1 && x % 4 < 3 ? 255 : 0)
                << x << "," << y;
}
