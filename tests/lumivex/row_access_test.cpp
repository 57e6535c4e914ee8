// SPDX-License-Identifier: MIT
// Row access: TIFF input read forward with colour maps, grey ramps, CMYK order and
// crop rules, other formats read whole the same way, and TIFF output row by row
// with its tag table, colour maps and the replacement of the target file.
#include "io/image_entry.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;
using testing::TiffSpec;

// All pattern pictures in these tests are 6 × 5 pixels.
constexpr int kWidth = 6;
constexpr int kHeight = 5;

// Each pixel's three bytes are written low byte first. The file therefore holds patternColour's
// low byte as the first sample, which the wide-row test later checks as red.
std::vector<std::vector<std::uint8_t>> patternRows() {
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y = 0; y < kHeight; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t c = testing::patternColour(x, y);
            row.insert(row.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c >> 16)});
        }
        rows.push_back(row);
    }
    return rows;
}

// Builds a 6 × 5 TIFF description; each test sets the colour map and other fields on top of it.
TiffSpec spec(int samples, int bitsPerSample, int photometric) {
    TiffSpec s;
    s.width = kWidth;
    s.height = kHeight;
    s.samples = samples;
    s.bitsPerSample = bitsPerSample;
    s.photometric = photometric;
    return s;
}

// Each test gets a fresh temporary folder and scripted UI. The picture libraries are quieted
// before any file is opened.
class RowAccessTest : public ::testing::Test {
protected:
    void SetUp() override { testing::quietPictureLibraries(); }
    TempDir dir;
    ScriptedUi ui;
};

// A map whose entries all fit in eight bits is read as 8-bit values. Raising only red[255] to 300
// turns the whole map into 16-bit components, and index 100 then reads as 100 × 255 / 65535 = 0 in
// every channel.
TEST_F(RowAccessTest, ColourMapsBelow256AreEightBitAndOneLargeEntrySwitchesToSixteenBit) {
    struct Case {
        const char* name;
        std::uint16_t largeEntry; // red of index 255
        std::uint32_t expectedIndex100;
    };
    // Index 100 has red 100, green 155, blue 50 in the map.
    const Case cases[] = {
        {"eight", 255, 100u | 155u << 8 | 50u << 16},
        {"sixteen", 300, (100u * 255 / 65535) | (155u * 255 / 65535) << 8 | (50u * 255 / 65535) << 16}};
    for (const auto& c : cases) {
        TiffSpec s = spec(1, 8, PHOTOMETRIC_PALETTE);
        for (int i = 0; i < 256; ++i) {
            s.red.push_back(static_cast<std::uint16_t>(i));
            s.green.push_back(static_cast<std::uint16_t>(255 - i));
            s.blue.push_back(static_cast<std::uint16_t>(i / 2));
        }
        s.red[255] = c.largeEntry;
        // Every pixel uses index 100. rowPixel works straight after openForRows, so opening leaves
        // row 0 ready to read.
        std::vector<std::vector<std::uint8_t>> rows(kHeight, std::vector<std::uint8_t>(kWidth, 100));
        const auto path = dir / (std::string(c.name) + ".tif");
        ASSERT_TRUE(testing::writeTiff(path, s, rows));
        ImageEntry entry(path.string());
        ASSERT_TRUE(entry.openForRows(ui)) << c.name;
        EXPECT_EQ(entry.bits, 8);
        // The colour is packed with red in the low byte, green in the next and blue in the third.
        EXPECT_EQ(entry.rowPixel(3), c.expectedIndex100) << c.name;
    }
}

// Widening by 256 gives 65280 for 255, and widening by 257 gives 65535. Taking the high byte maps
// both to 255, whereas multiplying by 255/65535 would turn 65280 into 254.
TEST_F(RowAccessTest, SixteenBitColourMapsKeepTheirHighByteWhicheverWayTheyWereWidened) {
    for (const int widening : {256, 257}) {
        TiffSpec s = spec(1, 8, PHOTOMETRIC_PALETTE);
        for (int i = 0; i < 256; ++i) {
            s.red.push_back(static_cast<std::uint16_t>(i * widening));
            s.green.push_back(static_cast<std::uint16_t>((255 - i) * widening));
            s.blue.push_back(static_cast<std::uint16_t>(i / 2 * widening));
        }
        std::vector<std::vector<std::uint8_t>> rows(kHeight, std::vector<std::uint8_t>(kWidth, 0));
        // Only pixel 1 of row 0 uses index 255: red 255, green 0, blue 255 / 2 = 127.
        rows[0][1] = 255;
        const auto path = dir / ("widened" + std::to_string(widening) + ".tif");
        ASSERT_TRUE(testing::writeTiff(path, s, rows));
        ImageEntry entry(path.string());
        ASSERT_TRUE(entry.openForRows(ui));
        EXPECT_EQ(entry.rowPixel(0), 0u | 255u << 8 | 0u << 16) << widening;
        EXPECT_EQ(entry.rowPixel(1), 255u | 0u << 8 | 127u << 16) << widening;
    }
}

// Packed samples are read from the top bits of the byte. 4-bit 0x30 gives 3, spread to 3 × 17 =
// 51. 2-bit 0x80 gives binary 10 = 2, spread to 2 × 85 = 170 and held at 4 bits. A 1-bit set bit
// is white for min-is-black and black for min-is-white.
TEST_F(RowAccessTest, GreyRampsWithoutColourMap) {
    struct Case {
        int bits;
        int photometric;
        std::uint8_t sampleByte; // first byte of every row
        std::uint32_t expected;  // colour of pixel 0
        int dibBits;
    };
    const Case cases[] = {
        {8, PHOTOMETRIC_MINISBLACK, 77, 77u * 0x010101u, 8},
        {4, PHOTOMETRIC_MINISBLACK, 0x30, 3u * 17 * 0x010101u, 4},
        {2, PHOTOMETRIC_MINISBLACK, 0x80, 2u * 85 * 0x010101u, 4},
        {1, PHOTOMETRIC_MINISBLACK, 0x80, 0xFFFFFFu, 1},
        {1, PHOTOMETRIC_MINISWHITE, 0x80, 0x000000u, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const auto path =
            dir / ("grey" + std::to_string(c.bits) + "_" + std::to_string(c.photometric) + ".tif");
        std::vector<std::vector<std::uint8_t>> rows(kHeight, std::vector<std::uint8_t>(kWidth, 0));
        for (auto& row : rows)
            row[0] = c.sampleByte;
        ASSERT_TRUE(testing::writeTiff(path, spec(1, c.bits, c.photometric), rows));
        ImageEntry entry(path.string());
        ASSERT_TRUE(entry.openForRows(ui));
        EXPECT_EQ(entry.bits, c.dibBits);
        // Every row is the same, so the last row is read to show that fetching past row 0 keeps
        // the same decoding.
        ASSERT_TRUE(entry.fetchRow(4));
        EXPECT_EQ(entry.rowPixel(0), c.expected);
    }
}

TEST_F(RowAccessTest, RgbAndCmykRowsAreReorderedAndReadForwardOnly) {
    const auto path = dir / "rgb.tif";
    ASSERT_TRUE(testing::writeTiff(path, spec(3, 8, PHOTOMETRIC_RGB), patternRows()));
    ImageEntry entry(path.string());
    ASSERT_TRUE(entry.openForRows(ui));
    EXPECT_EQ(entry.currentRow, 0);
    EXPECT_EQ(entry.width, kWidth);
    EXPECT_EQ(entry.height, kHeight);
    // Fetching the current row again and skipping row 2 are both allowed; rows can only be read
    // forward.
    for (const int row : {0, 1, 3, 3, 4}) {
        ASSERT_TRUE(entry.fetchRow(row));
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(entry.rowPixel(x), testing::patternColour(x, row)) << row;
    }
    EXPECT_FALSE(entry.fetchRow(2)) << "a row already passed cannot be fetched again";
    EXPECT_TRUE(entry.closeRows());

    const auto cmykPath = dir / "cmyk.tif";
    std::vector<std::vector<std::uint8_t>> rows(kHeight, std::vector<std::uint8_t>{});
    for (auto& row : rows)
        for (int x = 0; x < kWidth; ++x)
            row.insert(row.end(), {10, 20, 30, static_cast<std::uint8_t>(x)});
    ASSERT_TRUE(testing::writeTiff(cmykPath, spec(4, 8, PHOTOMETRIC_SEPARATED), rows));
    ImageEntry cmyk(cmykPath.string());
    ASSERT_TRUE(cmyk.openForRows(ui));
    EXPECT_EQ(cmyk.cmyk, 1);
    EXPECT_EQ(cmyk.bits, 32);
    // Pixel 5 packs Y in the low byte, then M, then C, with K on top.
    EXPECT_EQ(cmyk.rowPixel(5), 30u | 20u << 8 | 10u << 16 | 5u << 24) << "C, M, Y, K held as Y, M, C, K";
}

// The same crop must give the same rows whether the TIFF is read row by row or the PNG is read
// whole. Output row r is file row r + 2. Output column c is file column c − 1, so column 0 lies
// outside and takes the fill colour.
TEST_F(RowAccessTest, CroppedTiffAndWholePictureGiveTheSameRows) {
    const auto tiffPath = dir / "crop.tif";
    const auto pngPath = dir / "crop.png";
    ASSERT_TRUE(testing::writeTiff(tiffPath, spec(3, 8, PHOTOMETRIC_RGB), patternRows()));
    ASSERT_TRUE(
        FreeImage_Save(FIF_PNG, testing::patternBitmap(kWidth, kHeight, 24).get(), pngPath.c_str(), 0));
    for (const auto& path : {tiffPath, pngPath}) {
        SCOPED_TRACE(path.string());
        ImageEntry entry(path.string());
        entry.cropped = 1;
        entry.upperOffset = 2;
        entry.lowerOffset = 1;
        entry.xOffset = -1;
        entry.effectiveWidth = kWidth;
        entry.effectiveHeight = kHeight - 3;
        entry.fillColor = 0xABCDEF;
        ASSERT_TRUE(entry.openForRows(ui));
        ASSERT_TRUE(entry.fetchRow(0));
        EXPECT_EQ(entry.rowPixel(0), 0xABCDEFu) << "x offset -1: first column outside";
        EXPECT_EQ(entry.rowPixel(1), testing::patternColour(0, 2)) << "row 0 is file row 2";
        ASSERT_TRUE(entry.fetchRow(2));
        // Row 2 is file row 4, and column 3 is file column 2.
        EXPECT_EQ(entry.rowPixel(3), testing::patternColour(2, 4));
        // A whole row at once gives the same samples, past the right edge too.
        std::vector<std::uint32_t> run(kWidth + 2);
        entry.rowPixels(run.data(), static_cast<int>(run.size()));
        for (int x = 0; x < kWidth + 2; ++x)
            EXPECT_EQ(run[x], entry.rowPixel(x)) << "column " << x;
    }
    // An upper offset of 3 puts output row 2 at file row 5, one past the last row. currentRow
    // holds that file row, and every pixel reads as the fill colour.
    ImageEntry beyond(tiffPath.string());
    beyond.cropped = 1;
    beyond.upperOffset = 3;
    beyond.fillColor = 0x010203;
    ASSERT_TRUE(beyond.openForRows(ui));
    ASSERT_TRUE(beyond.fetchRow(2)) << "a row past the picture only sets the current row";
    EXPECT_EQ(beyond.currentRow, 5);
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(beyond.rowPixel(x), 0x010203u);
}

TEST_F(RowAccessTest, CompanionsFetchTheSameRow) {
    const auto path = dir / "layer.tif";
    const auto maskPath = dir / "layer-mask.tif";
    ASSERT_TRUE(testing::writeTiff(path, spec(3, 8, PHOTOMETRIC_RGB), patternRows()));
    std::vector<std::vector<std::uint8_t>> maskRows;
    for (int y = 0; y < kHeight; ++y)
        maskRows.emplace_back(kWidth, static_cast<std::uint8_t>(y * 50));
    ASSERT_TRUE(testing::writeTiff(maskPath, spec(1, 8, PHOTOMETRIC_MINISBLACK), maskRows));
    ImageEntry entry(path.string());
    entry.mask = std::make_unique<ImageEntry>(maskPath.string());
    // The mask is opened before its owner. Fetching row 3 of the owner must move the mask to row
    // 3, whose grey is 3 × 50 = 150.
    ASSERT_TRUE(entry.mask->openForRows(ui));
    ASSERT_TRUE(entry.openForRows(ui));
    ASSERT_TRUE(entry.fetchRow(3));
    EXPECT_EQ(entry.mask->currentRow, 3);
    EXPECT_EQ(entry.mask->rowPixel(0) & 0xFF, 150u);
}

TEST_F(RowAccessTest, UnsupportedOrBrokenTiffsSetTheErrorFlag) {
    const auto sixteen = dir / "sixteen.tif";
    // 16-bit RGB needs 6 bytes per pixel, a format that row input refuses.
    std::vector<std::vector<std::uint8_t>> wide(kHeight, std::vector<std::uint8_t>(kWidth * 6, 1));
    ASSERT_TRUE(testing::writeTiff(sixteen, spec(3, 16, PHOTOMETRIC_RGB), wide));
    const auto garbage = dir / "garbage.tif";
    std::ofstream(garbage) << "II*\0garbage that is not a TIFF";
    const auto tiled = dir / "tiled.tif";
    {
        auto file = platform::TiffFile::open(tiled, "w");
        TIFFSetField(file.get(), TIFFTAG_IMAGEWIDTH, 16u);
        TIFFSetField(file.get(), TIFFTAG_IMAGELENGTH, 16u);
        TIFFSetField(file.get(), TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(1));
        TIFFSetField(file.get(), TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(8));
        TIFFSetField(file.get(), TIFFTAG_PHOTOMETRIC, static_cast<std::uint16_t>(PHOTOMETRIC_MINISBLACK));
        TIFFSetField(file.get(), TIFFTAG_TILEWIDTH, 16u);
        TIFFSetField(file.get(), TIFFTAG_TILELENGTH, 16u);
        std::vector<std::uint8_t> tile(256, 9);
        TIFFWriteTile(file.get(), tile.data(), 0, 0, 0, 0);
        ASSERT_TRUE(file.close());
    }
    // Each broken, unsupported or missing file must fail to open, set the error flag and give the
    // fill colour for any pixel.
    for (const auto& path : {sixteen, garbage, tiled, dir / "missing.tif"}) {
        ImageEntry entry(path.string());
        EXPECT_FALSE(entry.openForRows(ui)) << path;
        EXPECT_EQ(entry.error, 1) << path;
        EXPECT_EQ(entry.rowPixel(0), entry.fillColor);
    }
}

struct OutputTags {
    std::uint16_t photometric = 0, samples = 0, bitsPerSample = 0, compression = 0, orientation = 0,
                  planar = 0;
    std::uint32_t rowsPerStrip = 0;
    bool hasResolutionUnit = true;
    std::string software, artist;
    float xResolution = 0, yResolution = 0;
    std::vector<std::uint16_t> red;
};

// Tags that the file lacks leave their zero defaults. The resolution unit is checked for presence
// alone, since the output must not carry one.
OutputTags readTags(TIFF* tif) {
    OutputTags tags;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &tags.photometric);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &tags.samples);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &tags.bitsPerSample);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &tags.compression);
    TIFFGetField(tif, TIFFTAG_ORIENTATION, &tags.orientation);
    TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &tags.planar);
    TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &tags.rowsPerStrip);
    std::uint16_t unit = 0;
    tags.hasResolutionUnit = TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit) == 1;
    const char* text = nullptr;
    if (TIFFGetField(tif, TIFFTAG_SOFTWARE, &text)) tags.software = text;
    if (TIFFGetField(tif, TIFFTAG_ARTIST, &text)) tags.artist = text;
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &tags.xResolution);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &tags.yResolution);
    std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    // A colour map has 2^bits entries. Only red is copied, because the arrays belong to the open
    // TIFF handle.
    if (TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) tags.red.assign(r, r + (1 << tags.bitsPerSample));
    return tags;
}

// The expected strip height fits 8192 divided by the padded row size, rounded up to a multiple of
// 8 and never below 8. For example, 30 bytes gives 273, rounded to 280; 15000 bytes gives 0,
// raised to 8.
TEST_F(RowAccessTest, RowOutputWritesTheTagTable) {
    struct Case {
        int width;
        int bits;
        bool compress;
        std::vector<std::uint32_t> palette;
        std::uint16_t photometric, samples, bitsPerSample;
        std::uint32_t rowsPerStrip;
        std::uint16_t red5; // colour map red of index 5 (0 when none)
    };
    const Case cases[] = {
        {10, 24, true, {}, PHOTOMETRIC_RGB, 3, 8, 280, 0},     // 30 bytes: 8192 / 30 = 273 -> 280
        {5000, 24, false, {}, PHOTOMETRIC_RGB, 3, 8, 8, 0},    // 15000 bytes: 0 -> 8
        {3, 8, true, {}, PHOTOMETRIC_PALETTE, 1, 8, 2048, 5},  // 3 -> 4 bytes; identity ramp
        {7, 4, true, {}, PHOTOMETRIC_PALETTE, 1, 4, 2048, 80}, // 4 bytes; ramp i x 16
        {4, 8, true, {0x112233, 0, 0, 0, 0, 0xAB0000}, PHOTOMETRIC_PALETTE, 1, 8, 2048, 0xAB00},
        {9, 1, false, {}, PHOTOMETRIC_MINISBLACK, 1, 1, 4096, 0}, // 2 bytes
        {2, 32, true, {}, PHOTOMETRIC_SEPARATED, 4, 8, 1024, 0},  // 8 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.bits));
        const auto path = dir / ("out" + std::to_string(c.width) + "x" + std::to_string(c.bits) + ".tif");
        TiffOutputOptions options;
        options.xResolution = 300;
        options.yResolution = 150;
        options.compress = c.compress;
        options.software = "Lumivex! 4.3";
        options.artist = "FINAL: IMAGES=2 BOOST=1";
        options.palette = c.palette;
        ImageEntry output;
        ASSERT_TRUE(output.createForRowOutput(path, c.width, 3, c.bits, options));
        // The target path appears only once the output is closed.
        EXPECT_FALSE(std::filesystem::exists(path)) << "written under a temporary name";
        for (int y = 0; y < 3; ++y)
            ASSERT_TRUE(output.writeRow());
        // A fourth row exceeds the declared height of 3. closeRows must then fail and leave no
        // file, after which a fresh output to the same path must still succeed.
        EXPECT_FALSE(output.writeRow()) << "past the last row";
        EXPECT_FALSE(output.closeRows()) << "a failed row write spoils the output";
        ASSERT_TRUE(output.createForRowOutput(path, c.width, 3, c.bits, options));
        for (int y = 0; y < 3; ++y)
            ASSERT_TRUE(output.writeRow());
        ASSERT_TRUE(output.closeRows());
        auto file = platform::TiffFile::open(path, "rc"); // "c": strips as written, not chopped on reading
        ASSERT_TRUE(file);
        const OutputTags tags = readTags(file.get());
        EXPECT_EQ(tags.photometric, c.photometric);
        EXPECT_EQ(tags.samples, c.samples);
        EXPECT_EQ(tags.bitsPerSample, c.bitsPerSample);
        EXPECT_EQ(tags.compression, c.compress ? COMPRESSION_LZW : COMPRESSION_NONE);
        EXPECT_EQ(tags.orientation, ORIENTATION_TOPLEFT);
        EXPECT_EQ(tags.planar, PLANARCONFIG_CONTIG);
        EXPECT_EQ(tags.rowsPerStrip, c.rowsPerStrip);
        // Resolutions are written, but no resolution unit tag is.
        EXPECT_FALSE(tags.hasResolutionUnit);
        EXPECT_EQ(tags.software, "Lumivex! 4.3");
        EXPECT_EQ(tags.artist, "FINAL: IMAGES=2 BOOST=1");
        EXPECT_FLOAT_EQ(tags.xResolution, 300);
        EXPECT_FLOAT_EQ(tags.yResolution, 150);
        // Only 4- and 8-bit outputs carry a colour map; 1, 24 and 32 bits must have none.
        if (c.bits == 4 || c.bits == 8) {
            ASSERT_EQ(tags.red.size(), static_cast<std::size_t>(1 << c.bits));
            EXPECT_EQ(tags.red[5], c.red5);
        } else {
            EXPECT_TRUE(tags.red.empty());
        }
    }
}

// Pixels set with putPixel and written row by row must read back unchanged through row input.
TEST_F(RowAccessTest, RowOutputPixelsComeOutInFileOrder) {
    const auto path = dir / "pixels.tif";
    TiffOutputOptions options;
    options.xResolution = options.yResolution = 100;
    ImageEntry rgb;
    ASSERT_TRUE(rgb.createForRowOutput(path, kWidth, kHeight, 24, options));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            rgb.putPixel(x, testing::patternColour(x, y));
        ASSERT_TRUE(rgb.writeRow());
    }
    ASSERT_TRUE(rgb.closeRows());
    ImageEntry back(path.string());
    ASSERT_TRUE(back.openForRows(ui));
    for (int y = 0; y < kHeight; ++y) {
        ASSERT_TRUE(back.fetchRow(y));
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(back.rowPixel(x), testing::patternColour(x, y));
    }

    const auto cmykPath = dir / "cmyk.tif";
    ImageEntry cmyk;
    // A 32-bit output is written as CMYK. The packed value is Y low, then M, C and K, as in the
    // input test.
    ASSERT_TRUE(cmyk.createForRowOutput(cmykPath, 1, 1, 32, options));
    cmyk.putPixel(0, 0x44332211); // Y=0x11, M=0x22, C=0x33, K=0x44
    ASSERT_TRUE(cmyk.writeRow());
    ASSERT_TRUE(cmyk.closeRows());
    auto file = platform::TiffFile::open(cmykPath, "r");
    std::uint8_t samples[4] = {};
    // libtiff returns 1 when the scanline was read.
    ASSERT_EQ(TIFFReadScanline(file.get(), samples, 0, 0), 1);
    EXPECT_EQ(samples[0], 0x33) << "cyan first in the file";
    EXPECT_EQ(samples[1], 0x22);
    EXPECT_EQ(samples[2], 0x11);
    EXPECT_EQ(samples[3], 0x44);
}

TEST_F(RowAccessTest, WideRgbRowsKeepEveryPixelOnTheWayOutAndBackIn) {
    // Rows are reordered in blocks of many pixels with a plain tail: widths below,
    // at and past a block, with a tail of each length, must all come out in file order
    // and read back as they went in.
    TiffOutputOptions options;
    options.xResolution = options.yResolution = 100;
    for (const int width : {15, 16, 17, 33, 34, 46, 47}) {
        const auto path = dir / ("wide" + std::to_string(width) + ".tif");
        ImageEntry out;
        ASSERT_TRUE(out.createForRowOutput(path, width, 2, 24, options));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x)
                out.putPixel(x, testing::patternColour(x, y));
            ASSERT_TRUE(out.writeRow());
        }
        ASSERT_TRUE(out.closeRows());

        {
            auto file = platform::TiffFile::open(path, "r");
            std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * 3);
            for (std::uint32_t row : {0u, 1u}) // read forward, as any compression needs
                ASSERT_EQ(TIFFReadScanline(file.get(), samples.data(), row, 0), 1);
            // After the loop the buffer holds row 1, so only that row is checked against the
            // file's sample order.
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = testing::patternColour(x, 1);
                ASSERT_EQ(samples[x * 3], c & 0xFF) << width << " red first, pixel " << x;
                ASSERT_EQ(samples[x * 3 + 1], (c >> 8) & 0xFF) << width << " pixel " << x;
                ASSERT_EQ(samples[x * 3 + 2], (c >> 16) & 0xFF) << width << " pixel " << x;
            }
        }

        ImageEntry back(path.string());
        ASSERT_TRUE(back.openForRows(ui));
        for (int y = 0; y < 2; ++y) {
            ASSERT_TRUE(back.fetchRow(y));
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(back.rowPixel(x), testing::patternColour(x, y)) << width << " pixel " << x;
        }
    }
}

// The output is destroyed without closeRows. Neither the target nor a temporary file may remain.
TEST_F(RowAccessTest, AnUnfinishedOutputLeavesNothingBehind) {
    const auto path = dir / "aborted.tif";
    {
        ImageEntry output;
        TiffOutputOptions options;
        ASSERT_TRUE(output.createForRowOutput(path, 4, 4, 24, options));
        ASSERT_TRUE(output.writeRow());
    } // abandoned, as after a confirmed abort
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // An existing file is replaced only by a finished output, and keeps its permissions.
    const auto kept = dir / "kept.tif";
    // Writes a 1 × 2 grey picture and returns whether closing succeeded. The grey is set once,
    // before the first row; only row 0 is read back.
    auto writeGrey = [&](std::uint8_t grey, int rows) {
        ImageEntry output;
        EXPECT_TRUE(output.createForRowOutput(kept, 1, 2, 8, TiffOutputOptions{}));
        output.putPixel(0, grey);
        for (int y = 0; y < rows; ++y)
            EXPECT_TRUE(output.writeRow());
        return output.closeRows();
    };
    ASSERT_TRUE(writeGrey(10, 2));
    // The permissions are set on the first file so that the later successful replacement can be
    // checked for keeping them.
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    // With only one of two rows written, closeRows fails and the earlier file must stay in place.
    EXPECT_FALSE(writeGrey(20, 1)) << "one row short";
    auto firstGrey = [&] {
        ImageEntry back(kept.string());
        EXPECT_TRUE(back.openForRows(ui));
        return back.rowPixel(0) & 0xFF;
    };
    EXPECT_EQ(firstGrey(), 10u) << "the old file stays when its replacement fails";
    ASSERT_TRUE(writeGrey(30, 2));
    EXPECT_EQ(firstGrey(), 30u);
    EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    // Counts every entry other than the kept file; any such entry would be a leftover temporary
    // file.
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        files += item.path() != kept;
    EXPECT_EQ(files, 0) << "no temporary file is left";
    ImageEntry impossible;
    // A folder that does not exist makes creation fail and sets the error flag.
    EXPECT_FALSE(impossible.createForRowOutput(dir / "no" / "folder.tif", 4, 4, 24, TiffOutputOptions{}));
    EXPECT_EQ(impossible.error, 1);
    // A 16-bit output is refused.
    EXPECT_FALSE(impossible.createForRowOutput(path, 4, 4, 16, TiffOutputOptions{}));
}

} // namespace
} // namespace lumivex
