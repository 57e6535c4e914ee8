// SPDX-License-Identifier: MIT
// The band writer: pixel storage of the three kinds, strip addressing, tags and strips.
#include "render/tiff_strip_writer.h"
#include "test_support.h"

namespace ridgecal {
namespace {

using fixtures::TempFolder;

// Each case stores a colour at column 9 of an 11-pixel row and expects what the kind keeps. Grey
// keeps only the third component: {9, 9, 200} reads 200 in every channel. Bilevel reads {1, 1, 1}
// when the third component is 1 or 255 and {0, 0, 0} when it is 0.
TEST(CTiffStripWriter, StoresColoursByKindAndReadsThemBack) {
    struct Case {
        ImageKind kind;
        Rgb stored;
        Rgb read;
    };
    const Case cases[] = {
        {ImageKind::Rgb, {255, 0, 0}, {255, 0, 0}},       {ImageKind::Rgb, {1, 2, 3}, {1, 2, 3}},
        {ImageKind::Grey, {255, 0, 0}, {0, 0, 0}},        {ImageKind::Grey, {9, 9, 200}, {200, 200, 200}},
        {ImageKind::Bilevel, {255, 0, 0}, {0, 0, 0}},     {ImageKind::Bilevel, {0, 0, 1}, {1, 1, 1}},
        {ImageKind::Bilevel, {255, 255, 255}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        std::vector<std::string> messages;
        // An empty path still has to report ok, which lets pixel storage be tested without a file.
        CTiffStripWriter row(11, 1, 300, 1, c.kind, {}, ok, 1,
                             [&](const std::string& m) { messages.push_back(m); });
        ASSERT_TRUE(ok);
        row.FillRow(0, kWhite);
        row.SetPixel(9, 0, c.stored);
        EXPECT_EQ(row.GetPixel(9, 0), c.read);
        // Neighbours are untouched (a bilevel pixel is one bit of a shared byte).
        const Rgb white = c.kind == ImageKind::Bilevel ? Rgb{1, 1, 1} : kWhite;
        EXPECT_EQ(row.GetPixel(8, 0), white);
        EXPECT_EQ(row.GetPixel(10, 0), white);
        EXPECT_TRUE(messages.empty());
    }
}

// For 13 pixels a row takes 2 bytes as bilevel (13 bits), 13 as grey and 39 as RGB. A strip holds
// two rows, so its size doubles that. The compression codes are TIFF's none, PackBits and Deflate.
TEST(CTiffStripWriter, WritesOneTiffStripPerBandWithItsTags) {
    struct Case {
        ImageKind kind;
        std::uint32_t compression;
        int bytesPerRow;
        int bits, samples, photometric;
    };
    for (const Case c : {Case{ImageKind::Bilevel, 1, 2, 1, 1, 1}, Case{ImageKind::Grey, 32773, 13, 8, 1, 1},
                         Case{ImageKind::Rgb, 32946, 39, 8, 3, 2}}) {
        TempFolder folder;
        bool ok = false;
        std::vector<std::string> messages;
        CTiffStripWriter file(13, 6, 150, 2, c.kind, folder / "w.tif", ok, c.compression,
                              [&](const std::string& m) { messages.push_back(m); });
        ASSERT_TRUE(ok);
        EXPECT_EQ(file.stripByteCount(), 2 * c.bytesPerRow);
        // Band b: row 2b black from column b, row 2b + 1 white; rows are absolute.
        for (int band = 0; band < 3; ++band) {
            // The strip index starts at 0 and rises by one with each WriteStrip, while FillRow and
            // SetPixel keep taking absolute rows.
            EXPECT_EQ(file.stripIndex(), band);
            file.FillRow(2 * band, kWhite);
            for (int x = band; x < 13; ++x)
                file.SetPixel(x, 2 * band, kBlack);
            file.FillRow(2 * band + 1, kWhite);
            file.WriteStrip();
        }
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(messages.empty());
        const auto t = fixtures::ReadTiff(folder / "w.tif");
        ASSERT_TRUE(t.ok);
        EXPECT_EQ(t.width, 13u);
        EXPECT_EQ(t.height, 6u);
        EXPECT_EQ(t.rowsPerStrip, 2u);
        EXPECT_EQ(t.strips, 3u);
        EXPECT_EQ(t.bitsPerSample, c.bits);
        EXPECT_EQ(t.samplesPerPixel, c.samples);
        EXPECT_EQ(t.photometric, c.photometric);
        EXPECT_EQ(t.compression, c.compression);
        EXPECT_FLOAT_EQ(t.xResolution, 150);
        EXPECT_FLOAT_EQ(t.yResolution, 150);
        for (std::uint32_t y = 0; y < 6; ++y)
            for (std::uint32_t x = 0; x < 13; ++x)
                ASSERT_EQ(t.black(x, y), y % 2 == 0 && x >= y / 2) << x << "," << y;
    }
}

TEST(CTiffStripWriter, ReportsAFileThatCannotBeCreatedAndAStripTooLargeToHold) {
    TempFolder folder;
    std::vector<std::string> messages;
    const auto collect = [&](const std::string& m) { messages.push_back(m); };
    // ok starts true, which shows that the constructor itself clears it on failure.
    bool ok = true;
    // The folder "no" does not exist, so the file cannot be created.
    CTiffStripWriter missing(10, 10, 300, 10, ImageKind::Grey, folder / "no" / "x.tif", ok, 5, collect);
    EXPECT_FALSE(ok);
    EXPECT_EQ(messages, std::vector<std::string>{"Couldn't create image"});

    messages.clear();
    // The allocation has to fail and be reported through the callback, with ok cleared.
    CTiffStripWriter huge(1 << 20, 1, 300, 1 << 12, ImageKind::Rgb, {}, ok, 5, collect); // 12 GiB strip
    EXPECT_FALSE(ok);
    EXPECT_EQ(messages, std::vector<std::string>{"Could not allocate memory for strip bitmap."});
}

} // namespace
} // namespace ridgecal
