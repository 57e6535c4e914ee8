// SPDX-License-Identifier: MIT
// Colour values: the RGB and CMYK values a dialog chooses are the pixel values the
// engine reads from pictures of that colour, so key colours and separator fills match
// them byte for byte; the screen colour of a CMYK swatch.
#include "io/image_entry.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"
#include "session/color_values.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// Writes `colours` as the pixels of a one-row TIFF (`samples` gives the bytes of each
// in file order) and expects each to pack to the value the engine reads for its pixel,
// and that value to unpack to it.
template <class Color>
void expectPackedAsTheEngineReads(const std::vector<Color>& colours, int photometric,
                                  std::vector<std::uint8_t> (*samples)(const Color&),
                                  std::uint32_t (*pack)(const Color&), Color (*unpack)(std::uint32_t)) {
    testing::TiffSpec spec;
    spec.width = static_cast<int>(colours.size());
    spec.height = 1;
    spec.samples = static_cast<int>(samples(colours.front()).size());
    spec.photometric = photometric;
    std::vector<std::uint8_t> row;
    for (const Color& colour : colours) {
        const std::vector<std::uint8_t> bytes = samples(colour);
        row.insert(row.end(), bytes.begin(), bytes.end());
    }
    TempDir dir;
    const auto path = dir / "colours.tif";
    ASSERT_TRUE(testing::writeTiff(path, spec, {row}));
    ImageEntry picture(path.string());
    ScriptedUi ui;
    ASSERT_TRUE(picture.openForRows(ui));
    for (int x = 0; x < spec.width; ++x) {
        const Color& colour = colours[static_cast<std::size_t>(x)];
        EXPECT_EQ(pack(colour), picture.rowPixel(x)) << x;
        EXPECT_EQ(unpack(picture.rowPixel(x)), colour) << x;
    }
    picture.closeRows();
}

std::vector<std::uint8_t> cmykSamples(const CmykColor& ink) {
    return {static_cast<std::uint8_t>(ink.cyan), static_cast<std::uint8_t>(ink.magenta),
            static_cast<std::uint8_t>(ink.yellow), static_cast<std::uint8_t>(ink.black)};
}

std::vector<std::uint8_t> rgbSamples(const RgbColor& colour) {
    return {static_cast<std::uint8_t>(colour.red), static_cast<std::uint8_t>(colour.green),
            static_cast<std::uint8_t>(colour.blue)};
}

TEST(ColorValues, CmykColoursPackAsTheEngineReadsCmykPixels) {
    expectPackedAsTheEngineReads<CmykColor>(
        {{10, 20, 30, 40}, {255, 0, 0, 0}, {0, 0, 0, 255}, {1, 128, 254, 77}}, PHOTOMETRIC_SEPARATED,
        cmykSamples, packCmyk, unpackCmyk);
    EXPECT_EQ(packCmyk({10, 20, 30, 40}), 0x280A141Eu) << "Y | M << 8 | C << 16 | K << 24";
}

TEST(ColorValues, RgbColoursPackAsTheEngineReadsRgbPixels) {
    expectPackedAsTheEngineReads<RgbColor>({{0x11, 0x22, 0x33}, {255, 0, 0}, {0, 0, 255}, {127, 127, 127}},
                                           PHOTOMETRIC_RGB, rgbSamples, packRgb, unpackRgb);
    EXPECT_EQ(unpackRgb(0xFF7F7F7F), (RgbColor{127, 127, 127}))
        << "the fourth byte is not part of the colour";
}

TEST(ColorValues, PartsOutsideTheirRangeAreHeldToIt) {
    EXPECT_EQ(unpackCmyk(packCmyk({300, -5, 256, 1000})), (CmykColor{255, 0, 255, 255}));
    EXPECT_EQ(unpackRgb(packRgb({-1, 999, 64})), (RgbColor{0, 255, 64}));
}

TEST(ColorValues, CmykSwatchesShowInksAsTheyDarkenWhite) {
    struct Case {
        CmykColor ink;
        RgbColor screen;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255}}, {{0, 0, 0, 255}, {0, 0, 0}},     {{255, 0, 0, 0}, {0, 255, 255}},
        {{0, 255, 0, 0}, {255, 0, 255}}, {{0, 0, 255, 0}, {255, 255, 0}}, {{0, 0, 0, 128}, {127, 127, 127}},
        {{255, 255, 255, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmykOnScreen(c.ink), c.screen)
            << c.ink.cyan << "," << c.ink.magenta << "," << c.ink.yellow << "," << c.ink.black;
}

} // namespace
} // namespace lumivex
