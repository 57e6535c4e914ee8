// SPDX-License-Identifier: MIT
// Adjust File: resolutions scaled by k and the ADJ record written in both byte orders
// and in BigTIFF, the record kept in the old text's bytes or moved to the end of the
// file when longer, and the refusals that leave the file untouched.
#include "io/adjust_file.h"
#include "io/language.h"
#include "io/number_text.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// Every test picture has this size, and readBack reads exactly kHeight rows of kWidth bytes, so it
// fits only pictures written by writeRecorded.
constexpr int kWidth = 48, kHeight = 30;

// Each pixel is x * 5 + y, kept to its low 8 bits by the cast (x 47, y 29 gives 264, stored as 8),
// so every row differs and a shifted or rewritten pixel shows when rows are compared.
std::vector<std::vector<std::uint8_t>> grey(int width, int height) {
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[y].push_back(static_cast<std::uint8_t>(x * 5 + y));
    return rows;
}

// A grey 48 x 30 TIFF at 240 ppi (40 lpi, 3 pictures, boost 2) with `artist`.
std::filesystem::path writeRecorded(const std::filesystem::path& path, const std::string& artist,
                                    const char* mode = "w", float resolution = 240) {
    testing::TiffSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.photometric = PHOTOMETRIC_MINISBLACK;
    spec.artist = artist;
    spec.xResolution = resolution;
    spec.yResolution = resolution;
    spec.mode = mode;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(testing::writeTiff(path, spec, grey(kWidth, kHeight)));
    return path;
}

// Fields start at zero or empty, so a tag that is missing or unread shows up as 0 or "" in the
// comparisons.
struct ReadBack {
    float xResolution = 0, yResolution = 0;
    std::string artist;
    std::vector<std::vector<std::uint8_t>> rows;
};

ReadBack readBack(const std::filesystem::path& path) {
    ReadBack result;
    auto file = platform::TiffFile::open(path, "r");
    EXPECT_TRUE(file) << file.error();
    // On a failed open, the empty result makes the later comparisons fail instead of reading from
    // a null handle.
    if (!file) return result;
    TIFFGetField(file.get(), TIFFTAG_XRESOLUTION, &result.xResolution);
    TIFFGetField(file.get(), TIFFTAG_YRESOLUTION, &result.yResolution);
    const char* artist = nullptr;
    if (TIFFGetField(file.get(), TIFFTAG_ARTIST, &artist) && artist) result.artist = artist;
    for (int y = 0; y < kHeight; ++y) {
        std::vector<std::uint8_t> row(kWidth);
        // Reads row y as kWidth single bytes, matching the one-sample grey rows that writeRecorded
        // writes.
        TIFFReadScanline(file.get(), row.data(), static_cast<std::uint32_t>(y), 0);
        result.rows.push_back(row);
    }
    return result;
}

ProcessingData inchData(const std::filesystem::path& path) {
    const auto data = readProcessingData(path, true, false);
    EXPECT_TRUE(data.has_value());
    // On a failed read, the default data lets the test go on after the failure has been recorded.
    return data.value_or(ProcessingData{});
}

// The record is in centimetres: LPCM 15.748 × 2.54 = 40 lines per inch, X 0.508 cm = 0.2 inch and
// Y 0.3175 cm = 0.125 inch.
const std::string kFinal = "FINAL: IMAGES=3 BOOST=2 LPCM=15.748 X=0.508cm Y=0.3175cm LPI=40 VERT SEP=1";

// mode goes to writeTiff; centimetres is passed to adjustFileLineScreen and makes the new record
// use "cm" with X and Y multiplied by 2.54.
struct LayoutCase {
    const char* mode;
    bool centimetres;
};

class AdjustLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AdjustLayout, FortyToFortyOneScalesResolutionsAndWritesThePerInchLineScreen) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = writeRecorded(dir / "print.tif", kFinal, GetParam().mode);
    ::chmod(path.c_str(), 0640);
    const auto before = testing::readBytes(path);
    ScriptedUi ui;

    // k = 41 / 40 = 1.025, the factor behind every number expected below.
    ASSERT_TRUE(adjustFileLineScreen(path, inchData(path), 41, GetParam().centimetres, ui));

    EXPECT_TRUE(ui.messages.empty());
    const ReadBack after = readBack(path);
    // 240 ppi × 41 / 40 = 246.
    EXPECT_NEAR(after.xResolution, 246.0, 1e-3);
    EXPECT_NEAR(after.yResolution, 246.0, 1e-3);
    // In centimetres, X is 0.2 × 2.54 / 1.025 ≈ 0.4956 cm; in inches, it is 0.2 / 1.025 ≈ 0.1951.
    const double scale = GetParam().centimetres ? 2.54 : 1.0;
    const std::string unit = GetParam().centimetres ? "cm" : "inch";
    EXPECT_EQ(after.artist, "ADJ: IMAGES=3 BOOST=2 LPI=41 X=" + formatNumber(0.2 * scale / 1.025) + unit +
                                " Y=" + formatNumber(0.125 * scale / 1.025) + unit);
    // The pixel data must come through the rewrite unchanged.
    EXPECT_EQ(after.rows, grey(kWidth, kHeight));
    // Written in place of the old text: the file keeps its size and its permissions.
    EXPECT_EQ(testing::readBytes(path).size(), before.size());
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Only print.tif remains in the folder, so no temporary or second file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Little- and big-endian classic TIFF in both units, plus BigTIFF little-endian in inches and
// BigTIFF big-endian in centimetres.
INSTANTIATE_TEST_SUITE_P(ByteOrders, AdjustLayout,
                         ::testing::Values(LayoutCase{"wl", false}, LayoutCase{"wb", false},
                                           LayoutCase{"wl", true}, LayoutCase{"wb", true},
                                           LayoutCase{"w8", false}, LayoutCase{"wb8", true}));

TEST(AdjustFile, AShorterRecordKeepsTheSeventyBytesOfTheOldTextWithZerosAfterIt) {
    testing::quietPictureLibraries();
    const TempDir dir;
    std::string artist = "FINAL: IMAGES=3 BOOST=2 LPI=40 X=0.2inch Y=0.125inch LPI=40 VERT SEP=1";
    // 69 characters plus the terminating NUL of a TIFF ASCII value make the 70 bytes the new
    // record must fit into.
    artist.resize(69, ' ');
    for (const char* mode : {"wl", "wb"}) {
        const auto path = writeRecorded(dir / (std::string(mode) + ".tif"), artist, mode);
        const std::string before = testing::readBytes(path);
        // The old text's offset in the file, where the shorter record is expected afterwards.
        const std::size_t at = before.find(artist);
        ASSERT_NE(at, std::string::npos);
        ScriptedUi ui;
        ASSERT_TRUE(adjustFileLineScreen(path, inchData(path), 41, false, ui));

        const std::string after = testing::readBytes(path);
        ASSERT_EQ(after.size(), before.size());
        const std::string record = readBack(path).artist;
        // The record must be clearly shorter than the slot, so the NUL padding is actually
        // checked.
        ASSERT_LT(record.size(), 60u);
        // The same 70 bytes now hold the new record followed by NULs, and the equal file size
        // shows nothing was appended.
        EXPECT_EQ(after.substr(at, 70), record + std::string(70 - record.size(), '\0')) << mode;
    }
}

TEST(AdjustFile, ARecordLongerThanTheOldTextIsAppendedWhole) {
    testing::quietPictureLibraries();
    const TempDir dir;
    for (const char* mode : {"wl", "wb", "w8"}) {
        // This 23-character text has no X or Y, yet the expected X and Y are 48 / 240 = 0.2 and 30
        // / 240 = 0.125 inch divided by 1.025.
        const auto path = writeRecorded(dir / (std::string(mode) + ".tif"), "IMAGES=3 BOOST=2 LPI=40", mode);
        const auto sizeBefore = std::filesystem::file_size(path);
        ScriptedUi ui;
        ASSERT_TRUE(adjustFileLineScreen(path, inchData(path), 41, false, ui));

        const ReadBack after = readBack(path);
        EXPECT_EQ(after.artist, "ADJ: IMAGES=3 BOOST=2 LPI=41 X=" + formatNumber(0.2 / 1.025) +
                                    "inch Y=" + formatNumber(0.125 / 1.025) + "inch")
            << mode;
        EXPECT_NEAR(after.xResolution, 246.0, 1e-3);
        EXPECT_EQ(after.rows, grey(kWidth, kHeight));
        // The file grows by more than the record's characters, since the whole record goes after
        // the old end.
        EXPECT_GT(std::filesystem::file_size(path), sizeBefore + after.artist.size());
        // Read again, the new record gives the new line screen.
        EXPECT_DOUBLE_EQ(inchData(path).lpi, 41);
    }
}

TEST(AdjustFile, ReadInCmUnitsTheRecordStillGivesFortyOneLinesPerInch) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = writeRecorded(dir / "print.tif", kFinal);
    ScriptedUi ui;
    ASSERT_TRUE(adjustFileLineScreen(path, inchData(path), 41, true, ui));
    const auto centimetres = readProcessingData(path, true, true);
    ASSERT_TRUE(centimetres);
    // Written in centimetres and read in centimetres, the record gives 41 / 2.54 ≈ 16.142 lines
    // per centimetre.
    EXPECT_NEAR(centimetres->lpi, 41 / 2.54, 1e-9);
    EXPECT_DOUBLE_EQ(inchData(path).lpi, 41);
}

TEST(AdjustFile, RefusalsLeaveTheFileUntouched) {
    testing::quietPictureLibraries();
    const TempDir dir;
    struct Case {
        const char* name;
        float resolution;
        double oldLineScreen;
        int message;
        int title;
    };
    const Case cases[] = {
        {"no resolution tags", 0, 40, 105, 104},
        {"old line screen of 0", 240, 0, 199, 200},
    };
    for (const Case& c : cases) {
        const auto path = writeRecorded(dir / "print.tif", kFinal, "w", c.resolution);
        const auto before = testing::readBytes(path);
        // Built by hand rather than read from the file, so an old line screen of 0 can be given.
        ProcessingData data;
        data.images = 3;
        data.boost = 2;
        data.lpi = c.oldLineScreen;
        data.width = 0.2;
        data.height = 0.125;
        ScriptedUi ui;
        EXPECT_FALSE(adjustFileLineScreen(path, data, 41, false, ui)) << c.name;
        // Exactly one message, whose text and title come from the language ids in the case.
        ASSERT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(ui.messages[0].text, LangString(c.message)) << c.name;
        EXPECT_EQ(ui.messages[0].title, LangString(c.title)) << c.name;
        EXPECT_EQ(testing::readBytes(path), before) << c.name;
        // The failed attempt left no other file beside print.tif.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.name;
    }
}

TEST(AdjustFile, AMissingFileIsReported) {
    const TempDir dir;
    ProcessingData data;
    data.lpi = 40;
    ScriptedUi ui;
    EXPECT_FALSE(adjustFileLineScreen(dir / "gone.tif", data, 41, false, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, LangFormat(103, {(dir / "gone.tif").string()}));
    // The refusal must not create the file it was given.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone.tif"));
}

} // namespace
} // namespace lumivex
