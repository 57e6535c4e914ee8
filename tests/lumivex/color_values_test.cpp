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

// The pixels of a one-row TIFF of `samples` bytes a pixel, as the engine reads them.
std::vector<std::uint32_t> pixelsOfTiff(const TempDir& dir, int samples, int photometric,
                                        const std::vector<std::vector<std::uint8_t>>& pixels) {
    testing::TiffSpec spec;
    spec.width = static_cast<int>(pixels.size());
    spec.height = 1;
    spec.samples = samples;
    spec.photometric = photometric;
    std::vector<std::uint8_t> row;
    for (const auto& pixel : pixels)
        row.insert(row.end(), pixel.begin(), pixel.end());
    const auto path = dir / "colours.tif";
    EXPECT_TRUE(testing::writeTiff(path, spec, {row}));
    ImageEntry picture(path.string());
    ScriptedUi ui;
    EXPECT_TRUE(picture.openForRows(ui));
    std::vector<std::uint32_t> values;
    for (int x = 0; x < spec.width; ++x)
        values.push_back(picture.rowPixel(x));
    picture.closeRows();
    return values;
}

TEST(ColorValues, CmykColoursPackAsTheEngineReadsCmykPixels) {
    const CmykColor inks[] = {{10, 20, 30, 40}, {255, 0, 0, 0}, {0, 0, 0, 255}, {1, 128, 254, 77}};
    std::vector<std::vector<std::uint8_t>> pixels; // samples C, M, Y, K in the file
    for (const CmykColor& ink : inks)
        pixels.push_back({static_cast<std::uint8_t>(ink.cyan), static_cast<std::uint8_t>(ink.magenta),
                          static_cast<std::uint8_t>(ink.yellow), static_cast<std::uint8_t>(ink.black)});
    TempDir dir;
    const std::vector<std::uint32_t> read = pixelsOfTiff(dir, 4, PHOTOMETRIC_SEPARATED, pixels);
    ASSERT_EQ(read.size(), std::size(inks));
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(packCmyk(inks[i]), read[i]) << i;
        EXPECT_EQ(unpackCmyk(read[i]), inks[i]) << i;
    }
    EXPECT_EQ(packCmyk({10, 20, 30, 40}), 0x280A141Eu) << "Y | M << 8 | C << 16 | K << 24";
}

TEST(ColorValues, RgbColoursPackAsTheEngineReadsRgbPixels) {
    const RgbColor colours[] = {{0x11, 0x22, 0x33}, {255, 0, 0}, {0, 0, 255}, {127, 127, 127}};
    std::vector<std::vector<std::uint8_t>> pixels;
    for (const RgbColor& c : colours)
        pixels.push_back({static_cast<std::uint8_t>(c.red), static_cast<std::uint8_t>(c.green),
                          static_cast<std::uint8_t>(c.blue)});
    TempDir dir;
    const std::vector<std::uint32_t> read = pixelsOfTiff(dir, 3, PHOTOMETRIC_RGB, pixels);
    ASSERT_EQ(read.size(), std::size(colours));
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(packRgb(colours[i]), read[i]) << i;
        EXPECT_EQ(unpackRgb(read[i]), colours[i]) << i;
    }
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
