// SPDX-License-Identifier: MIT
// Strip labels: the font size rule, the exact single-line extent, black on white.
#include "render/render_label.h"

#include <gtest/gtest.h>
#include <set>

namespace ridgecal {
namespace {

TEST(RenderLabel, CharacterHeightFollowsPointsAndDisplayResolution) {
    struct Case {
        int points, dpi, pixels;
    };
    for (const Case c : {Case{39, 96, 52}, Case{12, 96, 16}, Case{10, 96, 13}, Case{39, 120, 65},
                         Case{1, 96, 1}, Case{0, 96, 0}})
        EXPECT_EQ(LabelCharacterHeight(c.points, c.dpi), c.pixels) << c.points << "@" << c.dpi;
}

TEST(RenderLabel, IsExactlyAsLargeAsTheMonospacedLine) {
    platform::installFreeImageMessageHandler();
    const auto one = RenderLabel("60.0000 lpi", 39);
    ASSERT_TRUE(one);
    EXPECT_EQ(FreeImage_GetBPP(one.get()), 24u);
    EXPECT_EQ(FreeImage_GetHeight(one.get()), 59u);    // ascent + descent of the 52-pixel face
    EXPECT_EQ(FreeImage_GetWidth(one.get()) % 11, 0u); // eleven cells of one width
    const auto longer = RenderLabel("160.0000 lpi", 39);
    EXPECT_EQ(FreeImage_GetWidth(longer.get()), FreeImage_GetWidth(one.get()) / 11 * 12);
    EXPECT_EQ(FreeImage_GetHeight(longer.get()), FreeImage_GetHeight(one.get()));
    // Larger sizes grow; a size of 0 still draws at a default size.
    EXPECT_GT(FreeImage_GetHeight(RenderLabel("1", 60).get()), 59u);
    EXPECT_GT(FreeImage_GetHeight(RenderLabel("1", 0).get()), 0u);
    EXPECT_FALSE(RenderLabel("", 39));
}

TEST(RenderLabel, IsPureBlackTextOnWhite) {
    const auto label = RenderLabel("60.0000 lpi", 20);
    ASSERT_TRUE(label);
    std::set<std::tuple<int, int, int>> colours;
    int black = 0;
    const unsigned width = FreeImage_GetWidth(label.get()), height = FreeImage_GetHeight(label.get());
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            RGBQUAD p{};
            FreeImage_GetPixelColor(label.get(), x, y, &p);
            colours.insert({p.rgbRed, p.rgbGreen, p.rgbBlue});
            black += p.rgbRed == 0;
        }
    EXPECT_EQ(colours, (std::set<std::tuple<int, int, int>>{{0, 0, 0}, {255, 255, 255}}));
    EXPECT_GT(black, 50);
    // The top and bottom rows hold no text of digits (room for ascenders and descenders).
    for (unsigned x = 0; x < width; ++x) {
        RGBQUAD top{};
        FreeImage_GetPixelColor(label.get(), x, height - 1, &top);
        EXPECT_EQ(top.rgbRed, 255);
    }
}

} // namespace
} // namespace ridgecal
