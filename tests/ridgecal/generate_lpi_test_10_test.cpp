// SPDX-License-Identifier: MIT
// The 1.0 form of the pitch test: whole picture through FreeImage, strips from the
// bottom, no gap or marker, white-on-black label rules, palettes.
#include "child_process.h"
#include "render/generate_lpi_test.h"
#include "render/render_label.h"
#include "test_support.h"

#include <fstream>
#include <iterator>

namespace ridgecal {
namespace {

using fixtures::ReadTiff;
using fixtures::ScriptedUi;
using fixtures::TempFolder;

LpiTestParams params10(Background background, Scaling scaling) {
    LpiTestParams p;
    p.stripWidthCm = 4; // 472 x 118 per strip at 300 dpi
    p.stripCount = 3;
    p.background = background;
    p.backgroundColour = background == Background::White ? kWhite : kGreen;
    p.scaling = scaling;
    p.gapCm = 5; // not used by this form
    return p;
}

TEST(GenerateLpiTest10, StripsRunFromTheBottomWithoutGapOrMarker) {
    struct Case {
        Background background;
        Scaling scaling;
        int bits, samples;
    };
    for (const Case c : {Case{Background::White, Scaling::Bilinear, 8, 1},
                         Case{Background::White, Scaling::ByNeighbor, 1, 1},
                         Case{Background::Green, Scaling::Bilinear, 8, 3}}) {
        TempFolder folder;
        ScriptedUi ui;
        const LpiTestParams p = params10(c.background, c.scaling);
        ASSERT_TRUE(GenerateLpiTest10(p, folder / "x.tif", ui));
        EXPECT_TRUE(ui.messages.empty());
        const auto t = ReadTiff(folder / "x.tif");
        ASSERT_TRUE(t.ok);
        EXPECT_EQ(t.width, 472u);
        EXPECT_EQ(t.height, 3 * 118u);
        EXPECT_EQ(t.bitsPerSample, c.bits);
        EXPECT_EQ(t.samplesPerPixel, c.samples);
        EXPECT_EQ(t.photometric, c.samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        EXPECT_NEAR(t.xResolution, 300, 0.1);
        // The bottom strip is strip 0 (60 lpi, P = 5, S = 1); its top rows lie above the label.
        const std::uint32_t bottomStripTop = t.height - 118;
        for (std::uint32_t x = 0; x < t.width; ++x)
            ASSERT_EQ(t.black(x, bottomStripTop), x % 5 == 0) << x;
        if (c.samples == 3) {
            EXPECT_EQ(t.at(1, bottomStripTop), (std::array<std::uint8_t, 3>{0, 230, 150}));
        }
        // No gap: the rows on both sides of each strip boundary have lines (right of the labels).
        for (const std::uint32_t row : {117u, 118u, 235u, 236u}) {
            int dark = 0;
            for (std::uint32_t x = 360; x < t.width; ++x)
                dark += t.at(x, row)[1] < 128;
            EXPECT_GT(dark, 15) << row;
        }
    }
}

TEST(GenerateLpiTest10, LabelSitsOnTheStripBottomLeftWithTheBackgroundRules) {
    const auto label = RenderLabel("60.0000 lpi", 39, 96);
    const unsigned width = FreeImage_GetWidth(label.get()), height = FreeImage_GetHeight(label.get());
    for (const Background background : {Background::White, Background::Green}) {
        TempFolder folder;
        ScriptedUi ui;
        ASSERT_TRUE(GenerateLpiTest10(params10(background, Scaling::Bilinear), folder / "x.tif", ui));
        const auto t = ReadTiff(folder / "x.tif");
        int textPixels = 0;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) {
                RGBQUAD pixel{};
                FreeImage_GetPixelColor(label.get(), x, height - 1 - y, &pixel);
                const bool text = pixel.rgbRed == 0;
                const auto value = t.at(x, t.height - height + y); // bottom-left aligned
                textPixels += text;
                if (background == Background::White) {
                    ASSERT_EQ(value[0], text ? 0 : 255) << x << "," << y; // the whole box is written
                } else if (text) {
                    ASSERT_EQ(value, (std::array<std::uint8_t, 3>{255, 255, 255})) << x << "," << y;
                } else if (x % 5 == 0) {
                    ASSERT_EQ(value, (std::array<std::uint8_t, 3>{0, 0, 0})) << x << "," << y; // lines stay
                }
            }
        EXPECT_GT(textPixels, 300);
    }
}

TEST(GenerateLpiTest10, PalettesAreGreyAndBlackWhite) {
    for (const Scaling scaling : {Scaling::Bilinear, Scaling::ByNeighbor}) {
        TempFolder folder;
        ScriptedUi ui;
        ASSERT_TRUE(GenerateLpiTest10(params10(Background::White, scaling), folder / "x.tif", ui));
        platform::FreeImageBitmap bitmap(FreeImage_Load(FIF_TIFF, (folder / "x.tif").c_str(), 0));
        ASSERT_TRUE(bitmap);
        const RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        ASSERT_NE(palette, nullptr);
        const unsigned entries = FreeImage_GetColorsUsed(bitmap.get());
        EXPECT_EQ(entries, scaling == Scaling::Bilinear ? 256u : 2u);
        for (unsigned i = 0; i < entries; ++i) {
            const unsigned expected = entries == 2 ? i * 255 : i;
            ASSERT_EQ(palette[i].rgbRed, expected);
            ASSERT_EQ(palette[i].rgbBlue, expected);
        }
    }
}

TEST(GenerateLpiTest10, FailedSaveIsReportedAndRefusedInputsCreateNothing) {
    TempFolder folder;
    ScriptedUi ui;
    EXPECT_FALSE(
        GenerateLpiTest10(params10(Background::White, Scaling::Bilinear), folder / "missing" / "x.tif", ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Couldn't save the image."});
    EXPECT_EQ(ui.statuses.back(), "Ready");

    ScriptedUi refused;
    LpiTestParams p = params10(Background::White, Scaling::Bilinear);
    p.printResolution = 100;
    EXPECT_FALSE(GenerateLpiTest10(p, folder / "x.tif", refused));
    EXPECT_EQ(refused.messages, std::vector<std::string>{"Print Resolution is too small"});
    EXPECT_TRUE(folder.files().empty());
}

// A disk that fills while the picture is saved: FreeImage's own file writer did not
// notice the short writes, so a truncated TIFF replaced the old file and the save was
// reported done. Every write is checked now: the save fails with its message and the
// old file stays, with nothing beside it.
TEST(GenerateLpiTest10, FullDiskKeepsTheOldFile) {
    TempFolder folder;
    std::ofstream(folder / "x.tif", std::ios::binary) << "the old print";
    const int code = child::run(
        [&] {
            ScriptedUi ui;
            const bool saved =
                GenerateLpiTest10(params10(Background::Green, Scaling::Bilinear), folder / "x.tif", ui);
            return !saved && ui.messages == std::vector<std::string>{"Couldn't save the image."} ? 0 : 1;
        },
        {60, 64 * 1024});
    EXPECT_EQ(code, 0);
    std::ifstream in(folder / "x.tif", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old print");
    EXPECT_EQ(folder.files().size(), 1u);
}

} // namespace
} // namespace ridgecal
