// SPDX-License-Identifier: MIT
// The composition preview: two eye views of an image set at screen resolution,
// combined as an anaglyph or row-interlaced.
#include "engine/composition_preview.h"

#include "layer_scene.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

using testing::Rgba;

// On a 300 x 60 screen the 1 x 0.2 inch print gives R = 300: the preview is 300 x 60,
// shifts floor(0.2 x 300 x 0.5 / 3 + 0.4999) = 10 forward and 5 rear, so with pictures
// 320 wide the first eye samples column x + 5 (depth 0) and x + 20 (depth 1000), the
// second eye x + 15 and x + 0.
constexpr int kPreviewPictureWidth = 320;
// The picture height equals the screen height, so no vertical scaling happens.
constexpr int kPreviewHeight = 60;

// Half the column as grey gives each pair of columns its own shade, so a wrong shift shows up as a
// wrong value.
int backgroundGrey(int x) {
    return x / 2;
}

// The background is entry 0 and the square entry 1. eyeColour expects the background wherever the
// shifted square column falls outside 100-199.
struct PreviewScene {
    testing::TempFolder folder;
    std::vector<ImageEntry> list;
    PreviewScene() {
        using namespace testing;
        writePicture(testing::fileIn(folder, "bg.tif"), kPreviewPictureWidth, kPreviewHeight, 24,
                     [](int x, int) {
                         const int g = backgroundGrey(x);
                         return Rgba{g, g, g, 0};
                     });
        // A coloured square (grey 90 on average) in front of the background.
        writePicture(testing::fileIn(folder, "square.tif"), kPreviewPictureWidth, kPreviewHeight, 24,
                     [](int x, int) {
                         return x >= 100 && x < 200 ? Rgba{120, 90, 60, 0} : Rgba{};
                     });
        list.emplace_back(testing::fileIn(folder, "bg.tif"));
        list.emplace_back(testing::fileIn(folder, "square.tif"));
        for (ImageEntry& entry : list)
            entry.identify();
    }
};

// This is the expected packed pixel (R | G << 8 | B << 16) for one eye. Eye 0 samples the square
// at x + 20 and the background at x + 5; eye 1 uses x and x + 15. For x = 85, eye 0 lands on the
// square (column 105), while eye 1 shows the background grey 100 / 2 = 50.
std::uint32_t eyeColour(int eye, int x) {
    const int front = eye == 0 ? x + 20 : x;
    if (front >= 100 && front < 200) return 120u | 90u << 8 | 60u << 16;
    const auto g = static_cast<std::uint32_t>(backgroundGrey(eye == 0 ? x + 5 : x + 15));
    return g | g << 8 | g << 16;
}

// Truncated mean of the three bytes. The square gives (120 + 90 + 60) / 3 = 90.
std::uint32_t grey(std::uint32_t colour) {
    return ((colour & 0xFFu) + ((colour >> 8) & 0xFFu) + ((colour >> 16) & 0xFFu)) / 3;
}

/// A preview of 300 x 60 screen pixels (R = 300 per inch over the 1 x 0.2 inch print).
PreviewRequest screenOf300x60(PreviewType type, int view = 1) {
    // Fields not set here keep their defaults.
    PreviewRequest request;
    request.screenWidth = 300;
    request.screenHeight = 60;
    request.type = type;
    request.view = view;
    return request;
}

TEST(CompositionPreviewTest, AnaglyphAndInterlacedViews) {
    PreviewScene scene;
    const SettingsRecord settings = testing::tinyPrintSettings();
    for (PreviewType type : {PreviewType::Anaglyph, PreviewType::Interlaced}) {
        testing::ScriptedUi ui;
        const auto preview = compositionPreview(scene.list, settings, screenOf300x60(type), ui);
        ASSERT_TRUE(preview) << (ui.messages.empty() ? "" : ui.messages.front().text);
        ASSERT_EQ(preview->width, 300);
        ASSERT_EQ(preview->height, 60);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 300; ++x) {
                std::uint32_t expected = 0;
                // In the anaglyph, the first eye's grey goes in red and the second eye's grey in
                // green and blue. When interlaced, even rows show eye 0 and odd rows eye 1.
                if (type == PreviewType::Anaglyph) {
                    const std::uint32_t first = grey(eyeColour(0, x)), second = grey(eyeColour(1, x));
                    expected = first | second << 8 | second << 16;
                } else {
                    expected = eyeColour(y % 2, x);
                }
                ASSERT_EQ(preview->at(x, y), expected)
                    << "type " << static_cast<int>(type) << " at " << x << "," << y;
            }
        }
    }
}

TEST(CompositionPreviewTest, AnimationShowsTheFramesOfTheChosenView) {
    PreviewScene scene;
    // The animation entry is added last, and at (150, 30) its frame is expected to cover the
    // square and background. Each frame is one flat grey, so the eye shifts do not change the
    // sampled value.
    ImageEntry& animation = scene.list.emplace_back("/// 3D Animation Object (double click to expand) ///");
    for (int k = 0; k < 3; ++k) {
        const std::string name = testing::fileIn(scene.folder, "frame" + std::to_string(k) + ".tif");
        testing::writePicture(name, kPreviewPictureWidth, kPreviewHeight, 24, [k](int, int) {
            return Rgba{30 * (k + 1), 30 * (k + 1), 30 * (k + 1), 0};
        });
        animation.layers.emplace_back(name);
    }
    // The layer count is set to match the three frame layers just added.
    animation.layerCount = 3;
    animation.identify();
    const SettingsRecord settings = testing::tinyPrintSettings(); // V = 3
    for (int view : {1, 2, 3}) {
        testing::ScriptedUi ui;
        const auto preview =
            compositionPreview(scene.list, settings, screenOf300x60(PreviewType::Anaglyph, view), ui);
        ASSERT_TRUE(preview);
        const std::uint32_t g = 30u * static_cast<std::uint32_t>(view); // frames 0, 1, 2 for views 1, 2, 3
        // Both eyes see the same grey g, so the anaglyph packs g into all three bytes.
        EXPECT_EQ(preview->at(150, 30), g | g << 8 | g << 16) << "view " << view;
    }
}

// Either bad setting yields no preview and exactly one message. The default request is enough,
// since the settings alone are expected to stop it.
TEST(CompositionPreviewTest, BadSettingsShowTheirMessageAndNoPicture) {
    PreviewScene scene;
    struct Case {
        std::string what;
        double forward, rear;
        int views;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"negative parallax", -1, 0.1, 3, "Negative separation values do not make sense!"},
        {"one view", 0.2, 0.1, 1, "It does not make sense to generate less than two views!"},
    };
    for (const auto& c : cases) {
        SettingsRecord settings = testing::tinyPrintSettings();
        settings.parallaxForward = c.forward;
        settings.parallaxRear = c.rear;
        settings.viewCount = c.views;
        testing::ScriptedUi ui;
        EXPECT_FALSE(compositionPreview(scene.list, settings, PreviewRequest{}, ui)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, c.message) << c.what;
    }
}

} // namespace
} // namespace lumivex
