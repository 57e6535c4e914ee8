// SPDX-License-Identifier: MIT
// Layer rendering: which columns each view fills, the placement a layer takes from its
// entry, and the per-row compositing of fixed-depth and depth-map layers over small
// hand-computed scenes.
#include "engine/layer_rendering.h"

#include "io/image_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

// V = 3, L = 10, W = 1: R = 30, scaleW = widthPx = 30; rearShift 1, frontShift 3, maxShift 3.
// With a source 36 columns wide the shifted space (scaleW + 2 maxShift - 1 = 35) maps one to
// one, so output position p of a layer with offset s samples source column p + s.
Geometry3D smallScene() {
    Geometry3DInput input;
    input.views = 3;
    input.lineScreen = 10;
    input.width = 1;
    input.height = 0.2;
    input.rear = 0.1;
    input.forward = 0.2;
    return compute3DGeometry(input);
}

constexpr int kSourceWidth = 36;

/// A source row whose colour is the column index, with the given coverage and depth bytes.
struct SourceRow {
    std::vector<std::uint32_t> colour;
    std::vector<std::uint8_t> coverage, depth, inside;
    explicit SourceRow(std::uint8_t depthByte = 0)
        : colour(kSourceWidth), coverage(kSourceWidth, 0), depth(kSourceWidth, depthByte),
          inside(kSourceWidth, 1) {
        for (int j = 0; j < kSourceWidth; ++j)
            colour[static_cast<std::size_t>(j)] = 1000u + static_cast<std::uint32_t>(j);
    }
    LayerRow view() const { return {colour.data(), coverage.data(), depth.data(), inside.data()}; }
};

std::vector<std::uint32_t> compositeOnce(const Geometry3D& g, const LayerPlacement& layer,
                                         const SourceRow& source, std::vector<std::uint32_t> start) {
    const ViewColumns columns = directViewColumns(g);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(g.job.widthPx) * 4);
    for (std::size_t x = 0; x < start.size(); ++x)
        storePixel(row.data() + x * 4, start[x], 4);
    CompositeScratch scratch;
    compositeLayerRow(g, columns, layer, source.view(), kSourceWidth, {0, 1, 2}, row.data(), 4, scratch);
    std::vector<std::uint32_t> out;
    for (std::int64_t x = 0; x < g.job.widthPx; ++x)
        out.push_back(loadPixel(row.data() + x * 4, 4));
    return out;
}

TEST(LayerRenderingTest, ViewsOwnTheirColumns) {
    struct Case {
        std::string what;
        int views, separators, boost;
        std::int64_t width;
        std::vector<std::vector<std::int64_t>> columns, positions;
    };
    auto geometry = [](int views, int separators, int boost, std::int64_t width) {
        Geometry3D g;
        g.views = views;
        g.sets = separators + 1;
        g.job.B = boost;
        g.job.N = views * g.sets;
        g.job.widthPx = g.job.scaleW = width;
        return g;
    };
    const std::vector<Case> cases = {
        {"B = 1: view v owns v + k V", 3, 0, 1, 7, {{0, 3, 6}, {1, 4}, {2, 5}}, {{0, 3, 6}, {1, 4}, {2, 5}}},
        {"two sets: set 0 views first, then set 1",
         2,
         1,
         1,
         8,
         {{0, 4}, {1, 5}, {2, 6}, {3, 7}},
         {{0, 4}, {1, 5}, {2, 6}, {3, 7}}},
        {"boost 2: two columns each, samples spread over the lenticule",
         2,
         0,
         2,
         8,
         {{0, 1, 4, 5}, {2, 3, 6, 7}},
         {{0, 2, 4, 6}, {0, 2, 4, 6}}},
    };
    for (const auto& c : cases) {
        const ViewColumns columns = directViewColumns(geometry(c.views, c.separators, c.boost, c.width));
        EXPECT_EQ(columns.columns, c.columns) << c.what;
        EXPECT_EQ(columns.positions, c.positions) << c.what;
    }
}

TEST(LayerRenderingTest, ResampledColumnsFollowTheLensViews) {
    Geometry3D g;
    g.views = 2;
    g.lineScreen = 1;
    g.resample = true;
    g.job.widthPx = g.job.scaleW = 9;
    g.job.actualW = 2; // Lc = 2 x 1 x 2 = 4 lens-view columns over 9 picture columns
    const ViewColumns columns = directViewColumns(g);
    // view of x: ((x x 3) / 8) mod 2 -> 0 0 0 1 1 1 0 0 1
    EXPECT_EQ(columns.columns[0], (std::vector<std::int64_t>{0, 1, 2, 6, 7}));
    EXPECT_EQ(columns.columns[1], (std::vector<std::int64_t>{3, 4, 5, 8}));
}

TEST(LayerRenderingTest, FixedDepthLayerSamplesItsShiftedColumn) {
    const Geometry3D g = smallScene();
    ASSERT_EQ(g.job.widthPx, 30);
    ASSERT_EQ(g.job.maxShift, 3);
    ASSERT_EQ(g.shiftedWidthMax(), 35);
    struct Case {
        int depth;
        bool zeroLock;
        std::vector<int> offsets; // per view
    };
    // f = -1, 0, 1 and r = 3, 0, -3: s = 3 + f + (r - f) x depth / 1000.
    const std::vector<Case> cases = {
        {0, false, {2, 3, 4}},   {1000, false, {6, 3, 0}}, {500, false, {4, 3, 2}},
        {250, false, {3, 3, 3}}, {0, true, {3, 3, 3}},
    };
    for (const auto& c : cases) {
        LayerPlacement layer;
        layer.firstOfSet = true;
        layer.depth = c.depth;
        layer.zeroLock = c.zeroLock;
        const auto out = compositeOnce(g, layer, SourceRow(), std::vector<std::uint32_t>(30, 0));
        for (int x = 0; x < 30; ++x)
            EXPECT_EQ(out[static_cast<std::size_t>(x)],
                      1000u + static_cast<std::uint32_t>(x + c.offsets[static_cast<std::size_t>(x % 3)]))
                << "depth " << c.depth << " column " << x;
    }
}

TEST(LayerRenderingTest, PlacementTakesTheLayerSettings) {
    struct Case {
        int depth, depthMode;
        bool hasDepthMap;
        int expectedDepth;
        bool expectedDepthMap;
    };
    const std::vector<Case> cases = {
        {700, 1, false, 700, false},
        {5000, 1, false, 1000, false}, // a damaged project never shifts past the forward parallax
        {-20, 1, false, 0, false},
        {500, 2, true, 500, true},
        {500, 2, false, 500, false}, // depth map mode without a map composites at the layer depth
    };
    for (const auto& c : cases) {
        ImageEntry entry("layer.tif");
        entry.depth = c.depth;
        entry.depthMode = c.depthMode;
        if (c.hasDepthMap) entry.depthMap = std::make_unique<ImageEntry>("layer-depth.tif");
        entry.transparencyMode = kTransparencyFixedColour;
        entry.keyColor = 0x123456;
        entry.variation = 1;
        entry.zeroLock = 1;
        const LayerPlacement placement = placementOf(entry, false);
        EXPECT_EQ(placement.depth, c.expectedDepth);
        EXPECT_EQ(placement.depthMap, c.expectedDepthMap);
        EXPECT_EQ(placement.rule.keyColour, 0x123456u);
        EXPECT_TRUE(placement.rule.variation);
        EXPECT_TRUE(placement.zeroLock);
    }
}

TEST(LayerRenderingTest, LaterLayersCompositeOverTheFirst) {
    const Geometry3D g = smallScene();
    SourceRow source;
    for (int j = 0; j < kSourceWidth; j += 2)
        source.colour[static_cast<std::size_t>(j)] = 0x808080u; // key colour
    for (int j = 0; j < kSourceWidth; ++j)
        source.inside[static_cast<std::size_t>(j)] = j < 30; // cropped at 30
    LayerPlacement layer;
    layer.depth = 1000; // offsets 6, 3, 0
    layer.rule = {kTransparencyFixedColour, false, false, false, 0x808080u};
    const std::vector<std::uint32_t> below(30, 7u);
    const auto out = compositeOnce(g, layer, source, below);
    const std::vector<int> offsets = {6, 3, 0};
    for (int x = 0; x < 30; ++x) {
        const int j = x + offsets[static_cast<std::size_t>(x % 3)];
        const std::uint32_t expected = (j % 2 == 0 || j >= 30) ? 7u : 1000u + static_cast<std::uint32_t>(j);
        EXPECT_EQ(out[static_cast<std::size_t>(x)], expected) << "column " << x << " source " << j;
    }
}

TEST(LayerRenderingTest, FlatDepthMapsMatchFixedDepthsAtBothEnds) {
    const Geometry3D g = smallScene();
    struct Case {
        std::uint8_t depthByte;
        int fixedDepth;
    };
    for (const Case& c : {Case{0, 0}, Case{255, 1000}}) {
        for (bool first : {true, false}) {
            LayerPlacement fixed;
            fixed.firstOfSet = first;
            fixed.depth = c.fixedDepth;
            fixed.rule.mode = kTransparencyMask;
            LayerPlacement mapped = fixed;
            mapped.depthMap = true;
            SourceRow source(c.depthByte);
            for (int j = 0; j < kSourceWidth; j += 5)
                source.coverage[static_cast<std::size_t>(j)] = 255;
            const std::vector<std::uint32_t> below(30, 9u);
            EXPECT_EQ(compositeOnce(g, mapped, source, below), compositeOnce(g, fixed, source, below))
                << "depth byte " << int(c.depthByte) << " first " << first;
        }
    }
}

TEST(LayerRenderingTest, DepthMapPixelsMoveByTheirOwnDepth) {
    // One view pair where only the middle of the source stands forward: in view 0 the
    // forward pixels land 4 columns right of the rear ones (offsets 2 rear, 6 forward).
    const Geometry3D g = smallScene();
    SourceRow source;
    for (int j = 10; j < 20; ++j)
        source.depth[static_cast<std::size_t>(j)] = 255;
    LayerPlacement layer;
    layer.firstOfSet = true;
    layer.depthMap = true;
    const auto out = compositeOnce(g, layer, source, std::vector<std::uint32_t>(30, 0));
    // View 0 columns 0, 3, 6, ...: rear pixel j lands at j - 2, forward pixel j at j - 6, so the
    // forward pixels 10..19 cover columns 4..13 and hide the rear pixels 6..9 and 20..
    EXPECT_EQ(out[0], 1002u);
    EXPECT_EQ(out[3], 1005u);
    EXPECT_EQ(out[6], 1012u); // forward 12 hides rear 8
    EXPECT_EQ(out[9], 1015u);
    EXPECT_EQ(out[12], 1018u);
    // Columns 14..17 lie between the last forward pixel (19 -> 13) and the next rear one (20 -> 18):
    // the fill takes the forward pixel up to the midpoint 15, the rear one from there.
    EXPECT_EQ(out[15], 1020u);
}

} // namespace
} // namespace lumivex
