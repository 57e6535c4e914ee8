// SPDX-License-Identifier: MIT
// The demo scene: how views shift and stack layers, the layers of the scene, and the
// files written for the prints (views, flip pictures, layers with their masks and
// depth map, and the Lumivex project that stacks them).
#include "scene.h"
#include "scene_files.h"

#include "io/ui_service.h"
#include "platform/freeimage_handles.h"
#include "project/project_file.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace demo {
namespace {

namespace fs = std::filesystem;

// A layer of `size` that is clear except for one column of `colour` at view column
// `column` (as seen by the centre camera), with `depth` on every row.
SceneLayer markedLayer(const SceneSize& size, int column, Rgba colour, float depth) {
    SceneLayer layer{"marked", Picture(size.width + 2 * size.maxShift(), size.height),
                     std::vector<float>(static_cast<std::size_t>(size.height), depth)};
    for (int y = 0; y < size.height; ++y)
        layer.picture.at(column + size.maxShift(), y) = colour;
    return layer;
}

// The view columns of row y where the red part is over one half.
std::vector<int> redColumns(const Picture& view, int y) {
    std::vector<int> columns;
    for (int x = 0; x < view.width; ++x)
        if (view.at(x, y).r > 0.5f) columns.push_back(x);
    return columns;
}

TEST(SceneView, FarRowsMoveWithTheCameraNearRowsAgainstIt) {
    const SceneSize size{150, 4, 8}; // maxShift 2
    ASSERT_EQ(size.maxShift(), 2);
    struct Case {
        float depth;
        float camera;
        int column; // where the marked column 40 appears
    };
    const Case cases[] = {
        {0.0f, -1, 38}, {0.0f, 0, 40},  {0.0f, 1, 42},  // far: with the camera, maxShift at the ends
        {1.0f, -1, 42}, {1.0f, 1, 38},                  // near: against it
        {0.5f, -1, 40}, {0.5f, 1, 40},                  // the zero-parallax plane stays
        {0.25f, 1, 41}, {0.75f, 1, 39}, {0.75f, -1, 41} // halfway: half the shift
    };
    for (const Case& c : cases) {
        const std::vector<SceneLayer> layers = {markedLayer(size, 40, {1, 0, 0, 1}, c.depth)};
        const Picture view = RenderView(layers, size, c.camera);
        EXPECT_EQ(redColumns(view, 0), std::vector<int>{c.column}) << c.depth << " " << c.camera;
    }
    EXPECT_FLOAT_EQ(CameraPosition(0, 8), -1);
    EXPECT_FLOAT_EQ(CameraPosition(7, 8), 1);
    EXPECT_FLOAT_EQ(CameraPosition(2, 5), 0);
}

TEST(SceneView, RowsOfOneLayerMoveByTheirOwnDepthAndNearLayersCoverFarOnes) {
    const SceneSize size{150, 2, 8};
    SceneLayer floor = markedLayer(size, 40, {1, 0, 0, 1}, 0);
    floor.rowDepth[1] = 1; // the lower row is near
    // A half-clear blue card at the zero-parallax depth over column 42.
    const SceneLayer card = markedLayer(size, 42, {0, 0, 0.5f, 0.5f}, kZeroParallaxDepth);
    const Picture view = RenderView({floor, card}, size, 1);
    EXPECT_EQ(redColumns(view, 0), std::vector<int>{});   // moved to 42, under the card: half red
    EXPECT_EQ(redColumns(view, 1), std::vector<int>{38}); // against the camera
    EXPECT_FLOAT_EQ(view.at(42, 0).r, 0.5f);
    EXPECT_FLOAT_EQ(view.at(42, 0).b, 0.5f);
    EXPECT_FLOAT_EQ(view.at(42, 0).a, 1.0f);
}

TEST(SceneLayers, StackFarToNearOverAnOpaqueBackdropThatRecedes) {
    const SceneSize size{240, 160, 8};
    for (const Daylight daylight : {Daylight::day, Daylight::night}) {
        const std::vector<SceneLayer> layers = BuildSceneLayers(size, daylight);
        ASSERT_GE(layers.size(), 4u);
        const SceneLayer& backdrop = layers.front();
        for (const Rgba& p : backdrop.picture.pixels)
            ASSERT_FLOAT_EQ(p.a, 1.0f);
        EXPECT_FALSE(backdrop.flat());
        EXPECT_EQ(backdrop.rowDepth.front(), 0.0f);              // the sky is farthest
        EXPECT_GT(backdrop.rowDepth.back(), kZeroParallaxDepth); // the floor comes nearest at the bottom
        EXPECT_TRUE(std::is_sorted(backdrop.rowDepth.begin(), backdrop.rowDepth.end()));
        float previous = 0;
        for (std::size_t i = 1; i < layers.size(); ++i) {
            const SceneLayer& layer = layers[i];
            EXPECT_EQ(layer.picture.width, size.width + 2 * size.maxShift()) << layer.name;
            EXPECT_TRUE(layer.flat()) << layer.name;
            EXPECT_GE(layer.rowDepth.front(), previous) << layer.name;
            previous = layer.rowDepth.front();
            float covered = 0;
            for (const Rgba& p : layer.picture.pixels)
                covered += p.a;
            EXPECT_GT(covered, 20.0f) << layer.name; // something to see, not a clear sheet
        }
        EXPECT_GT(previous, kZeroParallaxDepth); // something stands out in front of the print
    }
}

// A temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        root_ =
            fs::temp_directory_path() / ("scene-test-" + std::to_string(random()) + std::to_string(random()));
        platform::installFreeImageMessageHandler();
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path operator/(const std::string& name) const { return root_ / name; }
    const fs::path& path() const { return root_; }

private:
    fs::path root_;
};

platform::FreeImageBitmap loadPng(const fs::path& path) {
    return platform::FreeImageBitmap(FreeImage_Load(FIF_PNG, path.c_str(), 0));
}

double meanBrightness(FIBITMAP* bitmap) {
    double sum = 0;
    const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < width * 3; ++x)
            sum += line[x];
    }
    return sum / (width * height * 3);
}

TEST(SceneFiles, ViewsFlipPicturesLayersAndTheirProject) {
    TempFolder folder;
    const SceneSize size{120, 80, 5};
    ASSERT_EQ(WriteSceneFiles(folder / "scene", size), "");
    const fs::path scene = folder / "scene";

    for (int view = 0; view < size.views; ++view) {
        const auto picture = loadPng(scene / ViewFileName(view));
        ASSERT_TRUE(picture) << view;
        EXPECT_EQ(FreeImage_GetWidth(picture.get()), 120u);
        EXPECT_EQ(FreeImage_GetHeight(picture.get()), 80u);
        EXPECT_EQ(FreeImage_GetBPP(picture.get()), 24u);
    }
    EXPECT_FALSE(fs::exists(scene / ViewFileName(size.views)));
    const auto day = loadPng(scene / "flip-day.png"), night = loadPng(scene / "flip-night.png");
    ASSERT_TRUE(day && night);
    EXPECT_LT(meanBrightness(night.get()), meanBrightness(day.get()) / 2);

    // The project lists the layers far to near; every layer but the first is blended
    // through its mask at its own fixed depth, the first recedes along its depth map.
    lumivex::HeadlessUiService ui;
    const auto project = lumivex::loadProject(scene / kLayeredProjectName, ui);
    ASSERT_TRUE(project);
    ASSERT_FALSE(project->cancelled);
    const std::vector<SceneLayer> layers = BuildSceneLayers(size, Daylight::day);
    ASSERT_EQ(project->entries.size(), layers.size());
    EXPECT_TRUE(project->settings.is3d());
    EXPECT_EQ(project->settings.viewCount, size.views);
    EXPECT_DOUBLE_EQ(project->settings.lineScreen, kLayeredLinesPerInch);
    EXPECT_DOUBLE_EQ(project->settings.outputWidth, kLayeredWidthInches);
    // The parallax moves the farthest layer by its margin at the outermost views, as our views do.
    EXPECT_DOUBLE_EQ(project->settings.parallaxRear, 2 * kLayeredWidthInches * size.maxShift() / size.width);
    EXPECT_DOUBLE_EQ(project->settings.parallaxForward, project->settings.parallaxRear);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const lumivex::ImageEntry& entry = project->entries[i];
        const fs::path picturePath = entry.name;
        EXPECT_EQ(picturePath.parent_path(), fs::absolute(scene)) << entry.name;
        const auto picture = loadPng(picturePath);
        ASSERT_TRUE(picture) << entry.name;
        EXPECT_EQ(FreeImage_GetWidth(picture.get()), static_cast<unsigned>(layers[i].picture.width));
        const std::string stem = picturePath.parent_path() / picturePath.stem();
        if (i == 0) {
            EXPECT_EQ(entry.depthMode, 2);
            const auto depth = loadPng(stem + "-depth.png");
            ASSERT_TRUE(depth);
            EXPECT_EQ(FreeImage_GetBPP(depth.get()), 8u);
            for (int y = 0; y < size.height; y += 7) // rows from the top; FreeImage's from the bottom
                EXPECT_NEAR(FreeImage_GetScanLine(depth.get(), size.height - 1 - y)[5] / 255.0,
                            layers[0].rowDepth[static_cast<std::size_t>(y)], 0.5 / 255)
                    << y;
            continue;
        }
        EXPECT_EQ(entry.depthMode, 1) << entry.name;
        EXPECT_EQ(entry.depthEdited, 1) << entry.name;
        EXPECT_EQ(entry.depth, std::lround(1000 * layers[i].rowDepth.front())) << entry.name;
        EXPECT_GE(entry.depth, project->entries[i - 1].depth) << entry.name;
        EXPECT_EQ(entry.transparencyMode, 1) << entry.name;
        EXPECT_EQ(entry.variableTransparency, 1) << entry.name;
        // Mask: 0 where the layer covers, 255 where it is clear.
        const auto mask = loadPng(stem + "-mask.png");
        ASSERT_TRUE(mask) << entry.name;
        const Picture& layer = layers[i].picture;
        for (int y = 0; y < layer.height; y += 3)
            for (int x = 0; x < layer.width; x += 3)
                ASSERT_NEAR(FreeImage_GetScanLine(mask.get(), layer.height - 1 - y)[x],
                            255 * (1 - layer.at(x, y).a), 0.51)
                    << entry.name << " " << x << "," << y;
    }
}

} // namespace
} // namespace demo
