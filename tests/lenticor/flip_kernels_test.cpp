// SPDX-License-Identifier: MIT
// Flip kernels: which positions each view owns, mirroring, sampling beyond the
// view, intensity correction, colour channels, horizontal strips, and the
// parallax-correction pass with its table.
#include "core/flip_kernels.h"

#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace lenticor;
using lenticor::testing::ScriptedUi;

namespace {

constexpr std::uint8_t kUntouched = 77;

// A canvas in memory for a flip job with n = `pixelsPerPeriod` and `views` views,
// `periods` periods wide (or high) and `lines` long, scale s = 1 and d = 0.
struct FlipRig {
    InterlaceJob job;
    JobOptions options;
    CanvasGeometry geometry;
    std::vector<std::uint8_t> pixels;
    PixelView canvas;
    FlipContext context;

    FlipRig(int pixelsPerPeriod, int views, int periods, int lines, bool horizontal = false,
            bool mirror = false, int channels = 1) {
        job.pixelsPerPeriod = pixelsPerPeriod;
        job.views = views;
        job.interlacingResolution = 254; // one canvas pixel is 0.01 cm
        job.modeFlip = 1;
        job.mode3D = 0;
        options.horizontalOrientation = horizontal ? 1 : 0;
        options.mirrorStrips = mirror ? 1 : 0;
        const int across = pixelsPerPeriod * periods;
        CanvasInputs in;
        in.interlacingResolution = 254;
        in.printResolution = 254;
        in.pixelsPerPeriod = pixelsPerPeriod;
        in.horizontalStrips = horizontal;
        in.minViewWidth = horizontal ? lines : across;
        in.minViewHeight = horizontal ? across : lines;
        in.widthCm = (horizontal ? lines : across) / 100.0;
        in.heightCm = (horizontal ? across : lines) / 100.0;
        geometry = ComputeCanvas(in);
        pixels.assign(static_cast<std::size_t>(geometry.bitmapWidth * geometry.bitmapHeight * channels),
                      kUntouched);
        canvas =
            PixelView{pixels.data(), geometry.bitmapWidth * channels, static_cast<int>(geometry.bitmapWidth),
                      static_cast<int>(geometry.bitmapHeight), channels};
        context.layout = MakeFlipLayout(job, options, geometry);
        context.geometry = geometry;
        context.boundWidth = in.minViewWidth;
        context.boundHeight = in.minViewHeight;
        context.paper = 255;
        context.colorDepth = channels * 8;
        context.blank = BlankColour(options, false);
    }
    void interlace(const PixelView& view, int index) {
        FlipInterlaceView(context, CopyWriter(canvas, geometry), view, index);
    }
    // A sheet with a lens angle of 2 atan(0.4 / 0.5), the print `widthCm` wide, seen from `viewingDistance`
    // mm.
    void parallaxSheet(double widthCm, double viewingDistance) {
        job.lensApertureWidth = 0.4;
        job.thickness = 0.5;
        job.lensRadius = 0.25;
        job.widthCm = widthCm;
        job.viewingDistance = viewingDistance;
    }
    std::uint8_t at(int x, int y, int channel = 0) const {
        return pixels[(y * canvas.width + x) * canvas.channels + channel];
    }
};

// A view whose every pixel is `value` (all channels).
struct FlatView {
    std::vector<std::uint8_t> pixels;
    PixelView view;
    FlatView(int width, int height, std::vector<std::uint8_t> value) {
        const int channels = static_cast<int>(value.size());
        for (int i = 0; i < width * height; ++i)
            pixels.insert(pixels.end(), value.begin(), value.end());
        view = PixelView{pixels.data(), width * channels, width, height, channels};
    }
};

TEST(FlipKernel, EachViewOwnsItsPositionsOfEveryPeriod) {
    struct Case {
        int n, views;
        std::vector<int> ownerOfPosition; // view index per position, -1 for none
    };
    const Case cases[] = {
        {8, 4, {3, 3, 2, 2, 1, 1, 0, 0}},
        {8, 3, {2, 2, 1, 1, 0, 0, -1, -1}}, // c x N < n: the last positions stay untouched
        {6, 6, {5, 4, 3, 2, 1, 0}},
    };
    // More than 255 positions per period: the tables grow with n.
    FlipRig wide(300, 2, 1, 1);
    const FlatView first(300, 1, {11}), second(300, 1, {22});
    wide.interlace(first.view, 0);
    wide.interlace(second.view, 1);
    EXPECT_EQ(wide.at(149, 0), 22);
    EXPECT_EQ(wide.at(150, 0), 11);
    EXPECT_EQ(ParallaxTable(300, 0.8, 0.4).size(), 300u);
    for (const Case& c : cases) {
        FlipRig rig(c.n, c.views, 2, 3);
        std::vector<FlatView> views;
        for (int v = 0; v < c.views; ++v)
            views.emplace_back(2 * c.n, 3, std::vector<std::uint8_t>{std::uint8_t(10 + v)});
        for (int v = 0; v < c.views; ++v)
            rig.interlace(views[v].view, v);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2 * c.n; ++x) {
                const int owner = c.ownerOfPosition[x % c.n];
                EXPECT_EQ(rig.at(x, y), owner < 0 ? kUntouched : 10 + owner) << "n=" << c.n << " x=" << x;
            }
    }
}

// A view whose pixel value is its column (or row) number.
FlatView rampView(int length, bool alongRows) {
    FlatView ramp(alongRows ? length : 1, alongRows ? 1 : length, {0});
    for (int i = 0; i < length; ++i)
        ramp.pixels[i] = static_cast<std::uint8_t>(i);
    return ramp;
}

TEST(FlipKernel, ReadsViewColumnsPlainAndMirrored) {
    for (const bool mirror : {false, true}) {
        FlipRig rig(8, 4, 2, 1, false, mirror);
        const FlatView ramp = rampView(16, true);
        for (int v = 0; v < 4; ++v)
            rig.interlace(ramp.view, v);
        for (int period = 0; period < 2; ++period) {
            const int base = period * 8;
            for (int i = 0; i < 8; ++i) {
                // Mirrored: view v reads columns base + v c + 1 .. base + (v + 1) c in reverse order.
                const int column = mirror ? base + 8 - i : base + i;
                const int expected = column < 16 ? column : 255; // column 16 lies beyond the view
                EXPECT_EQ(rig.at(base + i, 0), expected) << "mirror=" << mirror << " x=" << base + i;
            }
        }
    }
}

TEST(FlipKernel, HorizontalStripsRunAlongRows) {
    FlipRig rig(8, 4, 2, 3, true);
    ASSERT_EQ(rig.geometry.bitmapWidth, 3);
    ASSERT_EQ(rig.geometry.bitmapHeight, 16);
    std::vector<FlatView> views;
    for (int v = 0; v < 4; ++v)
        views.emplace_back(3, 16, std::vector<std::uint8_t>{std::uint8_t(10 + v)});
    for (int v = 0; v < 4; ++v)
        rig.interlace(views[v].view, v);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(rig.at(x, y), 10 + (3 - (y % 8) / 2)) << "y=" << y;

    FlipRig mirrored(8, 4, 1, 1, true, true);
    const FlatView ramp = rampView(8, false);
    for (int v = 0; v < 4; ++v)
        mirrored.interlace(ramp.view, v);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(mirrored.at(0, y), y == 0 ? 255 : 8 - y) << y; // row 8 is beyond the view
}

TEST(FlipKernel, SamplesBeyondTheViewWidthArePaper) {
    FlipRig rig(8, 4, 2, 1);
    rig.context.boundWidth = 10; // the smallest view is 10 columns wide
    const FlatView ramp = rampView(16, true);
    for (int v = 0; v < 4; ++v)
        rig.interlace(ramp.view, v);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(rig.at(x, 0), x < 10 ? x : 255) << x;
}

TEST(FlipKernel, DepthAndScaleStretchTheView) {
    // d = 1 (k = 3), s = 1: s' = 1/3, so canvas period a reads view column (a - m) / 3 x 3.
    FlipRig rig(4, 2, 3, 1);
    rig.context.layout.depthFactor = 3;
    rig.context.layout.samplingScale = 1.0 / 3;
    const FlatView ramp = rampView(12, true);
    rig.interlace(ramp.view, 0); // positions 2 and 3
    // period 0: base 0 -> columns 2, 3 -> u = 6, 9
    EXPECT_EQ(rig.at(2, 0), 6);
    EXPECT_EQ(rig.at(3, 0), 9);
    // period 1: base 4 / 3 = 1 -> columns 3, 4 -> u = 9, 12 (12 is beyond the view: paper)
    EXPECT_EQ(rig.at(6, 0), 9);
    EXPECT_EQ(rig.at(7, 0), 255);
}

TEST(FlipKernel, IntensityKeepsWhiteStripsAndNarrowsDarkOnes) {
    struct Case {
        std::uint8_t grey;
        int level;
        int kept; // positions of the view's strip that keep view pixels
    };
    // n = 28, N = 4: c = 7. Black with f = 3 keeps round(7 x 4 / 7) = 4 positions;
    // with f = 1 (light) round(7 x 4 / 5) = 6.
    const Case cases[] = {{255, 3, 7}, {0, 3, 4}, {0, 0, 6}, {255, 0, 7}};
    for (const Case& c : cases) {
        FlipRig rig(28, 4, 1, 2);
        rig.options.blankBlue = 200;
        rig.context.blank = BlankColour(rig.options, false);
        rig.context.intensity = true;
        rig.context.factor = IntensityFactor(c.level);
        const FlatView flat(28, 2, {c.grey});
        rig.interlace(flat.view, 1); // positions 14 .. 20
        for (int i = 14; i < 21; ++i)
            EXPECT_EQ(rig.at(i, 1), i - 14 < c.kept ? c.grey : 200) << "grey=" << int(c.grey) << " i=" << i;
        EXPECT_EQ(rig.at(21, 1), kUntouched);
    }
}

TEST(FlipKernel, IntensityWeightsByDepth) {
    Sample white, black;
    for (int c = 0; c < 4; ++c) {
        white.channel[c] = 255;
        black.channel[c] = 0;
    }
    EXPECT_NEAR(IntensityWeight(white, 8, false, 4, 3), 1.0, 1e-12);
    EXPECT_NEAR(IntensityWeight(black, 8, false, 4, 3), 4.0 / 7.0, 1e-12);
    EXPECT_NEAR(IntensityWeight(white, 24, false, 4, 3), 1.0, 1e-9);
    EXPECT_NEAR(IntensityWeight(black, 24, false, 4, 3), 4.0 / 7.0, 1e-9);
    // CMYK: no ink is white, full black ink is black.
    Sample noInk;
    Sample fullBlack;
    fullBlack.channel[3] = 255;
    EXPECT_NEAR(IntensityWeight(noInk, 32, true, 4, 3), 1.0, 1e-9);
    EXPECT_NEAR(IntensityWeight(fullBlack, 32, true, 4, 3), 4.0 / 7.0, 1e-9);
    EXPECT_EQ(IntensityFactor(1), 1.66);
    EXPECT_EQ(IntensityFactor(2), 2.33);
}

TEST(FlipKernel, BlankColourChannels) {
    JobOptions options;
    options.blankRed = 10;
    options.blankGreen = 20;
    options.blankBlue = 30;
    options.blankAlpha = 40;
    const Sample bgra = BlankColour(options, false);
    EXPECT_EQ(bgra.channel[0], 30);
    EXPECT_EQ(bgra.channel[1], 20);
    EXPECT_EQ(bgra.channel[2], 10);
    EXPECT_EQ(bgra.channel[3], 40);
    options.blankRed = 255;
    options.blankGreen = 0;
    options.blankBlue = 255;
    const Sample magenta = BlankColour(options, true); // K = 0, M = 255
    EXPECT_EQ(magenta.channel[0], 0);
    EXPECT_EQ(magenta.channel[1], 255);
    EXPECT_EQ(magenta.channel[2], 0);
    EXPECT_EQ(magenta.channel[3], 0);
    options.blankRed = options.blankGreen = options.blankBlue = 0; // black would divide by 255 - K = 0
    const Sample black = BlankColour(options, true);
    EXPECT_EQ(black.channel[0], 0);
    EXPECT_EQ(black.channel[3], 255);
}

TEST(FlipKernel, ColourViewsKeepEveryChannel) {
    FlipRig rig(4, 2, 2, 2, false, false, 3);
    const FlatView red(8, 2, {0, 0, 250}); // blue, green, red
    const FlatView green(8, 2, {0, 240, 0});
    rig.interlace(red.view, 0);
    rig.interlace(green.view, 1);
    for (int x = 0; x < 8; ++x) {
        const bool first = x % 4 >= 2; // view 0 owns the end of every period
        EXPECT_EQ(rig.at(x, 1, 0), 0);
        EXPECT_EQ(rig.at(x, 1, 1), first ? 0 : 240);
        EXPECT_EQ(rig.at(x, 1, 2), first ? 250 : 0);
    }
}

TEST(ParallaxTable, IdentityWhenThePeriodFacesTheViewer) {
    const std::vector<int> straight = ParallaxTable(8, 0.8, 0.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(straight[i], i + 1);
    for (const double angle : {0.05, 0.3, 0.7, 1.2}) {
        const std::vector<int> table = ParallaxTable(8, 0.8, angle);
        for (int value : table) {
            EXPECT_GE(value, 1);
            EXPECT_LE(value, 8); // values beyond the period are limited to n
        }
    }
    const std::vector<int> one = ParallaxTable(1, 0.8, 0.5); // nothing to divide by n - 1
    EXPECT_EQ(one, std::vector<int>{1});
}

TEST(ParallaxTable, ValuesWorkedOutByHand) {
    struct Case {
        double lensAngle, periodAngle;
        std::vector<int> table;
    };
    // p(i + 1) = round(sin(l) (i + 1) / sin(l + Q) / f0), l from e0 down to a0 in n - 1 steps.
    const Case cases[] = {
        // 1.30, 2.51, 3.64, 4.68, 5.65, 6.53, 7.32, 8.00
        {0.8, 0.3, {1, 3, 4, 5, 6, 7, 7, 8}},
        // 2.11, 3.87, 5.34, 6.51, 7.39, 7.96, 8.18 (beyond the period: held at n), 8.00
        {0.8, 0.7, {2, 4, 5, 7, 7, 8, 8, 8}},
        // 2.19, 3.99, 5.48, 6.69, 7.61, 8.20, 8.39, 8.00
        {1.2, 0.5, {2, 4, 5, 7, 8, 8, 8, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParallaxTable(8, c.lensAngle, c.periodAngle), c.table)
            << c.lensAngle << " " << c.periodAngle;
}

TEST(ParallaxPass, StopsAtTheFirstIdentityTable) {
    // Far viewer: every period faces the viewer, the first table is the identity.
    FlipRig rig(8, 4, 6, 2);
    for (std::size_t i = 0; i < rig.pixels.size(); ++i)
        rig.pixels[i] = static_cast<std::uint8_t>(i % 48);
    const std::vector<std::uint8_t> before = rig.pixels;
    rig.parallaxSheet(0.48, 1e9);
    ScriptedUi ui;
    EXPECT_TRUE(FlipParallaxPass(rig.job, rig.geometry, CopyWriter(rig.canvas, rig.geometry), ui));
    EXPECT_EQ(ui.pumps, 1);
    EXPECT_EQ(rig.pixels, before);

    // A viewer close to the print: the edge periods are reordered by the table, the far
    // end with p(i), the near end mirrored; the pass never goes past the middle.
    rig.job.viewingDistance = 2; // mm: 0.2 cm = 20 canvas pixels
    EXPECT_TRUE(FlipParallaxPass(rig.job, rig.geometry, CopyWriter(rig.canvas, rig.geometry), ui));
    EXPECT_LE(ui.pumps, 1 + 3);
    const double lensAngle = 2 * std::atan(0.4 / (2 * 0.25));
    const std::vector<int> table = ParallaxTable(8, lensAngle, std::atan2(24.0, 20.0));
    bool moved = false;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rig.at(40 + i, 1), before[48 + 40 + table[i] - 1]) << i;
        EXPECT_EQ(rig.at(i, 1), before[48 + 8 - table[7 - i]]) << i;
        moved = moved || table[i] != i + 1;
    }
    EXPECT_TRUE(moved);
}

TEST(ParallaxPass, StopRequestEndsThePass) {
    FlipRig rig(8, 4, 4, 1);
    rig.parallaxSheet(0.32, 2);
    ScriptedUi ui;
    ui.stopWhenPumped = true;
    EXPECT_FALSE(FlipParallaxPass(rig.job, rig.geometry, CopyWriter(rig.canvas, rig.geometry), ui));
}

} // namespace
