// SPDX-License-Identifier: MIT
// ImageEntry: kinds from names, DIB layout, pixel values at every bit depth, crop
// with fill colour, clamped access, averages, row copy, free and reset.
#include "io/image_entry.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumivex {
namespace {

// The kind comes from the last four characters of the name, in any letter case. ".tif" alone is a
// TIFF. "a.jpeg" and "a.tiff" end in "jpeg" and "tiff", and "TIF" has only three characters, so
// all three are unrecognised. The separator and animation names are matched whole.
TEST(ImageEntryKind, FollowsTheLastFourCharacters) {
    struct Case {
        const char* name;
        int kind;
    };
    const Case cases[] = {
        {"/pictures/a.tif", kKindTif},
        {"A.TIF", kKindTif},
        {".tif", kKindTif},
        {"a.gif", kKindGif},
        {"a.Pcx", kKindPcx},
        {"a.bmp", kKindBmp},
        {"a.tga", kKindTga},
        {"a.png", kKindPng},
        {"a.JPG", kKindJpg},
        {"a.jpg", kKindJpg},
        {"a.jpeg", kKindUnrecognised},
        {"a.tiff", kKindUnrecognised},
        {"TIF", kKindUnrecognised},
        {"f", kKindUnrecognised},
        {"", kKindUnrecognised},
        {"*** New 3D Image ***", kKindSeparator},
        {"/// 3D Animation Object (double click to expand) ///", kKindAnimation},
    };
    for (const auto& c : cases) {
        ImageEntry entry(c.name);
        entry.identify();
        EXPECT_EQ(entry.kind, c.kind) << c.name;
        // identify() sets the error flag for an unrecognised kind and clears it for every other
        // kind in the table, separators and animations included.
        EXPECT_EQ(entry.error, c.kind == kKindUnrecognised ? 1 : 0) << c.name;
    }
}

// Each count goes up to the next of 1, 4, 8, 16, 24 and 32, so 2 becomes 4, 17 becomes 24 and 30
// becomes 32.
TEST(ImageEntryDib, BitCountsAreNormalised) {
    const std::pair<int, int> cases[] = {{1, 1},  {2, 4},   {3, 4},   {4, 4},   {5, 8},   {8, 8},
                                         {9, 16}, {16, 16}, {17, 24}, {24, 24}, {30, 32}, {32, 32}};
    for (const auto& [bits, normalised] : cases)
        EXPECT_EQ(normaliseBitCount(bits), normalised) << bits;
}

TEST(ImageEntryDib, CreateLaysOutHeaderPaletteAndPaddedRows) {
    struct Case {
        int bits;
        int colours;
        int stride; // for a width of 5
    };
    // Rows are padded to a multiple of 4 bytes. For width 5, 1 bit needs 1 byte and 4 bits need 3
    // bytes, both padded to 4. 8 bits need 5 bytes, padded to 8. 24 bits need 15, padded to 16,
    // and 32 bits need exactly 20. Only the palette depths carry colours.
    for (const Case c : {Case{1, 2, 4}, Case{4, 16, 4}, Case{8, 256, 8}, Case{24, 0, 16}, Case{32, 0, 20}}) {
        ImageEntry entry;
        ASSERT_TRUE(entry.create(5, 3, c.bits));
        // The block is a 40-byte header, then 4 bytes per palette colour, then three padded rows:
        // 40 + 64 + 12 = 116 bytes at 4 bits.
        ASSERT_EQ(entry.dib.size(), 40u + c.colours * 4u + c.stride * 3u) << c.bits;
        std::uint32_t u32;
        std::int32_t i32;
        std::uint16_t u16;
        // The header follows the BITMAPINFOHEADER layout: size at 0, width at 4, height at 8,
        // planes at 12, bit count at 14, compression at 16, and the used and important colour
        // counts at 32 and 36.
        std::memcpy(&u32, &entry.dib[0], 4);
        EXPECT_EQ(u32, 40u);
        std::memcpy(&i32, &entry.dib[4], 4);
        EXPECT_EQ(i32, 5);
        std::memcpy(&i32, &entry.dib[8], 4);
        EXPECT_EQ(i32, 3) << "positive height: bottom row first";
        std::memcpy(&u16, &entry.dib[12], 2);
        EXPECT_EQ(u16, 1);
        std::memcpy(&u16, &entry.dib[14], 2);
        EXPECT_EQ(u16, c.bits);
        std::memcpy(&u32, &entry.dib[16], 4);
        EXPECT_EQ(u32, 0u);
        std::memcpy(&u32, &entry.dib[32], 4);
        EXPECT_EQ(u32, static_cast<std::uint32_t>(c.colours));
        std::memcpy(&u32, &entry.dib[36], 4);
        EXPECT_EQ(u32, static_cast<std::uint32_t>(c.colours));
        EXPECT_EQ(entry.stride, c.stride);
        for (std::size_t i = 40 + c.colours * 4u; i < entry.dib.size(); ++i)
            ASSERT_EQ(entry.dib[i], 0) << "zeroed";
    }
    // Without a palette argument a 1-bit picture gets index 0 as black and index 1 as white.
    ImageEntry oneBit;
    ASSERT_TRUE(oneBit.create(2, 1, 1));
    EXPECT_EQ(oneBit.getPixel(0, 0), 0x000000u);
    oneBit.setPixel(1, 0, 1);
    EXPECT_EQ(oneBit.getPixel(1, 0), 0xFFFFFFu) << "1-bit pictures get black and white";
    // A zero width makes create() fail and set the error flag.
    ImageEntry impossible;
    EXPECT_FALSE(impossible.create(0, 10, 24));
    EXPECT_EQ(impossible.error, 1);
}

TEST(ImageEntryPixels, SetAndGetAtEveryDepth) {
    // Palette pictures store indices and return the palette colour.
    ImageEntry eight;
    std::vector<std::uint32_t> palette(256);
    // Entry i is i x 0x010203 kept to 24 bits, so entry 77 is 0x4D9AE7.
    for (int i = 0; i < 256; ++i)
        palette[i] = static_cast<std::uint32_t>(i) * 0x010203u & 0xFFFFFFu;
    ASSERT_TRUE(eight.create(4, 2, 8, palette));
    eight.setPixel(3, 1, 77);
    const std::uint32_t c77 = palette[77];
    // getPixel swaps the outer bytes of the palette entry: 0x4D9AE7 comes back as 0xE79A4D, with
    // red 0x4D in the low byte.
    EXPECT_EQ(eight.getPixel(3, 1), (c77 >> 16 & 0xFF) | (c77 & 0xFF00) | (c77 & 0xFF) << 16)
        << "palette entries are 0x00RRGGBB, values red + green x 256 + blue x 65536";

    ImageEntry four;
    ASSERT_TRUE(four.create(3, 1, 4));
    four.setPixel(0, 0, 9);
    four.setPixel(1, 0, 15);
    // The values 9 and 15 share the first byte as 0x9F. In the default 4-bit palette, index 15
    // reads back as white.
    EXPECT_EQ(four.dibRow(0)[0], 0x9F) << "first pixel in the high nibble";
    EXPECT_EQ(four.getPixel(1, 0), 0xFFFFFFu);

    ImageEntry rgb;
    ASSERT_TRUE(rgb.create(2, 2, 24));
    rgb.setPixel(1, 0, 0x332211);
    // Column 1 starts 3 bytes into the row, and each pixel is stored blue, green, red.
    const std::uint8_t* p = rgb.dibRow(0) + 3;
    EXPECT_EQ(p[2], 0x11) << "red in byte 2";
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[0], 0x33) << "blue in byte 0";
    EXPECT_EQ(rgb.getPixel(1, 0), 0x332211u);

    ImageEntry raw;
    ASSERT_TRUE(raw.create(2, 2, 32));
    raw.setPixel(0, 1, 0xA1B2C3D4);
    // On a 32-bit picture setPixel and getPixel pass the value through unchanged, so its low byte
    // 0xD4 is stored first.
    EXPECT_EQ(raw.dibRow(1)[0], 0xD4) << "32-bit values are the bytes in memory order";
    EXPECT_EQ(raw.getPixel(0, 1), 0xA1B2C3D4u);
    raw.setPixel(5, 5, 1); // outside: nothing happens
    // Reading outside the picture returns the fill colour.
    EXPECT_EQ(raw.getPixel(5, 5), raw.fillColor);
}

// With the cropped flag set, getPixel(x, y) samples column x + xOffset and row y + lowerOffset. It
// returns fillColor where that position lies outside the picture.
TEST(ImageEntryPixels, CropOffsetsShiftSamplesAndFillOutside) {
    ImageEntry entry = testing::gradientPicture(20, 4);
    entry.cropped = 1;
    entry.xOffset = -10;
    entry.fillColor = 0x123456;
    // xOffset -10 sends columns 0 to 9 to source columns -10 to -1, so they get the fill colour.
    // Column 10 is source column 0, column 29 is source 19, and column 30 is source 20, past the
    // 20-column picture.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(entry.getPixel(x, 2), 0x123456u) << x;
    EXPECT_EQ(entry.getPixel(10, 2), entry.getPixelClamped(0, 2));
    EXPECT_EQ(entry.getPixel(29, 2), entry.getPixelClamped(19, 2));
    EXPECT_EQ(entry.getPixel(30, 2), 0x123456u);
    entry.xOffset = 3;
    entry.lowerOffset = 1;
    // With xOffset 3 and lowerOffset 1, pixel (0, 0) is the sample from column 3, row 1.
    EXPECT_EQ(entry.getPixel(0, 0), static_cast<std::uint32_t>(3 | 1 << 8 | 4 << 16));
    EXPECT_EQ(entry.getPixel(0, 3), 0x123456u) << "row 3 + 1 lies above the picture";
    entry.cropped = 0;
    EXPECT_EQ(entry.getPixel(0, 0), 0u) << "offsets apply only with the cropped flag";
    // getPixelClamped pulls column -5 up to 0 and row 100 down to the last row, 3.
    EXPECT_EQ(entry.getPixelClamped(-5, 100), static_cast<std::uint32_t>(0 | 3 << 8 | 3 << 16));
}

// getPixels(y, run, count) must fill a run with exactly what getPixel gives column by column, fill
// colour included.
TEST(ImageEntryPixels, RowRunsGiveWhatSamplesOneByOneGive) {
    // Every depth, with the crop shifting columns out at either side and rows past the
    // picture; the run asks for more columns than the picture has.
    struct Crop {
        int cropped, xOffset, lowerOffset;
    };
    for (const int bits : {1, 4, 8, 24, 32}) {
        ImageEntry entry;
        ASSERT_TRUE(entry.create(11, 3, bits));
        // One formula feeds every depth. No expected colours are needed, because the run is
        // compared only with getPixel.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                entry.setPixel(x, y,
                               static_cast<std::uint32_t>(x * 0x1F3D5B + y * 0x0A0B0C + 0x01000000 * x));
        entry.fillColor = 0xC0FFEE;
        // The crops are: none; a shift of 3 columns to the left; a shift of 4 columns and 1 row; a
        // shift of 20 columns that leaves no column inside; and a shift of 5 rows that leaves no
        // row inside.
        for (const Crop crop :
             {Crop{0, 0, 0}, Crop{1, -3, 0}, Crop{1, 4, 1}, Crop{1, 20, 0}, Crop{1, 0, 5}}) {
            entry.cropped = crop.cropped;
            entry.xOffset = crop.xOffset;
            entry.lowerOffset = crop.lowerOffset;
            // Rows -1 and 3 lie outside the 3-row picture, and columns 11 to 14 lie outside its
            // width.
            for (int y = -1; y < 4; ++y) {
                std::vector<std::uint32_t> run(15);
                entry.getPixels(y, run.data(), static_cast<int>(run.size()));
                for (int x = 0; x < 15; ++x)
                    EXPECT_EQ(run[x], entry.getPixel(x, y))
                        << bits << " bits, x offset " << crop.xOffset << ", row " << y << ", column " << x;
            }
        }
    }
}

TEST(ImageEntryPixels, AveragesTakeEachByteSeparatelyAndClampAtTheEdges) {
    ImageEntry entry;
    ASSERT_TRUE(entry.create(3, 3, 32));
    entry.setPixel(0, 1, 0x01FF0010);
    entry.setPixel(1, 1, 0x80808080);
    entry.setPixel(2, 1, 0x03010020);
    entry.setPixel(1, 0, 0x00000002);
    entry.setPixel(1, 2, 0xFFFFFFFF);
    // The horizontal average takes the left and right neighbours byte by byte, not the centre.
    // 0x10 and 0x20 give 0x18. 0xFF and 0x01 give 0x80 without carrying into the top byte, which
    // is (0x01 + 0x03) / 2 = 0x02.
    EXPECT_EQ(entry.averageHorizontal(1, 1), 0x02800018u) << "no carry between bytes";
    // Column 0 stands in for its own left neighbour. Halves round down, so (0x01 + 0x80) / 2 gives
    // 0x40 in the top byte.
    EXPECT_EQ(entry.averageHorizontal(0, 1), 0x40BF4048u) << "left neighbour clamped to column 0";
    // The vertical average takes rows 0 and 2: (0x02 + 0xFF) / 2 = 0x80 in the low byte, and 0xFF
    // / 2 = 0x7F in the others.
    EXPECT_EQ(entry.averageVertical(1, 1), 0x7F7F7F80u);
    // Averaging columns 0 and 2 of row 1 gives the same value as the horizontal average at column
    // 1.
    EXPECT_EQ(entry.averageColumns(0, 2, 1), 0x02800018u);
}

TEST(ImageEntryPixels, CopyRowFreeAndReset) {
    ImageEntry entry = testing::gradientPicture(4, 3);
    // After copyRow(0, 2), rows 0 and 2 hold the same pixels.
    entry.copyRow(0, 2);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(entry.getPixel(x, 0), entry.getPixel(x, 2));
    entry.name = "kept.tif";
    // free() drops the pixel block and the lock but keeps the sizes. reset() clears sizes, depth
    // and flags but keeps the name.
    entry.free();
    EXPECT_TRUE(entry.dib.empty());
    EXPECT_FALSE(entry.locked());
    EXPECT_EQ(entry.width, 4) << "free keeps the information";
    entry.error = 1;
    entry.cropped = 1;
    entry.reset();
    EXPECT_EQ(entry.width, 0);
    EXPECT_EQ(entry.bits, 0);
    EXPECT_EQ(entry.error, 0);
    EXPECT_EQ(entry.cropped, 0);
    EXPECT_EQ(entry.name, "kept.tif");
}

TEST(ImageEntryPixels, MovedEntriesKeepTheirPixels) {
    ImageEntry first = testing::gradientPicture(3, 2);
    const std::uint32_t sample = first.getPixel(2, 1);
    std::vector<ImageEntry> list;
    list.push_back(std::move(first));
    list.emplace_back();
    list.emplace_back(); // reallocation moves the first entry again
    EXPECT_EQ(list[0].getPixel(2, 1), sample);
    // A moved-from entry holds no pixels and is unlocked, so reading it returns its fill colour.
    EXPECT_FALSE(first.locked());
    EXPECT_EQ(first.getPixel(0, 0), first.fillColor);
}

// readInformation succeeds on separator and animation names and keeps their kind. A name of over
// 600 characters fails with the error flag set. None of the three shows a message.
TEST(ImageEntryInformation, SeparatorsAnimationsAndOverlongNames) {
    testing::ScriptedUi ui;
    ImageEntry separator("*** New 3D Image ***");
    EXPECT_TRUE(separator.readInformation(ui));
    EXPECT_EQ(separator.kind, kKindSeparator);
    ImageEntry animation("/// 3D Animation Object (double click to expand) ///");
    EXPECT_TRUE(animation.readInformation(ui));
    EXPECT_EQ(animation.kind, kKindAnimation);
    ImageEntry overlong(std::string(600, 'a') + ".tif");
    EXPECT_FALSE(overlong.readInformation(ui));
    EXPECT_EQ(overlong.error, 1);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace lumivex
