// SPDX-License-Identifier: MIT
// Depth values of depth-map bytes, the 3D geometry and parallax per view, and the
// splatting of a depth-map row with run filling and nearest-wins.
#include "engine/depth.h"

#include "engine/run_output.h"
#include "io/picture_format.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::ScriptedUi;

TEST(DepthTest, DepthValueOfADepthMapByte) {
    struct Case {
        int g;
        bool scaled;
        int back, forward;
        int expected;
    };
    const std::vector<Case> cases = {
        {0, false, 0, 0, 0},           {128, false, 0, 0, 1280},    {255, false, 0, 0, 2550},
        {128, true, 200, 800, 1278}, // (200 x 255 + 600 x 128) / 100
        {0, true, 200, 800, 510},      {255, true, 200, 800, 2040}, {255, true, 0, 1000, 2550},
        {100, true, 800, 200, 1440},   // back in front of forward reverses the map: (204000 - 60000) / 100
        {255, true, -500, 5000, 2550}, // settings from a damaged project stay inside 0 .. 1000
        {300, false, 0, 0, 2550},      // a byte never exceeds 255
    };
    for (const auto& c : cases)
        EXPECT_EQ(depthValueOfByte(c.g, c.scaled, c.back, c.forward), c.expected)
            << "g " << c.g << " scaled " << c.scaled;
}

TEST(DepthTest, RearShiftMovesADepthZeroLayerAcrossTheViews) {
    Geometry3DInput input;
    input.views = 5;
    input.lineScreen = 40; // R = 200
    input.width = 2;
    input.height = 1;
    input.rear = 0.1;
    input.forward = 0;
    const Geometry3D g = compute3DGeometry(input);
    EXPECT_EQ(g.job.resolution, 200);
    EXPECT_EQ(g.job.rearShift, 10);
    EXPECT_EQ(g.job.frontShift, 0);
    EXPECT_EQ(g.job.maxShift, 10);
    const std::vector<int> expectedShift = {-10, -5, 0, 5, 10};
    for (int v = 0; v < 5; ++v) {
        EXPECT_EQ(layerOffset(g, v, 0, false) - g.job.maxShift, expectedShift[v]) << "view " << v;
        EXPECT_EQ(layerOffset(g, v, 1000, false), g.job.maxShift) << "forward parallax 0, view " << v;
        EXPECT_EQ(layerOffset(g, v, 0, true), g.job.maxShift) << "zero lock, view " << v;
    }
}

TEST(DepthTest, GeometryRoundsToWholeLenticules) {
    struct Case {
        std::string what;
        Geometry3DInput input;
        double resolution;
        std::int64_t scaleW, widthPx, heightPx;
        int frontShift, rearShift;
    };
    auto make = [](int views, double L, double W, double H, double fwd, double rear, int separators,
                   int boost, bool resample, bool viewFiles) {
        Geometry3DInput in;
        in.views = views;
        in.lineScreen = L;
        in.width = W;
        in.height = H;
        in.forward = fwd;
        in.rear = rear;
        in.imageSetSeparators = separators;
        in.boost = boost;
        in.resample = resample;
        in.resampleResolution = 300;
        in.viewFiles = viewFiles;
        return in;
    };
    const std::vector<Case> cases = {
        {"1001 wide rounds to 1000 with 4 views", make(4, 25, 10.01, 1, 0, 0, 0, 1, false, false), 100, 1001,
         1000, 100, 0, 0},
        {"a second image set doubles R and the lenticule", make(4, 25, 10.01, 1, 0, 0, 1, 1, false, false),
         200, 2002, 2000, 200, 0, 0},
        {"view files keep the unrounded width", make(4, 25, 10.01, 1, 0, 0, 0, 1, false, true), 100, 1001,
         1001, 100, 0, 0},
        {"boost multiplies sizes and shifts", make(5, 40, 1.01, 0.5, 0.05, 0.1, 0, 2, false, false), 200, 404,
         400, 200, 10, 20},
        {"resampling counts whole lenticules of the line screen",
         make(5, 40, 2.03, 1, 0.1, 0, 2, 1, true, false), 300, 609, 607, 300, 15, 0},
    };
    for (const auto& c : cases) {
        const Geometry3D g = compute3DGeometry(c.input);
        EXPECT_EQ(g.job.resolution, c.resolution) << c.what;
        EXPECT_EQ(g.job.scaleW, c.scaleW) << c.what;
        EXPECT_EQ(g.job.widthPx, c.widthPx) << c.what;
        EXPECT_EQ(g.job.heightPx, c.heightPx) << c.what;
        EXPECT_EQ(g.job.frontShift, c.frontShift) << c.what;
        EXPECT_EQ(g.job.rearShift, c.rearShift) << c.what;
        EXPECT_DOUBLE_EQ(g.job.actualW, static_cast<double>(c.widthPx) / c.resolution / c.input.boost)
            << c.what;
    }
}

TEST(DepthTest, SourceColumnsStayInsideThePicture) {
    Geometry3DInput input;
    input.views = 5;
    input.lineScreen = 40;
    input.width = 1;
    input.height = 1;
    input.rear = 0.1;
    input.forward = 0.1;
    const Geometry3D g = compute3DGeometry(input); // scaleW 200, maxShift 10
    const std::int64_t wm = 99;
    EXPECT_EQ(shiftedSourceColumn(g, 0, 0, wm), 0);
    EXPECT_EQ(shiftedSourceColumn(g, 199, 20, wm), wm); // the far corner of the shifted space
    EXPECT_EQ(shiftedSourceColumn(g, 100, 10, wm), (110 * 99) / 219);
    EXPECT_EQ(shiftedSourceColumn(g, 199, 1000, wm), wm); // bad offsets never leave the picture
    EXPECT_EQ(shiftedSourceColumn(g, 0, -1000, wm), 0);
    EXPECT_EQ(sourceRowOf(g, 199, 49), 49);
    EXPECT_EQ(sourceRowOf(g, 100, 49), (100 * 49) / 199);
}

// Destination X = j + 4 x d / 2550: depth 0 stays in place, depth 2550 moves 4 columns.
SplatPlacement fourColumnPlacement() {
    SplatPlacement placement;
    placement.shiftedWidthMax = 9;
    placement.sourceWidthMax = 9;
    placement.maxShift = 0;
    placement.rear = 0;
    placement.forward = -4;
    return placement;
}

std::vector<SplatSample> samplesOf(const std::vector<int>& depths, const std::vector<bool>& present) {
    std::vector<SplatSample> samples;
    for (std::size_t j = 0; j < depths.size(); ++j)
        samples.push_back({static_cast<std::uint32_t>(j + 1), depths[j], 0, present[j]});
    return samples;
}

std::string rowText(const DepthRowBuffer& buffer) {
    std::string text;
    for (std::int64_t x = 0; x < buffer.width(); ++x)
        text += buffer.filled(x) ? static_cast<char>('A' + buffer.colour(x) - 1) : '.';
    return text;
}

TEST(DepthTest, SplattingFillsRunsAndNearerPixelsWin) {
    struct Case {
        std::string what;
        std::vector<int> depths;
        std::vector<bool> present;
        std::int64_t width;
        std::string expected; // colour of each column: sample j is letter 'A' + j
    };
    const std::vector<Case> cases = {
        {"flat row lands in place", {0, 0, 0, 0}, {true, true, true, true}, 6, "ABCD.."},
        // C and D jump forward by 4; the gap 2..5 is filled B then C from the midpoint 3;
        // E and F fall back behind C and D and are hidden; D wins the tie at column 6.
        {"forward jump fills the gap, nearer pixels hide farther ones",
         {0, 0, 2550, 2550, 0, 0},
         {true, true, true, true, true, true},
         10,
         "ABBCCCDD.."},
        {"a transparent pixel ends the run: no fill across it",
         {0, 0, 2550},
         {true, false, true},
         8,
         "A.....C."},
        {"writes past the row end are dropped, the fill stops at the edge",
         {0, 0, 2550},
         {true, true, true},
         3,
         "ABB"},
    };
    for (const auto& c : cases) {
        DepthRowBuffer buffer(c.width);
        splatRow(samplesOf(c.depths, c.present), fourColumnPlacement(), buffer);
        EXPECT_EQ(rowText(buffer), c.expected) << c.what;
    }
}

TEST(DepthTest, SplattingLeftOfTheRowWritesNothingOutside) {
    SplatPlacement placement = fourColumnPlacement();
    placement.maxShift = 50; // every destination lies far left of the row
    DepthRowBuffer buffer(4);
    splatRow(samplesOf({0, 2550, 0, 2550}, {true, true, true, true}), placement, buffer);
    EXPECT_EQ(rowText(buffer), "....");
}

TEST(DepthTest, MergingBlendsByTheStoredWeight) {
    DepthRowBuffer buffer(3);
    buffer.write(0, 0x00FFFFFFu, 100, 0);
    buffer.write(1, 0x00FFFFFFu, 100, 255);
    const std::uint32_t below = 0x00102030u;
    EXPECT_EQ(buffer.mergedOver(0, below), 0x00FFFFFFu); // opaque
    EXPECT_EQ(buffer.mergedOver(1, below), below);       // fully transparent
    EXPECT_EQ(buffer.mergedOver(2, below), below);       // empty column
    buffer.clear();
    EXPECT_EQ(buffer.mergedOver(0, below), below);
    buffer.write(0, 0x00000000u, 10, 0);
    buffer.write(0, 0x00FFFFFFu, 5, 0); // farther: hidden
    EXPECT_EQ(buffer.colour(0), 0u);
}

// A forward parallax of 1e6 inches made shifts far beyond any picture and offsets
// computed after an int overflow (a print written anyway); runs now refuse such shifts
// with the too-large message, and the offsets of every shift a run accepts are exact.
TEST(DepthTest, ShiftsBeyondAnyPictureAreRefusedAndAcceptedOnesAreExact) {
    Geometry3DInput input;
    input.views = 1000;
    input.lineScreen = 40;
    input.forward = 1e6;
    const Geometry3D huge = compute3DGeometry(input);
    EXPECT_GT(huge.job.maxShift, kMaxPictureSide);
    ScriptedUi ui;
    EXPECT_TRUE(refuseOversizedOutput(huge.job, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Could not allocate memory for the output image!");

    Geometry3D largest = huge;
    largest.job.frontShift = largest.job.maxShift = kMaxPictureSide;
    largest.job.rearShift = 0;
    ScriptedUi quiet;
    EXPECT_FALSE(refuseOversizedOutput(largest.job, quiet));
    EXPECT_EQ(forwardParallax(largest, 0), kMaxPictureSide);
    EXPECT_EQ(forwardParallax(largest, 999), -kMaxPictureSide);
    EXPECT_EQ(layerOffset(largest, 999, 1000, false), 0);
}

} // namespace
} // namespace lumivex
