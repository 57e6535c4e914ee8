// SPDX-License-Identifier: MIT
// The direct 3D runs: which columns each view fills, the per-row compositing of
// fixed-depth and depth-map layers over small hand-computed scenes, and whole runs
// of a layered scene in memory and streamed from files.
#include "engine/process_3d.h"

#include "engine/process.h"
#include "engine/process_context.h"
#include "layer_scene.h"
#include "project/project_file.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cstdlib>
#include <functional>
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

TEST(Process3dTest, ViewsOwnTheirColumns) {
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

TEST(Process3dTest, ResampledColumnsFollowTheLensViews) {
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

TEST(Process3dTest, FixedDepthLayerSamplesItsShiftedColumn) {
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

TEST(Process3dTest, PlacementTakesTheLayerSettings) {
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

TEST(Process3dTest, LaterLayersCompositeOverTheFirst) {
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

TEST(Process3dTest, FlatDepthMapsMatchFixedDepthsAtBothEnds) {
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

TEST(Process3dTest, DepthMapPixelsMoveByTheirOwnDepth) {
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

// A scene of every kind of layer over a background, each covering its own columns:
//  0 background (fixed, depth 0)
//  1 green layer with a "-mask.bmp" companion: transparent (mask 255) left of source column 18 (depth 500)
//  2 blue RGBA layer: opaque (alpha 0) left of source column 6 (depth 1000)
//  3 animation object of three frames, frame k red 10 x (k + 1) from source column 30, black (the key)
//  elsewhere 4 layer with a flat "-depth.tif" map of 255: colour (1, 2, 3) in source columns 24 .. 29, black
//  elsewhere
using testing::Rgba;

void writeEveryKindScene(const testing::TempFolder& folder, std::vector<ImageEntry>& list) {
    using namespace testing;
    const int w = kSceneWidth, h = kSceneHeight;
    writePicture(testing::fileIn(folder, "bg.tif"), w, h, 24, backgroundPixel);
    writePicture(testing::fileIn(folder, "masked.tif"), w, h, 24, [](int, int) {
        return Rgba{0, 255, 0, 0};
    });
    writePicture(testing::fileIn(folder, "masked-mask.bmp"), w, h, 8, [](int x, int) {
        return Rgba{x < 18 ? 255 : 0, 0, 0, 0};
    });
    writePicture(testing::fileIn(folder, "alpha.tif"), w, h, 32, [](int x, int) {
        return Rgba{0, 0, 255, x < 6 ? 0 : 255};
    });
    for (int k = 0; k < 3; ++k)
        writePicture(testing::fileIn(folder, "frame" + std::to_string(k) + ".tif"), w, h, 24,
                     [k](int x, int) {
                         return x >= 30 ? Rgba{10 * (k + 1), 0, 0, 0} : Rgba{};
                     });
    writePicture(testing::fileIn(folder, "deep.tif"), w, h, 24, [](int x, int) {
        return x >= 24 && x < 30 ? Rgba{1, 2, 3, 0} : Rgba{};
    });
    writePicture(testing::fileIn(folder, "deep-depth.tif"), w, h, 8, [](int, int) {
        return Rgba{255, 0, 0, 0};
    });

    list.clear();
    for (const char* name : {"bg.tif", "masked.tif", "alpha.tif"})
        list.emplace_back(testing::fileIn(folder, name));
    ImageEntry& animation = list.emplace_back("/// 3D Animation Object (double click to expand) ///");
    for (int k = 0; k < 3; ++k)
        animation.layers.emplace_back(testing::fileIn(folder, "frame" + std::to_string(k) + ".tif"));
    animation.layerCount = 3;
    list.emplace_back(testing::fileIn(folder, "deep.tif"));
    for (ImageEntry& entry : list)
        entry.identify();
}

Rgba expectedEveryKind(int x, int y) {
    using namespace testing;
    const int v = x % 3;
    Rgba pixel = backgroundPixel(x + kOffsetRear[v], y);
    if (x + kOffsetMiddle[v] >= 18) pixel = {0, 255, 0, 0};
    const int front = x + kOffsetFront[v];
    if (front < 6) pixel = {0, 0, 255, 0};
    if (front >= 30) pixel = {10 * (v + 1), 0, 0, 0};
    if (front >= 24 && front < 30) pixel = {1, 2, 3, 0};
    return pixel;
}

/// Runs Process on `list` into out.tif of `folder` with `strategy` forced; the print read back.
testing::WrittenTiff processInto(std::vector<ImageEntry>& list, SettingsRecord& settings, Strategy strategy,
                                 const testing::TempFolder& folder, testing::ScriptedUi& ui) {
    ProcessContext context(ui, settings, list);
    context.strategy = strategy;
    context.outputPath = folder.path() / "out.tif";
    EXPECT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages.front().text);
    EXPECT_EQ(context.strategyUsed, strategy);
    return testing::readPrint(context.outputPath);
}

TEST(Process3dTest, LayeredSceneIsTheSameInMemoryAndStreamed) {
    testing::TempFolder folder;
    for (Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        std::vector<ImageEntry> list;
        writeEveryKindScene(folder, list);
        SettingsRecord settings = testing::tinyPrintSettings();
        testing::ScriptedUi ui;
        const testing::WrittenTiff out = processInto(list, settings, strategy, folder, ui);
        EXPECT_EQ(settings.useSeparators, 0); // restored
        ASSERT_EQ(out.width, testing::kPrintWidth);
        ASSERT_EQ(out.height, testing::kPrintHeight);
        EXPECT_EQ(out.artist.rfind("FINAL: IMAGES=5 BOOST=1 LPI=10 X=1inch Y=0.2inch LPI=10 VERT", 0), 0u)
            << out.artist;
        EXPECT_FLOAT_EQ(out.xResolution, 30.0f);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                ASSERT_EQ(out.at(x, y), expectedEveryKind(x, y))
                    << "strategy " << static_cast<int>(strategy) << " at " << x << "," << y;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    }
}

// Colour separations: one 8-bit file per channel next to the output, each byte stored as
// 255 minus the value, the same from both strategies; no combined print.
TEST(Process3dTest, ColourSeparationsAreWrittenByBothStrategies) {
    testing::TempFolder folder;
    for (Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        std::vector<ImageEntry> list;
        writeEveryKindScene(folder, list);
        SettingsRecord settings = testing::tinyPrintSettings();
        settings.colorSeparations = 1;
        testing::ScriptedUi ui;
        ProcessContext context(ui, settings, list);
        context.strategy = strategy;
        context.outputPath = folder.path() / "out.tif";
        ASSERT_EQ(runProcess(context), 0) << (ui.messages.empty() ? "" : ui.messages.front().text);
        EXPECT_FALSE(std::filesystem::exists(context.outputPath)) << static_cast<int>(strategy);
        const char* suffixes[] = {"-r", "-g", "-b"};
        for (int channel = 0; channel < 3; ++channel) {
            const std::filesystem::path file =
                folder.path() / (std::string("out") + suffixes[channel] + ".tif");
            const testing::TiffPixels separation = testing::readTiff(file);
            ASSERT_EQ(separation.width, testing::kPrintWidth) << file;
            ASSERT_EQ(separation.channels, 1) << file;
            for (int y = 0; y < separation.height; ++y)
                for (int x = 0; x < separation.width; ++x) {
                    const Rgba expected = expectedEveryKind(x, y);
                    const int value = channel == 0 ? expected.r : channel == 1 ? expected.g : expected.b;
                    ASSERT_EQ(separation.at(x, y)[0], 255 - value)
                        << "strategy " << static_cast<int>(strategy) << " " << file << " at " << x << ","
                        << y;
                }
            std::filesystem::remove(file);
        }
    }
}

// "Crop Images to Same Size" (the default answer when shapes differ): a layer wider and
// taller than the background is sampled over the common size from its top left, so the
// print equals that of the same layer cut to the background's size beforehand.
TEST(Process3dTest, CropToSameSizeSamplesTheTopLeftOfEveryLayer) {
    using testing::Rgba;
    const int w = testing::kSceneWidth, h = testing::kSceneHeight;
    auto layer = [](int x, int y) { return x >= 12 && x < 24 ? Rgba{5 * x, 7 * y, 9, 0} : Rgba{}; };
    testing::TempFolder folder;
    testing::writePicture(testing::fileIn(folder, "bg.tif"), w, h, 24, testing::backgroundPixel);
    testing::writePicture(testing::fileIn(folder, "cut.tif"), w, h, 24, layer);
    // 10 more columns and 3 more rows (at the bottom) that the crop leaves out
    testing::writePicture(testing::fileIn(folder, "large.tif"), w + 10, h + 3, 24, [&](int x, int y) {
        return x < w && y < h ? layer(x, y) : Rgba{200, 200, 200, 0};
    });
    for (Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        std::vector<testing::WrittenTiff> prints;
        for (const char* name : {"cut.tif", "large.tif"}) {
            std::vector<ImageEntry> list;
            list.emplace_back(testing::fileIn(folder, "bg.tif"));
            list.emplace_back(testing::fileIn(folder, name));
            SettingsRecord settings = testing::tinyPrintSettings();
            testing::ScriptedUi ui;
            ui.choiceAnswers = {0}; // crop to the same size (or "No Boost" when not asked)
            prints.push_back(processInto(list, settings, strategy, folder, ui));
            const bool asked = std::any_of(ui.choices.begin(), ui.choices.end(), [](const auto& choice) {
                return choice.title == "Files Have Different Aspect Ratios!";
            });
            EXPECT_EQ(asked, std::string(name) == "large.tif") << name;
        }
        ASSERT_EQ(prints[0].width, testing::kPrintWidth);
        EXPECT_TRUE(prints[0] == prints[1]) << "strategy " << static_cast<int>(strategy);
    }
}

TEST(Process3dTest, HeadlessRunOfALayeredProjectWritesThePrint) {
    // The program beside this test: `lumivex --process PROJECT.f3d --output OUT.tif`.
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lumivex";
    if (!std::filesystem::is_regular_file(program)) GTEST_SKIP() << "the lumivex program is not built";
    testing::TempFolder folder;
    std::vector<ImageEntry> list;
    writeEveryKindScene(folder, list);
    SettingsRecord settings = testing::tinyPrintSettings();
    testing::ScriptedUi ui;
    const std::filesystem::path project = folder.path() / "scene.f3d";
    ASSERT_TRUE(saveProject(project, settings, list, 0, ui));
    for (const char* strategy : {"memory", "streaming"}) {
        const std::filesystem::path output = folder.path() / (std::string("print-") + strategy + ".tif");
        const std::string command = "'" + program.string() + "' --process '" + project.string() +
                                    "' --output '" + output.string() + "' --strategy " + strategy +
                                    " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const testing::WrittenTiff out = testing::readPrint(output);
        ASSERT_EQ(out.width, testing::kPrintWidth) << strategy;
        ASSERT_EQ(out.height, testing::kPrintHeight) << strategy;
        EXPECT_EQ(out.artist.rfind("FINAL: IMAGES=5 BOOST=1", 0), 0u) << out.artist;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                ASSERT_EQ(out.at(x, y), expectedEveryKind(x, y)) << strategy << " at " << x << "," << y;
    }
}

// Pictures 72 x 12 map one to one when the print doubles its pixels (boost 2, or a second
// image set doubling R): scaleW 60, maxShift 6, shifted space 60 + 12 - 1 = 71.
// Offsets of views 0, 1, 2: depth 0 -> 3, 6, 9; depth 500 -> 7, 6, 5; depth 1000 -> 12, 6, 0.
TEST(Process3dTest, BoostAndImageSetsLayTheViewsIntoTheLenticule) {
    using testing::writePicture;
    testing::TempFolder folder;
    writePicture(testing::fileIn(folder, "bg.tif"), 72, 12, 24, testing::backgroundPixel);
    writePicture(testing::fileIn(folder, "square.tif"), 72, 12, 24, [](int x, int) {
        return x >= 24 && x < 48 ? Rgba{200, 100, 50, 0} : Rgba{};
    });
    writePicture(testing::fileIn(folder, "grey.tif"), 72, 12, 24, [](int x, int) {
        return Rgba{100 + x, 100, 100, 0};
    });
    const std::array<int, 3> rear = {3, 6, 9}, middle = {7, 6, 5}, front = {12, 6, 0};
    auto scenePixel = [&](int view, std::int64_t position, int y) {
        const auto v = static_cast<std::size_t>(view);
        const std::int64_t j = position + front[v];
        if (j >= 24 && j < 48) return Rgba{200, 100, 50, 0};
        return testing::backgroundPixel(static_cast<int>(position + rear[v]), y);
    };
    struct Case {
        std::string what;
        bool imageSets;
        std::function<Rgba(int x, int y)> expected;
    };
    const std::vector<Case> cases = {
        {"boost 2: two columns per view, samples 3 apart", false,
         [&](int x, int y) {
             const int view = (x % 6) / 2;
             return scenePixel(view, (x / 6) * 6 + (x % 2) * 3, y);
         }},
        {"two image sets: the views of set 0, then those of set 1", true,
         [&](int x, int y) {
             const int picture = x % 6;
             if (picture < 3) return scenePixel(picture, x, y);
             return Rgba{100 + x + middle[static_cast<std::size_t>(picture - 3)], 100, 100, 0};
         }},
    };
    for (const auto& c : cases) {
        for (Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
            std::vector<ImageEntry> list;
            list.emplace_back(testing::fileIn(folder, "bg.tif"));
            list.emplace_back(testing::fileIn(folder, "square.tif"));
            if (c.imageSets) {
                list.emplace_back("*** New 3D Image ***");
                list.emplace_back(testing::fileIn(folder, "grey.tif"));
            }
            for (ImageEntry& entry : list)
                entry.identify();
            SettingsRecord settings = testing::tinyPrintSettings();
            settings.useSeparators = 1; // switched off for the run, back on afterwards
            settings.separatorRatio = 2;
            testing::ScriptedUi ui;
            if (!c.imageSets) ui.choiceAnswers = {1}; // "Resolution Enhancement": level 2
            const testing::WrittenTiff out = processInto(list, settings, strategy, folder, ui);
            EXPECT_EQ(settings.useSeparators, 1) << c.what;
            ASSERT_EQ(out.width, 60) << c.what;
            ASSERT_EQ(out.height, 12) << c.what;
            EXPECT_FLOAT_EQ(out.xResolution, 60.0f) << c.what; // 6 pictures x B x L, or 3 x 2 x 10
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                    ASSERT_EQ(out.at(x, y), c.expected(x, y))
                        << c.what << ", strategy " << static_cast<int>(strategy) << " at " << x << "," << y;
        }
    }
}

TEST(Process3dTest, ResampledRunWithMarksIsTheSameInMemoryAndStreamed) {
    testing::TempFolder folder;
    std::vector<testing::WrittenTiff> outputs;
    for (Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        std::vector<ImageEntry> list;
        writeEveryKindScene(folder, list);
        SettingsRecord settings = testing::tinyPrintSettings();
        settings.resampleOutput = 1;
        settings.resampleResolution = 300;
        settings.alignmentMarks = 1;
        for (auto& size : settings.markSizes)
            size = 0; // 0.25 inch: 75 pixels at 300 per inch
        testing::ScriptedUi ui;
        outputs.push_back(processInto(list, settings, strategy, folder, ui));
        const testing::WrittenTiff& out = outputs.back();
        EXPECT_EQ(out.width, 300 + 2 * 75);
        EXPECT_EQ(out.height, 60 + 2 * 75);
        EXPECT_FLOAT_EQ(out.xResolution, 300.0f);
        EXPECT_NE(out.artist.find(" RESAMPLE=300"), std::string::npos) << out.artist;
    }
    ASSERT_EQ(outputs[0].bytes.size(), outputs[1].bytes.size());
    EXPECT_TRUE(outputs[0] == outputs[1]);
    // The top margin carries the marks: dark runs and light gaps.
    bool dark = false, light = false;
    for (int x = 75; x < 375; ++x) {
        const Rgba p = outputs[0].at(x, 10);
        dark = dark || (p.r < 128 && p.g < 128 && p.b < 128);
        light = light || (p.r > 128 && p.g > 128 && p.b > 128);
    }
    EXPECT_TRUE(dark && light);
}

TEST(Process3dTest, ConfirmedAbortLeavesNoOutput) {
    testing::TempFolder folder;
    for (Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        for (Answer answer : {Answer::Yes, Answer::No}) {
            std::vector<ImageEntry> list;
            writeEveryKindScene(folder, list);
            SettingsRecord settings = testing::tinyPrintSettings();
            testing::ScriptedUi ui;
            ui.abortAfterPumps = 0;
            ui.answers = {answer};
            ProcessContext context(ui, settings, list);
            context.strategy = strategy;
            context.outputPath = folder.path() / "out.tif";
            std::filesystem::remove(context.outputPath);
            const bool aborted = answer == Answer::Yes;
            EXPECT_EQ(runProcess(context), aborted ? 1 : 0);
            ASSERT_FALSE(ui.questions.empty());
            EXPECT_EQ(ui.questions.front().text, "Are you sure you want to abort?");
            EXPECT_EQ(std::filesystem::exists(context.outputPath), !aborted);
            int files = 0;
            for (const auto& item : std::filesystem::directory_iterator(folder.path()))
                files += item.path().filename().string().rfind("out", 0) == 0 ? 1 : 0;
            EXPECT_EQ(files, aborted ? 0 : 1) << "no partial file is left behind";
        }
    }
}

TEST(Process3dTest, CmykLayersMakeACmykPrint) {
    testing::TempFolder folder;
    const int w = testing::kSceneWidth, h = testing::kSceneHeight;
    testing::writeTiff(folder / "bg.tif", w, h, 4, [](int x, int, int sample) {
        return static_cast<std::uint8_t>(sample == 0 ? x : sample == 3 ? 30 : 0);
    });
    // Magenta from source column 18; all-zero samples (the key colour 0) elsewhere.
    testing::writeTiff(folder / "over.tif", w, h, 4, [](int x, int, int sample) {
        if (x < 18) return std::uint8_t{0};
        return static_cast<std::uint8_t>(sample == 1 ? 200 : sample == 3 ? 5 : 0);
    });
    for (Strategy strategy : {Strategy::InMemory, Strategy::Streaming}) {
        std::vector<ImageEntry> list;
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, "over.tif"));
        for (ImageEntry& entry : list)
            entry.identify();
        SettingsRecord settings = testing::tinyPrintSettings();
        testing::ScriptedUi ui;
        const testing::WrittenTiff out = processInto(list, settings, strategy, folder, ui);
        EXPECT_EQ(out.channels, 4);
        // Cyan, magenta and yellow of the written print (black is not compared here).
        ASSERT_EQ(out.width, testing::kPrintWidth);
        for (int x = 0; x < out.width; ++x) {
            const int v = x % 3;
            const Rgba expected = x + testing::kOffsetFront[static_cast<std::size_t>(v)] >= 18
                                      ? Rgba{0, 200, 0, 0}
                                      : Rgba{x + testing::kOffsetRear[static_cast<std::size_t>(v)], 0, 0, 0};
            EXPECT_EQ(out.at(x, 2), expected) << "strategy " << static_cast<int>(strategy) << " column " << x;
        }
    }
}

TEST(Process3dTest, SetupChecksStopBeforeAnythingIsWritten) {
    struct Case {
        std::string what;
        double forward, rear;
        int views;
        std::vector<Answer> answers;
        std::string message;  // first message shown, "" for none
        std::string question; // first question asked, "" for none
        bool written;
    };
    const std::vector<Case> cases = {
        {"negative rear parallax",
         0.2,
         -0.1,
         3,
         {},
         "Negative separation values do not make sense!",
         "",
         false},
        {"negative forward parallax",
         -0.2,
         0.1,
         3,
         {},
         "Negative separation values do not make sense!",
         "",
         false},
        {"both zero, answered No", 0, 0, 3, {Answer::No}, "", "Both separtation values are zero", false},
        {"both zero, answered Yes", 0, 0, 3, {Answer::Yes}, "", "Both separtation values are zero", true},
        {"one view", 0.2, 0.1, 1, {}, "It does not make sense to generate less than two views!", "", false},
    };
    testing::TempFolder folder;
    testing::writePicture(testing::fileIn(folder, "bg.tif"), 36, 6, 24, testing::backgroundPixel);
    for (const auto& c : cases) {
        std::vector<ImageEntry> list;
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        SettingsRecord settings = testing::tinyPrintSettings();
        settings.parallaxForward = c.forward;
        settings.parallaxRear = c.rear;
        settings.viewCount = c.views;
        testing::ScriptedUi ui;
        ui.answers.assign(c.answers.begin(), c.answers.end());
        ProcessContext context(ui, settings, list);
        context.outputPath = folder.path() / "out.tif";
        std::filesystem::remove(context.outputPath);
        EXPECT_EQ(runProcess(context), c.written ? 0 : 1) << c.what;
        EXPECT_EQ(std::filesystem::exists(context.outputPath), c.written) << c.what;
        if (!c.message.empty()) {
            ASSERT_FALSE(ui.messages.empty()) << c.what;
            EXPECT_EQ(ui.messages.front().text, c.message) << c.what;
        }
        if (!c.question.empty()) {
            ASSERT_FALSE(ui.questions.empty()) << c.what;
            EXPECT_EQ(ui.questions.front().text.rfind(c.question, 0), 0u) << c.what;
        }
    }
}

// A print wider than 32-bit sizes allow is refused with the allocation message before
// any view column list or row is made, for the direct run and for view files.
TEST(Process3dTest, OutputBeyondThirtyTwoBitSizesIsRefused) {
    struct Case {
        std::string what;
        Strategy strategy;
        bool viewFiles;
    };
    const std::vector<Case> cases = {
        {"direct, in memory", Strategy::InMemory, false},
        {"direct, streamed", Strategy::Streaming, false},
        {"view files", Strategy::Auto, true},
    };
    testing::TempFolder folder;
    testing::writePicture(testing::fileIn(folder, "bg.tif"), 36, 6, 24, testing::backgroundPixel);
    for (const Case& c : cases) {
        std::vector<ImageEntry> list;
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        SettingsRecord settings = testing::tinyPrintSettings();
        settings.outputWidth = 1e8; // 30 pixels per inch: scaleW 3e9
        settings.generateViewFiles = c.viewFiles;
        testing::ScriptedUi ui;
        ProcessContext context(ui, settings, list);
        context.outputPath = folder.path() / "out.tif";
        context.strategy = c.strategy;
        EXPECT_EQ(runProcess(context), 1) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, "Could not allocate memory for the output image!") << c.what;
        EXPECT_FALSE(std::filesystem::exists(context.outputPath)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out000.tif")) << c.what;
    }
}

TEST(Process3dTest, AnimationObjectWithoutFramesIsRefused) {
    testing::TempFolder folder;
    testing::writePicture(testing::fileIn(folder, "bg.tif"), 36, 6, 24, testing::backgroundPixel);
    std::vector<ImageEntry> list;
    list.emplace_back(testing::fileIn(folder, "bg.tif"));
    list.emplace_back("/// 3D Animation Object (double click to expand) ///");
    for (ImageEntry& entry : list)
        entry.identify();
    SettingsRecord settings = testing::tinyPrintSettings();
    testing::ScriptedUi ui;
    ProcessContext context(ui, settings, list);
    context.outputPath = folder.path() / "out.tif";
    EXPECT_EQ(runProcess(context), 1);
    EXPECT_FALSE(std::filesystem::exists(context.outputPath));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(context.selected, 1);
}

} // namespace
} // namespace lumivex
