// SPDX-License-Identifier: MIT
#include "ridgecal.h"

#include "command_line.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using test_support::kBlack;
using test_support::kRed;
using test_support::kWhite;

namespace {

// A page as the command line hands it over; the output name names the test case.
using Page = PageRequest;

// The whole TIFF as GraphicsMagick encodes it: equal bytes mean equal pixels and
// equal depth, colour type and resolution.
std::string encodedTiff(Magick::Image& image) {
    // Setting the format to TIFF before writing to a blob makes both images encode the same way,
    // whatever format they carried before.
    Magick::Blob blob;
    image.magick("TIFF");
    image.write(&blob);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// Generates the page, writes it as a TIFF named after the request's output field, and decodes it
// again for pixel checks.
test_support::TiffPage drawnPage(const Page& page, const test_support::TempFolder& folder) {
    auto image = pageDrawing(page).generate();
    const auto path = folder.path() / (page.output + ".tif");
    image->write(path.string());
    return test_support::readTiffPage(path);
}

class RidgecalTest : public testing::Test {
protected:
    void SetUp() override { test_support::startGraphicsMagick(); }
    test_support::TempFolder folder;
};

} // namespace

// Stops at once unless directDrawingMatchesLibrary(100) holds. Each page is then drawn once per
// line-drawing mode, and the two TIFF encodings must match byte for byte, sizes first for a
// shorter failure message.
TEST_F(RidgecalTest, DirectLinesGiveTheSamePictureAsOneDrawCallPerLine) {
    ASSERT_TRUE(Ridgecal::directDrawingMatchesLibrary(100)) << "the fast path would not be exercised";
    // Pages wide enough that the 80-point labels cover only their middle.
    const std::vector<Page> pages{
        {"whole-period", 100, 20, 5, 10, 0.7, 700, 200, 10},
        {"fractional-period", 97, 15, 4, 13.3, 1.1, 700, 150, 7},
        {"period-below-quarter-pixel", 10, 10, 3, 60, 5, 500, 80, 5},
        {"periods-across-half-a-pixel", 30, 12, 2, 45, 10, 700, 90, 6},
        {"strips-touching", 120, 18, 0, 20, 0.5, 700, 120, 4},
        {"strip-fills-page-without-border", 100, 60, 0, 25, 1, 700, 60, 0},
        {"no-room-between-borders", 100, 10, 2, 7, 1, 30, 100, 15},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.output);
        auto reference = pageDrawing(page);
        reference.setLineDrawing(Ridgecal::LineDrawing::OneCallPerLine);
        auto direct = pageDrawing(page);
        direct.setLineDrawing(Ridgecal::LineDrawing::Direct);
        auto referenceImage = reference.generate();
        auto directImage = direct.generate();
        const auto referenceBytes = encodedTiff(*referenceImage);
        const auto directBytes = encodedTiff(*directImage);
        ASSERT_EQ(referenceBytes.size(), directBytes.size());
        EXPECT_TRUE(referenceBytes == directBytes);
    }
}

// Page fields here: ppi 100, strip height 40, separation 20, first pitch 10, increment 2.5, 1200 x
// 400 pixels, border 20. Strip tops therefore step by 40 + 20 = 60.
TEST_F(RidgecalTest, LinesSitAtRoundedMultiplesOfThePeriodAndOverhangOneRow) {
    // Strip pitches 10, 12.5, 15 at 100 ppi: periods 10, 8 and 6.667 pixels.
    const Page page{"geometry", 100, 40, 20, 10, 2.5, 1200, 400, 20};
    const auto drawn = drawnPage(page, folder);
    ASSERT_EQ(drawn.width, 1200u);
    ASSERT_EQ(drawn.height, 400u);
    EXPECT_EQ(drawn.resolutionUnit, RESUNIT_INCH);
    EXPECT_FLOAT_EQ(drawn.xResolution, 100);
    EXPECT_FLOAT_EQ(drawn.yResolution, 100);

    struct StripCase {
        std::int64_t top;
        std::vector<std::int64_t> firstColumns; // left of the label
        std::int64_t lastColumn;                // the last line before the right border
    };
    // Lines sit at the border plus rounded multiples of the period. For period 6.667: 20 + 6.667 =
    // 26.67 gives 27, 33.33 gives 33, then 40. Each run ends before the right border at 1180, so
    // period 10 stops at 1170.
    const std::vector<StripCase> strips{
        {20, {30, 40, 50, 60, 70}, 1170},
        {80, {28, 36, 44, 52, 60}, 1172},
        {140, {27, 33, 40, 47, 53}, 1173},
    };
    for (const auto& strip : strips) {
        SCOPED_TRACE("strip at row " + std::to_string(strip.top));
        // Row top + 2 lies inside every strip's lines, away from their first and last rows.
        const auto row = strip.top + 2;
        auto black = drawn.columnsOf(row, kBlack);
        // The first five black columns lie left of the label, which covers only the middle of the
        // page.
        std::vector<std::int64_t> leftOfLabel(black.begin(), black.begin() + 5);
        EXPECT_EQ(leftOfLabel, strip.firstColumns);
        EXPECT_EQ(black.back(), strip.lastColumn);
        EXPECT_EQ(drawn.at(page.border, row), kRed);
        const auto line = strip.firstColumns.front();
        // A line's black run covers rows top through top + stripHeight + 1 (42 rows here), with
        // white rows just outside it.
        EXPECT_EQ(drawn.at(line, strip.top - 1), kWhite);
        EXPECT_EQ(drawn.at(line, strip.top), kBlack);
        EXPECT_EQ(drawn.at(line, strip.top + page.stripHeight + 1), kBlack);
        EXPECT_EQ(drawn.at(line, strip.top + page.stripHeight + 2), kWhite);
    }
    // Strips stop when a further one would reach the bottom border: tops 20 .. 320.
    // (The last label hangs below its strip, so only the lines' side is looked at.)
    EXPECT_EQ(drawn.at(24, 320), kBlack); // pitch 22.5: period 4.44, first line 4 px in
    // Row 361 is the last black row of the strip at 320 (320 + 41). No line pixel may appear below
    // it, though the label may.
    EXPECT_EQ(drawn.at(24, 361), kBlack);
    for (std::int64_t y = 362; y < 400; ++y) {
        const auto black = drawn.columnsOf(y, kBlack);
        ASSERT_TRUE(black.empty() || black.front() > 400) << "row " << y;
    }
}

// The reference line is the border column (20), red from row 20 through row 380 (height minus
// border) inclusive and white elsewhere. At row 200 it is the only red pixel.
TEST_F(RidgecalTest, ReferenceLineRunsFromTopToBottomBorder) {
    const Page page{"reference", 100, 40, 20, 10, 2.5, 300, 400, 20};
    const auto drawn = drawnPage(page, folder);
    for (std::int64_t y = 0; y < 400; ++y) {
        const bool onLine = y >= 20 && y <= 380;
        ASSERT_EQ(drawn.at(20, y), onLine ? kRed : kWhite) << "row " << y;
    }
    EXPECT_TRUE(drawn.columnsOf(200, kRed) == std::vector<std::int64_t>{20});
}

TEST_F(RidgecalTest, LabelIsCentredInTheStripBoxShiftedByTheBorder) {
    // The box is the page width wide and starts at the border, so its centre lies
    // half a page plus the border from the left edge.
    const Page page{"label", 100, 40, 60, 10, 2.5, 1200, 400, 80};
    const auto drawn = drawnPage(page, folder);
    for (const std::int64_t top : {80, 180}) {
        SCOPED_TRACE("strip at row " + std::to_string(top));
        // Black columns at row top + 1 are taken as the line columns. Dark pixels on those columns
        // within rows top..top + 41 are skipped, so the bounding box covers only the label.
        const auto lines = drawn.columnsOf(top + 1, kBlack);
        std::int64_t left = drawn.width, right = -1, upper = drawn.height, lower = -1;
        for (std::int64_t y = top - 40; y < top + 80; ++y)
            for (std::int64_t x = page.border + 1; x < drawn.width; ++x) {
                const bool lineColumn = std::binary_search(lines.begin(), lines.end(), x);
                if (drawn.at(x, y).green < 128 && !(lineColumn && y >= top && y <= top + 41)) {
                    left = std::min(left, x), right = std::max(right, x);
                    upper = std::min(upper, y), lower = std::max(lower, y);
                }
            }
        ASSERT_GE(right, left) << "no label drawn";
        // Centre expected at x = border 80 + 1200 / 2 = 680 and y = top + 40 / 2, within 12
        // pixels.
        EXPECT_NEAR((left + right) / 2.0, 80 + 1200 / 2.0, 12);
        EXPECT_NEAR((upper + lower) / 2.0, top + 40 / 2.0, 12);
        EXPECT_GT(right - left, 100) << "six characters at 80 points";
    }
}

// The drawn page is compared with its labels drawn alone on a blank page of the same size, density
// and font. The second comparison, with two decimals, must differ by more than 100 pixels, which
// proves the comparison sees the text.
TEST_F(RidgecalTest, LabelsShowThePitchWithThreeDecimalsInArial80) {
    const Page page{"label-text", 100, 40, 60, 10, 2.5, 1200, 400, 80};
    const auto ridgecal = pageDrawing(page);
    const auto drawn = drawnPage(page, folder);

    // Labels alone on a blank page of the same kind; away from the lines and the
    // reference line every pixel must match it.
    const auto labelsOnly = [&](const std::vector<std::string>& texts) {
        Magick::Image image(Magick::Geometry(1200, 400), Magick::Color("white"));
        image.depth(8);
        image.resolutionUnits(MagickLib::PixelsPerInchResolution);
        image.density(Magick::Geometry(100, 100));
        image.font("Arial");
        image.fontPointsize(80);
        image.fillColor("black");
        for (std::size_t i = 0; i < texts.size(); ++i)
            image.annotate(texts[i], Magick::Geometry(1200, 40, 80, 80 + 100 * unsigned(i)),
                           Magick::CenterGravity);
        const auto path = folder.path() / "labels.tif";
        image.write(path.string());
        return test_support::readTiffPage(path);
    };
    // Marks every pixel the strip lines cover: each strip's line columns over rows top..top + 41.
    std::vector<std::vector<bool>> onLine(400, std::vector<bool>(1200, false));
    for (const auto& strip : ridgecal.strips())
        for (const auto column : ridgecal.lineColumns(strip.pitch))
            for (std::int64_t y = strip.top; y <= strip.top + 41; ++y)
                onLine[y][column] = true;
    const auto differing = [&](const test_support::TiffPage& expected) {
        std::size_t count = 0;
        for (std::int64_t y = 0; y < 400; ++y)
            for (std::int64_t x = 0; x < 1200; ++x)
                if (x != page.border && !onLine[y][x]) count += !(drawn.at(x, y) == expected.at(x, y));
        return count;
    };
    ASSERT_EQ(ridgecal.strips().size(), 2u);
    EXPECT_EQ(differing(labelsOnly({"10.000", "12.500"})), 0u);
    EXPECT_GT(differing(labelsOnly({"10.00", "12.50"})), 100u) << "the comparison sees the text";
}

// With strip height 0, no strip pixel is drawn at all. Only column 10, rows 10 through 140, is
// red.
TEST_F(RidgecalTest, StripHeightZeroLeavesTheReferenceLineOnly) {
    const Page page{"zero", 100, 0, 20, 10, 2.5, 200, 150, 10};
    const auto drawn = drawnPage(page, folder);
    for (std::int64_t y = 0; y < 150; ++y)
        for (std::int64_t x = 0; x < 200; ++x) {
            const bool onLine = x == 10 && y >= 10 && y <= 140;
            ASSERT_EQ(drawn.at(x, y), onLine ? kRed : kWhite) << x << "," << y;
        }
}

// At 600 ppi, strips 240 tall with 60-row gaps start at the 300 border and step by 300. Thirty-six
// fit: a 37th at 11100 would reach the bottom border at 11400 - 300. The last pitch is 60 + 35 *
// 0.1 = 63.5.
TEST(RidgecalLayout, FullPageExampleHas36StripsWithTheirLines) {
    const Page page{"example", 600, 240, 60, 60, 0.1, 7800, 11400, 300};
    const auto ridgecal = pageDrawing(page);
    const auto strips = ridgecal.strips();
    ASSERT_EQ(strips.size(), 36u);
    for (std::size_t i = 0; i < strips.size(); ++i)
        EXPECT_EQ(strips[i].top, 300 + 300 * std::int32_t(i));
    EXPECT_EQ(Ridgecal::label(strips.front().pitch), "60.000");
    EXPECT_EQ(Ridgecal::label(strips[1].pitch), "60.100");
    EXPECT_EQ(Ridgecal::label(strips.back().pitch), "63.500");

    // Period 600 / 60 = 10 pixels gives lines at 310, 320 … 7490, since the right border at 7500
    // ends the run: 719 lines.
    const auto first = ridgecal.lineColumns(strips[0].pitch);
    ASSERT_EQ(first.size(), 719u);
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], 310 + 10 * std::int64_t(i));
    // Period 600 / 60.1 = 9.983: the first line rounds from 309.98 to 310, and the 721st from
    // 7498.3 to 7498.
    const auto second = ridgecal.lineColumns(strips[1].pitch);
    EXPECT_EQ(second.size(), 721u);
    EXPECT_EQ(second.front(), 310);
    EXPECT_EQ(second.back(), 7498);
}

TEST(RidgecalLayout, LabelsHaveThreeDecimals) {
    const std::vector<std::pair<double, std::string>> cases{{60, "60.000"},
                                                            {60.1, "60.100"},
                                                            {63.49999999999, "63.500"},
                                                            {0.1 + 0.2, "0.300"},
                                                            {120.0625, "120.062"}};
    // Three decimals always: 63.49999999999 shows as 63.500, 0.1 + 0.2 as 0.300, and the exact tie
    // 120.0625 as 120.062.
    for (const auto& [pitch, text] : cases)
        EXPECT_EQ(Ridgecal::label(pitch), text) << pitch;
}

// Each breaker spoils one setting of a valid page, and generate must then throw
// std::invalid_argument. Zero border and separation work in other tests, so only negative values
// are refused there.
TEST(RidgecalLayout, RefusesValuesThatCannotMakeAPage) {
    const Page good{"good", 100, 20, 5, 10, 0.5, 100, 100, 5};
    const std::vector<std::pair<const char*, void (*)(Ridgecal&)>> breakers{
        {"separation -1", [](Ridgecal& r) { r.setStripSeparation(-1); }},
        {"border -1", [](Ridgecal& r) { r.setBorder(-1); }},
        {"strip height -1", [](Ridgecal& r) { r.setStripHeight(-1); }},
        {"width 0", [](Ridgecal& r) { r.setWidth(0); }},
        {"height -5", [](Ridgecal& r) { r.setHeight(-5); }},
        {"ppi 0", [](Ridgecal& r) { r.setPpi(0); }},
        {"pitch 0", [](Ridgecal& r) { r.setInitialPitch(0); }},
        {"increment -0.1", [](Ridgecal& r) { r.setPitchIncrement(-0.1); }},
    };
    for (const auto& [name, breakIt] : breakers) {
        auto ridgecal = pageDrawing(good);
        breakIt(ridgecal);
        EXPECT_THROW(ridgecal.generate(), std::invalid_argument) << name;
    }
}
