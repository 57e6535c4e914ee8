// SPDX-License-Identifier: MIT
// Canvas arithmetic: canvas at R, margins, copies, scales, final size, rotation,
// suggested angle, limit codes and the copy writer.
#include "core/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace lenticor;

namespace {

// lpi 40, n = 10 (R = 400), d = 0, views 1000 x 1000, W = 10 cm, H = 6.35 cm (s = 1).
CanvasInputs baseInputs() {
    CanvasInputs in;
    in.widthCm = 10;
    in.heightCm = 6.35;
    in.interlacingResolution = 400;
    in.printResolution = 800;
    in.pixelsPerPeriod = 10;
    in.depth = 0;
    in.minViewWidth = 1000;
    in.minViewHeight = 1000;
    in.colorDepth = 8;
    return in;
}

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(CanvasArithmetic, CanvasWidthIsAWholeNumberOfPeriods) {
    const CanvasGeometry g = ComputeCanvas(baseInputs());
    ASSERT_TRUE(g.valid);
    EXPECT_EQ(g.canvasWidthAtR, 1570); // 10 x floor(round(1574.8) / 10)
    EXPECT_EQ(g.canvasHeightAtR, 1000);
    EXPECT_EQ(g.bitmapWidth, 1570);
    EXPECT_EQ(g.bitmapHeight, 1000);
    EXPECT_DOUBLE_EQ(g.scaleX, 2.0);
    EXPECT_DOUBLE_EQ(g.scaleY, 2.0); // round(6.35 x 800 / 2.54) / 1000
    EXPECT_EQ(g.finalWidth, 3140);
    EXPECT_EQ(g.finalHeight, 2000);
    EXPECT_EQ(twoDecimals(g.labelWidthCm), "9.97");
}

TEST(CanvasArithmetic, MarginsFollowTheStripDirection) {
    struct Case {
        bool horizontal;
        double sizeCm;
        long long viewDirection;  // margin in the direction that keeps view pixels
        long long stripDirection; // margin across the strips
    };
    const Case cases[] = {
        {false, 0.0, 0, 0},      {false, 0.001, 1, 0}, // any positive size: at least one pixel
        {false, 0.2545, 40, 40},                       // 40.07 pixels; 40 is four whole periods
        {false, 0.27, 42, 40},                         // 42.5: 42 rows, but only 4 whole periods across
        {false, -1.0, 0, 0},                           // a negative size draws no marks
        {true, 0.001, 1, 0},     {true, 0.27, 42, 40},
    };
    for (const Case& c : cases) {
        CanvasInputs in = baseInputs();
        in.horizontalStrips = c.horizontal;
        in.widthCm = 6.35; // with horizontal strips s comes from the width
        in.heightCm = c.horizontal ? 10 : 6.35;
        in.alignmentMarks = true;
        in.topMarkSize = in.bottomMarkSize = in.leftMarkSize = in.rightMarkSize = c.sizeCm;
        const CanvasGeometry g = ComputeCanvas(in);
        ASSERT_TRUE(g.valid);
        SCOPED_TRACE(c.sizeCm);
        if (!c.horizontal) {
            EXPECT_EQ(g.marginBottom, c.viewDirection);
            EXPECT_EQ(g.marginTop, c.viewDirection);
            EXPECT_EQ(g.marginLeft, c.stripDirection);
            EXPECT_EQ(g.marginRight, c.stripDirection);
        } else {
            EXPECT_EQ(g.marginLeft, c.viewDirection);
            EXPECT_EQ(g.marginRight, c.viewDirection);
            EXPECT_EQ(g.marginBottom, c.stripDirection);
            EXPECT_EQ(g.marginTop, c.stripDirection);
        }
    }
    CanvasInputs off = baseInputs();
    off.alignmentMarks = false;
    const CanvasGeometry g = ComputeCanvas(off);
    EXPECT_EQ(g.marginBottom + g.marginTop + g.marginLeft + g.marginRight, 0);
}

TEST(CanvasArithmetic, GridOfCopiesAndTheirOrigins) {
    CanvasInputs in = baseInputs();
    in.alignmentMarks = true;
    in.topMarkSize = in.bottomMarkSize = in.leftMarkSize = in.rightMarkSize = 0.2545;
    in.copiesAcross = 2;
    in.copiesDown = 3;
    const CanvasGeometry g = ComputeCanvas(in);
    EXPECT_EQ(g.bitmapWidth, 3220);
    EXPECT_EQ(g.bitmapHeight, 3080);
    const CopyOrigin origin = g.copyOrigin(1, 2);
    EXPECT_EQ(origin.offsetX, 1610);
    EXPECT_EQ(origin.offsetY, 2040);

    // The margin m is cut from both sides of every copy across the strips.
    in.depth = 2; // m = 20
    const CanvasGeometry cut = ComputeCanvas(in);
    EXPECT_EQ(cut.bitmapWidth, (1570 - 40) * 2 + 80);
    EXPECT_EQ(cut.copyOrigin(1, 0).offsetX + 20, 40 + 1530); // canvas column m of copy 1

    in.copiesAcross = 0; // below 1 counts as 1
    in.copiesDown = -3;
    in.depth = 0;
    const CanvasGeometry single = ComputeCanvas(in);
    EXPECT_EQ(single.bitmapWidth, 1650);
    EXPECT_EQ(single.bitmapHeight, 1080);
}

TEST(CanvasArithmetic, HorizontalStripsExchangeTheRoles) {
    CanvasInputs in = baseInputs();
    in.horizontalStrips = true;
    in.widthCm = 6.35;
    in.heightCm = 10;
    in.depth = 1; // m = 10 cut at the bottom and top of every copy
    in.copiesDown = 2;
    const CanvasGeometry g = ComputeCanvas(in);
    ASSERT_TRUE(g.valid);
    EXPECT_EQ(g.canvasWidthAtR, 1000);
    EXPECT_EQ(g.canvasHeightAtR, 1570);
    EXPECT_EQ(g.bitmapHeight, (1570 - 20) * 2);
    EXPECT_DOUBLE_EQ(g.scaleY, 2.0); // P / R
    EXPECT_DOUBLE_EQ(g.scaleX, 2.0); // round(6.35 x 800 / 2.54) / 1000
    EXPECT_EQ(g.copyOrigin(0, 1).offsetY, 1550 - 10);
}

TEST(CanvasArithmetic, RotationFoldsTheAngleAndBoundsTheBox) {
    struct Case {
        double angle;
        double folded;
    };
    for (const Case& c : std::vector<Case>{
             {100, -10}, {-100, 10}, {90, 90}, {45, 45}, {270, 90}, {300, 120}, {-300, 210}, {0, 0}})
        EXPECT_DOUBLE_EQ(FoldAngle(c.angle), c.folded) << c.angle;

    long long w = 0, h = 0;
    RotatedSize(300, 100, 90, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 300);
    RotatedSize(300, 100, 100, w, h); // the same box as -10 degrees
    long long w10 = 0, h10 = 0;
    RotatedSize(300, 100, 10, w10, h10);
    EXPECT_EQ(w, w10);
    EXPECT_EQ(h, h10);
    EXPECT_EQ(w10, static_cast<long long>(300 * std::cos(0.17453292) + 100 * std::sin(0.17453292) + 0.5));

    CanvasInputs in = baseInputs();
    in.rotateCanvas = true;
    in.rotationAngle = 0; // checked but 0: unrotated
    EXPECT_EQ(ComputeCanvas(in).finalWidth, 3140);
    in.rotationAngle = 90;
    const CanvasGeometry turned = ComputeCanvas(in);
    EXPECT_EQ(turned.finalWidth, 2000);
    EXPECT_EQ(turned.finalHeight, 3140);
}

TEST(CanvasArithmetic, SuggestedAngle) {
    EXPECT_EQ(twoDecimals(SuggestedAngle(600, 254)), "32.15");
    EXPECT_EQ(twoDecimals(SuggestedAngle(0, 400)), "0.00");    // empty print resolution
    EXPECT_EQ(twoDecimals(SuggestedAngle(400, 400)), "0.00");  // after "Calculate"
    EXPECT_EQ(twoDecimals(SuggestedAngle(1200, 400)), "0.00"); // a whole multiple
}

TEST(CanvasArithmetic, LimitCodesByDepth) {
    struct Case {
        double print;
        int depth;
        LimitCode limit;
    };
    // W = H = 100 cm, views 1000 x 1000: about 1549 x P^2 final pixels.
    const Case cases[] = {
        {1000, 8, LimitCode::fits}, {1000, 24, LimitCode::rgb}, {1000, 32, LimitCode::cmyk},
        {800, 32, LimitCode::fits}, {900, 24, LimitCode::fits}, {900, 32, LimitCode::cmyk},
        {2000, 8, LimitCode::grey},
    };
    for (const Case& c : cases) {
        CanvasInputs in = baseInputs();
        in.widthCm = in.heightCm = 100;
        in.printResolution = c.print;
        in.colorDepth = c.depth;
        EXPECT_EQ(ComputeCanvas(in).limit, c.limit) << c.print << " " << c.depth;
    }
}

TEST(CanvasArithmetic, BadInputsGiveNoPicture) {
    auto with = [](auto change) {
        CanvasInputs in = baseInputs();
        change(in);
        return ComputeCanvas(in);
    };
    EXPECT_FALSE(with([](CanvasInputs& in) { in.widthCm = 0; }).valid);
    EXPECT_FALSE(with([](CanvasInputs& in) { in.heightCm = -2; }).valid);
    EXPECT_FALSE(with([](CanvasInputs& in) { in.interlacingResolution = 0; }).valid);
    EXPECT_FALSE(with([](CanvasInputs& in) { in.pixelsPerPeriod = 0; }).valid);
    EXPECT_FALSE(with([](CanvasInputs& in) { in.minViewWidth = kNoViewSize; }).valid);
    EXPECT_FALSE(with([](CanvasInputs& in) { in.depth = 100; }).valid); // m eats the picture
    const CanvasGeometry noPrint = with([](CanvasInputs& in) { in.printResolution = 0; });
    EXPECT_TRUE(noPrint.valid);
    EXPECT_EQ(noPrint.finalWidth, 0);
}

TEST(CanvasArithmetic, RoundingIsHalfAwayFromZero) {
    const std::pair<double, long long> cases[] = {{0.5, 1},   {1.5, 2},    {2.5, 3},
                                                  {-0.5, -1}, {-1.49, -1}, {0.49, 0}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundHalfAway(value), rounded) << value;
}

TEST(CopyWriter, WritesEveryCopy) {
    CanvasInputs in = baseInputs();
    in.widthCm = 0.5; // 78.74 -> 70 columns at R
    in.minViewHeight = 4;
    in.heightCm = 0.0254;
    in.depth = 1; // m = 10: copies 50 wide
    in.copiesAcross = 3;
    in.copiesDown = 2;
    const CanvasGeometry g = ComputeCanvas(in);
    ASSERT_TRUE(g.valid);
    ASSERT_EQ(g.bitmapWidth, 150);
    ASSERT_EQ(g.bitmapHeight, 8);
    std::vector<std::uint8_t> pixels(150 * 8, 0);
    PixelView canvas{pixels.data(), 150, 150, 8, 1};
    CopyWriter writer(canvas, g);
    const std::uint8_t value = 200;
    writer.put(10, 1, &value); // canvas column m: the first column of every copy
    int written = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 150; ++x)
            if (pixels[y * 150 + x] == 200) {
                ++written;
                EXPECT_EQ(x % 50, 0);
                EXPECT_EQ(y % 4, 1);
            }
    EXPECT_EQ(written, 6);
}

TEST(Sampling, LinearAlongRowsAndPaperBeyondTheView) {
    std::vector<std::uint8_t> pixels = {0, 100, 200, 50}; // one row of four
    PixelView view{pixels.data(), 4, 4, 1, 1};
    struct Case {
        double x;
        double scale;
        int bound;
        int expected;
    };
    const Case cases[] = {
        {0, 1, 4, 0},     {1.5, 1, 4, 150}, {0.25, 1, 4, 25},
        {2, 2, 4, 100},   {3, 1, 4, 50},    {3.5, 1, 4, 255}, // ceil(3.5) = 4 is beyond the view: paper
        {2.5, 1, 3, 255},                                     // beyond the minimum view width
    };
    for (const Case& c : cases)
        EXPECT_EQ(SampleAlongX(view, c.x, 0, c.scale, c.bound, 255).channel[0], c.expected) << c.x;
    std::vector<std::uint8_t> column = {10, 20, 30}; // one column of three rows
    PixelView tall{column.data(), 1, 1, 3, 1};
    EXPECT_EQ(SampleAlongY(tall, 0, 0.5, 1, 3, 255).channel[0], 15);
    EXPECT_EQ(SampleAlongY(tall, 0, 2.5, 1, 3, 7).channel[0], 7);
}

} // namespace
