// SPDX-License-Identifier: MIT
// The processing record read back from a finished TIFF: the first IMAGES=, BOOST=
// and LPI=, the failure rules, and the conversion to centimetres.
#include "io/processing_record.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::TempDir;

// Writes a one-channel 8-bit grey TIFF of all-zero rows carrying the given artist text and
// resolutions, and returns its path.
std::filesystem::path writeRecorded(const TempDir& dir, const std::string& name, const std::string& artist,
                                    float xResolution, float yResolution, int width = 960, int height = 600) {
    testing::TiffSpec spec;
    spec.width = width;
    spec.height = height;
    spec.samples = 1;
    spec.bitsPerSample = 8;
    spec.photometric = PHOTOMETRIC_MINISBLACK;
    spec.artist = artist;
    spec.xResolution = xResolution;
    spec.yResolution = yResolution;
    const auto path = dir / name;
    EXPECT_TRUE(testing::writeTiff(
        path, spec, std::vector<std::vector<std::uint8_t>>(height, std::vector<std::uint8_t>(width))));
    return path;
}

class ProcessingRecordTest : public ::testing::Test {
protected:
    // The TIFF global handlers are silenced before each test, so the failing reads below print
    // nothing.
    void SetUp() override { platform::silenceTiffGlobalHandlers(); }
    TempDir dir;
};

TEST_F(ProcessingRecordTest, FinalRecordInCentimetresReadsThePerInchLineScreen) {
    // 3 pictures, boost 2, 40 lpi written in cm units: LPCM first, the per-inch LPI later.
    const std::string record = "FINAL: IMAGES=3 BOOST=2 LPCM=15.748 X=20.32cm Y=12.7cm LPI=40 VERT SEP=2";
    const auto path = writeRecorded(dir, "final.tif", record, 240, 240);
    EXPECT_EQ(readProcessingRecord(path), record);

    const auto inches = readProcessingData(path, true, false);
    ASSERT_TRUE(inches);
    EXPECT_EQ(inches->images, 3);
    EXPECT_EQ(inches->boost, 2);
    EXPECT_DOUBLE_EQ(inches->lpi, 40.0);
    // The size comes from pixels and resolution: 960 / 240 = 4.0 inches and 600 / 240 = 2.5.
    EXPECT_DOUBLE_EQ(inches->width, 4.0);
    EXPECT_DOUBLE_EQ(inches->height, 2.5);

    const auto cm = readProcessingData(path, true, true);
    ASSERT_TRUE(cm);
    // In centimetres the line screen is read from LPCM= and the lengths are multiplied by 2.54.
    EXPECT_NEAR(cm->lpi, 15.748, 0.0005);
    EXPECT_DOUBLE_EQ(cm->width, 4.0 * 2.54);
    EXPECT_DOUBLE_EQ(cm->height, 2.5 * 2.54);
}

TEST_F(ProcessingRecordTest, MissingLineScreenComesFromResolutionBoostAndImages) {
    // With no LPI= the line screen is resolution / (images x boost): 600 / (4 x 3) = 50.
    const auto path = writeRecorded(dir, "nolpi.tif", "VIEW: IMAGES=4 BOOST=3", 600, 600);
    const auto data = readProcessingData(path, true, false);
    ASSERT_TRUE(data);
    EXPECT_DOUBLE_EQ(data->lpi, 50.0);
}

TEST_F(ProcessingRecordTest, FailureRules) {
    struct Case {
        const char* name;
        const char* artist;
        float xResolution, yResolution;
        bool requireRecord;
        bool succeeds;
    };
    // An empty artist and a zero resolution always fail; a foreign artist fails only when a record
    // is required; one resolution of zero still succeeds.
    const Case cases[] = {
        {"no_artist.tif", "", 300, 300, false, false},
        {"zero_resolution.tif", "FINAL: IMAGES=2 BOOST=1 LPI=40", 0, 0, false, false},
        {"empty_record_required.tif", "made elsewhere", 300, 300, true, false},
        {"empty_record_optional.tif", "made elsewhere", 300, 300, false, true},
        {"one_resolution.tif", "FINAL: IMAGES=2 BOOST=1 LPI=40", 300, 0, true, true},
    };
    for (const auto& c : cases) {
        const auto path = writeRecorded(dir, c.name, c.artist, c.xResolution, c.yResolution);
        const auto data = readProcessingData(path, c.requireRecord, false);
        EXPECT_EQ(data.has_value(), c.succeeds) << c.name;
        if (data) {
            // Even with a zero y resolution the height comes out positive.
            EXPECT_GT(data->height, 0.0) << "a missing resolution never divides by zero";
        }
    }
    EXPECT_FALSE(readProcessingData(dir / "missing.tif", false, false));
    EXPECT_EQ(readProcessingRecord(dir / "missing.tif"), "");
}

TEST_F(ProcessingRecordTest, ImagesAndBoostAreWholeNumbers) {
    struct Case {
        const char* record;
        int images, boost;
        double lpi;
    };
    // IMAGES and BOOST keep only leading whole digits (2.9 gives 2, 1e2 gives 1, an overflow gives
    // 0, x gives 0), while LPI is read as a real number, so 1e1 is 10.
    const Case cases[] = {
        {"FINAL: IMAGES=4 BOOST=2.9 LPI=40.5", 4, 2, 40.5},
        {"FINAL: IMAGES=1e2 BOOST=+3 LPI=1e1", 1, 3, 10},
        {"FINAL: IMAGES=99999999999999999999 BOOST=1e300 LPI=40", 0, 1, 40},
        {"FINAL: IMAGES=-2 BOOST=x LPI=40", -2, 0, 40},
    };
    for (const auto& c : cases) {
        const auto path = writeRecorded(dir, "numbers.tif", c.record, 300, 300);
        const auto data = readProcessingData(path, true, false);
        ASSERT_TRUE(data) << c.record;
        EXPECT_EQ(data->images, c.images) << c.record;
        EXPECT_EQ(data->boost, c.boost) << c.record;
        EXPECT_DOUBLE_EQ(data->lpi, c.lpi) << c.record;
    }
}

TEST_F(ProcessingRecordTest, ValuesAreTakenFromTheFirstOccurrence) {
    // Only the first LPI= counts, so 40.5 wins over 99; an absent key, a value that is not a
    // number, or an empty value all give 0.
    EXPECT_DOUBLE_EQ(recordValue("A LPI=40.5 B LPI=99", "LPI="), 40.5);
    EXPECT_DOUBLE_EQ(recordValue("IMAGES=12 X", "IMAGES="), 12);
    EXPECT_DOUBLE_EQ(recordValue("IMAGES=x", "IMAGES="), 0);
    EXPECT_DOUBLE_EQ(recordValue("nothing", "BOOST="), 0);
    EXPECT_DOUBLE_EQ(recordValue("BOOST=", "BOOST="), 0);
}

} // namespace
} // namespace lumivex
