// SPDX-License-Identifier: MIT
// Transparency of a layer pixel over the picture below: key colours with and without
// the 2% variation, mask and alpha values with invert, and the variable blend.
#include "engine/transparency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumivex {
namespace {

// Packs red into the low byte, green into the second and blue into the third, leaving the top byte
// 0.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

// coverage is the pixel's mask value or alpha byte; the key-colour cases leave it 0, because the
// key rule only compares colours.
struct CompositeCase {
    std::string what;
    TransparencyRule rule;
    std::uint32_t layer;
    int coverage;
    std::uint32_t below;
    std::uint32_t expected;
};

TEST(TransparencyTest, CompositesByTheLayerRule) {
    const std::uint32_t below = rgb(10, 20, 30);
    // The rule fields run mode, variable transparency, 2 % variation, invert, key colour;
    // keyVaried and keyExact differ only in the variation flag.
    const TransparencyRule keyVaried{kTransparencyFixedColour, false, true, false, rgb(128, 128, 128)};
    const TransparencyRule keyExact{kTransparencyFixedColour, false, false, false, rgb(128, 128, 128)};
    const TransparencyRule mask{kTransparencyMask, false, false, false, 0};
    const TransparencyRule maskInverted{kTransparencyMask, false, false, true, 0};
    const TransparencyRule alpha{kTransparencyAlpha, false, false, false, 0};
    const TransparencyRule keyVariable{kTransparencyFixedColour, true, false, false, rgb(1, 2, 3)};
    // With variation, a pixel is the key while its summed channel differences stay under 15:
    // 130/129/128 differs by 2 + 1 + 0 = 3 and 135/135/128 by 14, but 135/135/129 reaches 15.
    // Without variation only an exact match counts. Any nonzero mask or alpha shows the picture
    // below unless the rule inverts it.
    const std::vector<CompositeCase> cases = {
        {"key within 2%: 130/129/128 differs by 3", keyVaried, rgb(130, 129, 128), 0, below, below},
        {"key within 2%: 136/136/136 differs by 24", keyVaried, rgb(136, 136, 136), 0, below,
         rgb(136, 136, 136)},
        {"key within 2%: difference 14 is still the key", keyVaried, rgb(135, 135, 128), 0, below, below},
        {"key within 2%: difference 15 is opaque", keyVaried, rgb(135, 135, 129), 0, below,
         rgb(135, 135, 129)},
        {"exact key matches", keyExact, rgb(128, 128, 128), 0, below, below},
        {"exact key: one step off is opaque", keyExact, rgb(129, 128, 128), 0, below, rgb(129, 128, 128)},
        {"mask 0 is opaque", mask, rgb(1, 2, 3), 0, below, rgb(1, 2, 3)},
        {"mask 1 lets the picture show", mask, rgb(1, 2, 3), 1, below, below},
        {"mask 255 lets the picture show", mask, rgb(1, 2, 3), 255, below, below},
        {"inverted mask 0 lets the picture show", maskInverted, rgb(1, 2, 3), 0, below, below},
        {"inverted mask 255 is opaque", maskInverted, rgb(1, 2, 3), 255, below, rgb(1, 2, 3)},
        {"alpha byte set lets the picture show", alpha, rgb(1, 2, 3), 200, below, below},
        {"alpha byte 0 is opaque", alpha, rgb(1, 2, 3), 0, below, rgb(1, 2, 3)},
        {"key colour ignores the variable flag", keyVariable, rgb(1, 2, 3), 77, below, below},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compositePixel(c.rule, c.layer, c.coverage, c.below), c.expected) << c.what;
}

TEST(TransparencyTest, VariableTransparencyBlendsEveryByte) {
    // (w x below + (255 - w) x layer) / 255 on each of the four bytes, integer.
    const std::uint32_t below = 200u | 0u << 8 | 255u << 16 | 40u << 24;
    const std::uint32_t layer = 100u | 255u << 8 | 0u << 16 | 80u << 24;
    struct Case {
        bool invert;
        int coverage;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {false, 0, layer},
        {false, 255, below},
        // w = 128: (128*200 + 127*100)/255 = 150, (127*255)/255 = 127, (128*255)/255 = 128,
        // (128*40+127*80)/255 = 59
        {false, 128, 150u | 127u << 8 | 128u << 16 | 59u << 24},
        // invert: w = 127: 149, 128, 127, (127*40 + 128*80)/255 = 60
        {true, 128, 149u | 128u << 8 | 127u << 16 | 60u << 24},
        {true, 0, below},
    };
    // Invert turns coverage c into w = 255 - c, so an inverted 0 gives w = 255 and the picture
    // below; mask and alpha modes must blend alike.
    for (const auto& c : cases) {
        for (int mode : {kTransparencyMask, kTransparencyAlpha}) {
            const TransparencyRule rule{mode, true, false, c.invert, 0};
            EXPECT_EQ(compositePixel(rule, layer, c.coverage, below), c.expected)
                << "mode " << mode << " invert " << c.invert << " coverage " << c.coverage;
        }
    }
}

} // namespace
} // namespace lumivex
