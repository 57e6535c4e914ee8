// SPDX-License-Identifier: MIT
// Resample File: the new size, the bits of the output, nearest sampling against a
// hand-made picture in RGB, CMYK and palette form, the record carried over, and the
// refusals and the abort that leave no output.
#include "engine/resample_file.h"
#include "io/language.h"
#include "io/processing_record.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// The expectations agree with adding 0.4999 to the scaled size and truncating. For example, 4 ×
// 150/100 = 6.0 stays 6, 3 × 150/100 = 4.5 becomes 4, and 4 × 40/100 = 1.6 becomes 2, so an exact
// half rounds down.
TEST(ResampledSize, FollowsTheRoundingOfTheSizeFields) {
    struct Case {
        std::int64_t width, height;
        double oldResolution, newResolution;
        std::int64_t newWidth, newHeight;
    };
    const Case cases[] = {
        {4, 3, 100, 150, 6, 4},          // 6.0 and 4.5 - 0.0001 round down
        {960, 600, 240, 300, 1200, 750}, //
        {3, 3, 2, 1, 1, 1},              // 1.5 + 0.4999 stays below 2
        {4, 3, 100, 40, 2, 1},           // one row
    };
    for (const Case& c : cases) {
        const auto size = resampledSize(c.width, c.height, c.oldResolution, c.newResolution);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, c.newWidth) << c.width << " at " << c.newResolution;
        EXPECT_EQ(size->height, c.newHeight) << c.height << " at " << c.newResolution;
    }
    // A zero resolution on either side gives no size rather than a division by zero or an empty
    // picture.
    EXPECT_FALSE(resampledSize(4, 3, 0, 150));
    EXPECT_FALSE(resampledSize(4, 3, 100, 0));
    // The scale factor here is 1e600, which is beyond the range of a double, so the size cannot be
    // formed and none is returned.
    EXPECT_FALSE(resampledSize(4, 3, 1e-300, 1e300));
}

// The pairs give the source bits first and the output bits second: 1, 4 and 8 bits widen to 8; 16
// and 24 become 24; 32 and 48 become 32.
TEST(ResampledBits, ThirtyTwoFromTwentyFiveUpEightBelowNine) {
    const std::pair<int, int> cases[] = {{1, 8}, {4, 8}, {8, 8}, {16, 24}, {24, 24}, {32, 32}, {48, 32}};
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(resampledBits(source), expected) << source;
}

// The arguments read as output index, source size, output size. The expectations fit index ×
// (source − 1) / (output − 1), rounded down, so the first and last output pixels land on the first
// and last source pixels. For example, 5 × 3 / 5 = 3.
TEST(NearestSource, SpreadsTheEndsOverTheSourceIn64Bits) {
    EXPECT_EQ(nearestSource(0, 3, 4), 0);
    EXPECT_EQ(nearestSource(2, 3, 4), 1);
    EXPECT_EQ(nearestSource(3, 3, 4), 2);
    EXPECT_EQ(nearestSource(5, 4, 6), 3);
    // 100000 x 99999 exceeds 32 bits.
    EXPECT_EQ(nearestSource(99999, 100000, 100000), 99999);
}

// A 4 x 3 picture at 100 ppi whose every sample byte tells its pixel apart.
struct Source {
    // Becomes the suffix of each instantiated test's name.
    const char* name;
    int samples;
    // The TIFF photometric value written into the source and expected back unchanged in the
    // output.
    int photometric;
};

// Sample s of pixel (x, y) is y × 4 + x + 40 × s. For example, pixel (2, 1), sample 1 is 46. The
// largest value is 131, so every byte stays distinct and fits in eight bits.
std::vector<std::vector<std::uint8_t>> sourceRows(int samples) {
    std::vector<std::vector<std::uint8_t>> rows(3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            for (int s = 0; s < samples; ++s)
                rows[y].push_back(static_cast<std::uint8_t>(y * 4 + x + 40 * s));
    return rows;
}

std::filesystem::path writeSource(const std::filesystem::path& path, const Source& source) {
    testing::TiffSpec spec;
    spec.width = 4;
    spec.height = 3;
    spec.samples = source.samples;
    spec.photometric = source.photometric;
    // The same text as outputAt's record, which the test expects to find as the output's artist.
    spec.artist = "FINAL: IMAGES=2 BOOST=1 LPI=50";
    spec.xResolution = spec.yResolution = 100;
    // Only the palette source gets a colour map. Each 8-bit value sits in the high byte of its
    // 16-bit component, and the check at the end shifts it back down by 8.
    if (source.photometric == PHOTOMETRIC_PALETTE)
        for (int i = 0; i < 256; ++i) {
            // Distinct colours in 16-bit components, as the standard stores them.
            spec.red.push_back(static_cast<std::uint16_t>(i << 8));
            spec.green.push_back(static_cast<std::uint16_t>((255 - i) << 8));
            spec.blue.push_back(static_cast<std::uint16_t>((i * 7 % 256) << 8));
        }
    EXPECT_TRUE(testing::writeTiff(path, spec, sourceRows(source.samples)));
    return path;
}

ResampleOutput outputAt(const std::filesystem::path& path, double resolution) {
    ResampleOutput output;
    output.path = path;
    output.resolution = resolution;
    output.record = "FINAL: IMAGES=2 BOOST=1 LPI=50";
    output.software = "Lumivex! 4.3";
    return output;
}

class ResampleSources : public ::testing::TestWithParam<Source> {};

TEST_P(ResampleSources, NearestSamplesOfTheHandMadeCaseWithTheRecordAndColourMap) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto input = writeSource(dir / "in.tif", GetParam());
    ScriptedUi ui;
    // At 100 to 150 ppi, the 4 × 3 picture becomes 6 × 4, following the rounding shown in
    // ResampledSize: 4.5 rows round down to 4.
    ASSERT_TRUE(resampleFile(input, 100, outputAt(dir / "out.tif", 150), ui));
    EXPECT_TRUE(ui.messages.empty());
    // Exactly one progress display is shown, and it counts rows.
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].kind, ProgressKind::Rows);

    auto file = platform::TiffFile::open(dir / "out.tif", "r");
    ASSERT_TRUE(file);
    TIFF* tif = file.get();
    std::uint32_t width = 0, height = 0;
    std::uint16_t samples = 0, photometric = 0;
    float xResolution = 0, yResolution = 0;
    const char* artist = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xResolution);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yResolution);
    // The record must reach the output; a missing artist tag stops the test here.
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_ARTIST, &artist));
    EXPECT_EQ(width, 6u);
    EXPECT_EQ(height, 4u);
    EXPECT_EQ(samples, GetParam().samples);
    EXPECT_EQ(photometric, GetParam().photometric);
    EXPECT_FLOAT_EQ(xResolution, 150);
    EXPECT_FLOAT_EQ(yResolution, 150);
    EXPECT_STREQ(artist, "FINAL: IMAGES=2 BOOST=1 LPI=50");
    if (GetParam().photometric == PHOTOMETRIC_PALETTE) {
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        // The colour map must survive the resampling; only its high bytes are compared against the
        // source's entries.
        ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue));
        for (int i : {0, 5, 11, 200})
            EXPECT_EQ(std::vector<int>({red[i] >> 8, green[i] >> 8, blue[i] >> 8}),
                      std::vector<int>({i, 255 - i, i * 7 % 256}))
                << i;
    }
    // Rows 0, 0, 1, 2 and columns 0, 0, 1, 1, 2, 3 of the source.
    const auto source = sourceRows(GetParam().samples);
    // These indices are nearestSource applied to each output row (3 rows onto 4) and each output
    // column (4 columns onto 6).
    const int sourceRow[] = {0, 0, 1, 2};
    const int sourceColumn[] = {0, 0, 1, 1, 2, 3};
    for (int y = 0; y < 4; ++y) {
        // Eight-bit samples make each output row 6 × samples bytes.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(6 * GetParam().samples));
        // libtiff returns -1 when a scanline cannot be read.
        ASSERT_GE(TIFFReadScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0), 0);
        std::vector<std::uint8_t> expected;
        for (int x = 0; x < 6; ++x)
            for (int s = 0; s < GetParam().samples; ++s)
                expected.push_back(source[sourceRow[y]][sourceColumn[x] * GetParam().samples + s]);
        EXPECT_EQ(row, expected) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResampleSources,
                         ::testing::Values(Source{"rgb", 3, PHOTOMETRIC_RGB},
                                           Source{"cmyk", 4, PHOTOMETRIC_SEPARATED},
                                           Source{"palette", 1, PHOTOMETRIC_PALETTE}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 40 ppi the size becomes 2 × 1: 1.6 rounds to 2 and 1.2 to 1. The single row is refused with
// message 932, which is filled with the new width and height.
TEST(ResampleFile, ASizeOfOneRowIsRefusedWithoutOutput) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto input = writeSource(dir / "in.tif", {"rgb", 3, PHOTOMETRIC_RGB});
    ScriptedUi ui;
    EXPECT_FALSE(resampleFile(input, 100, outputAt(dir / "out.tif", 40), ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, LangFormat(932, {"2", "1"}));
    EXPECT_EQ(ui.messages[0].title, LangString(203));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tif"));
}

TEST(ResampleFile, AConfirmedAbortLeavesNoOutputAndAnEarlierFileAsItWas) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto input = writeSource(dir / "in.tif", {"rgb", 3, PHOTOMETRIC_RGB});
    // Runs once with no file at the output path and once with an older file already there.
    for (const bool earlier : {false, true}) {
        if (earlier) std::ofstream(dir / "out.tif") << "earlier";
        ScriptedUi ui;
        // The scripted UI signals an abort after one pump, and the single Yes confirms it. Exactly
        // one question must be asked.
        ui.abortAfterPumps = 1;
        ui.answers = {Answer::Yes};
        EXPECT_FALSE(resampleFile(input, 100, outputAt(dir / "out.tif", 150), ui));
        EXPECT_EQ(ui.questions.size(), 1u);
        // The progress display must be closed again after the abort.
        EXPECT_EQ(ui.progressOpen, ProgressKind::None);
        if (earlier)
            EXPECT_EQ(testing::readBytes(dir / "out.tif"), "earlier");
        else
            EXPECT_FALSE(std::filesystem::exists(dir / "out.tif"));
        // Only the input (and the earlier output) remain: no temporary file is left.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), earlier ? 2 : 1);
    }
}

TEST(ResampleFile, AnUnconfirmedAbortGoesOn) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto input = writeSource(dir / "in.tif", {"rgb", 3, PHOTOMETRIC_RGB});
    ScriptedUi ui;
    ui.abortAfterPumps = 1;
    // Every abort question is answered No, so the resampling must finish and write its output.
    ui.answers = {Answer::No, Answer::No, Answer::No};
    EXPECT_TRUE(resampleFile(input, 100, outputAt(dir / "out.tif", 150), ui));
    EXPECT_TRUE(std::filesystem::exists(dir / "out.tif"));
}

TEST(ResampleFile, TheInputItselfIsReplacedOnlyWhenTheOutputIsComplete) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto input = writeSource(dir / "in.tif", {"rgb", 3, PHOTOMETRIC_RGB});
    ScriptedUi ui;
    // The output path is the input itself. The replaced file must read back at the new 6 × 4 size,
    // with no temporary file left next to it.
    ASSERT_TRUE(resampleFile(input, 100, outputAt(input, 150), ui));
    const auto data = readProcessingData(input, true, false);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->imageWidth, 6);
    EXPECT_EQ(data->imageHeight, 4);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ResampleFile, AnUnreadableInputIsReported) {
    const TempDir dir;
    std::ofstream(dir / "in.tif") << "not a picture";
    ScriptedUi ui;
    EXPECT_FALSE(resampleFile(dir / "in.tif", 100, outputAt(dir / "out.tif", 150), ui));
    ASSERT_FALSE(ui.messages.empty());
    // Other messages may come first; only the last one must be the unreadable-file text.
    EXPECT_EQ(ui.messages.back().text, LangString(26));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tif"));
}

} // namespace
} // namespace lumivex
