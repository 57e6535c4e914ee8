// SPDX-License-Identifier: MIT
// Alignment marks: period patterns, centre-mark layouts and the painted margins.
#include "core/marks.h"

#include "scripted_ui.h"

#include <platform/freeimage_handles.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace lenticor;

namespace {

// Fill byte for every new canvas. It differs from the ink (0) and paper (255) values used here, so
// any byte that still holds it was never written by the painter.
constexpr std::uint8_t kUntouched = 77;

// Wraps a new FreeImage bitmap in the platform handle and fills each row across its full pitch,
// padding included, so every byte starts at kUntouched.
platform::FreeImageBitmap makeCanvas(int width, int height, int bpp) {
    platform::FreeImageBitmap canvas(FreeImage_Allocate(width, height, bpp));
    for (int y = 0; y < height; ++y)
        std::memset(FreeImage_GetScanLine(canvas.get(), y), kUntouched, FreeImage_GetPitch(canvas.get()));
    return canvas;
}

std::uint8_t grey(FIBITMAP* canvas, int x, int y) {
    return FreeImage_GetScanLine(canvas, y)[x];
}

// Keeps only channel 0 of each pattern pixel so the table below can write its expectations as
// plain ints.
std::vector<int> firstChannel(const std::vector<MarkPixel>& pattern) {
    std::vector<int> values;
    for (const MarkPixel& pixel : pattern)
        values.push_back(pixel[0]);
    return values;
}

} // namespace

// Each case pins channel 0 of one pattern. Type 1 puts ink on the first half (4 of 8, 3 of 7) and
// type 2 only on both ends. Type 0 matches type 1 on greyscale, but on RGB it ends with ink again
// at n - 1.
TEST(MarkPatterns, FirstChannelForEightAndSevenPixels) {
    struct Case {
        int n, type;
        FREE_IMAGE_COLOR_TYPE colour;
        std::uint8_t ink, paper;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // n = 8, greyscale job (ink 0, paper 255)
        {8, 2, FIC_MINISBLACK, 0, 255, {0, 255, 255, 255, 255, 255, 255, 0}},
        {8, 1, FIC_MINISBLACK, 0, 255, {0, 0, 0, 0, 255, 255, 255, 255}},
        {8, 0, FIC_MINISBLACK, 0, 255, {0, 0, 0, 0, 255, 255, 255, 255}},
        {8, 0, FIC_RGB, 0, 255, {0, 0, 0, 255, 255, 255, 255, 0}},
        {8, 0, FIC_RGBALPHA, 0, 255, {0, 0, 0, 255, 255, 255, 255, 0}},
        // n = 7: three dark pixels of type 1, h = 3 and floor(6 / 2) = 3 magenta for type 0
        {7, 1, FIC_MINISBLACK, 0, 255, {0, 0, 0, 255, 255, 255, 255}},
        {7, 2, FIC_MINISBLACK, 0, 255, {0, 255, 255, 255, 255, 255, 0}},
        {7, 0, FIC_MINISBLACK, 0, 255, {0, 0, 0, 255, 255, 255, 255}},
        {7, 0, FIC_RGB, 0, 255, {0, 0, 0, 255, 255, 255, 0}},
        // CMYK job: ink 255 and paper 0; types 1 and 2 use them, type 0 writes K = 255 only
        {8, 1, FIC_CMYK, 255, 0, {255, 255, 255, 255, 0, 0, 0, 0}},
        {7, 2, FIC_CMYK, 255, 0, {255, 0, 0, 0, 0, 0, 255}},
        {8, 0, FIC_CMYK, 255, 0, {0, 0, 0, 255, 255, 0, 0, 0}},
        {7, 0, FIC_CMYK, 255, 0, {0, 0, 0, 255, 0, 0, 0}},
    };
    // The streamed text names the failing case, because a mismatch in the table loop would
    // otherwise show only the two vectors.
    for (const Case& c : cases)
        EXPECT_EQ(firstChannel(BuildMarkPattern(c.n, c.type, c.colour, c.ink, c.paper)), c.expected)
            << "n " << c.n << " type " << c.type << " colour " << c.colour;
}

// Checks all four channels, which the first-channel table cannot tell apart; for example green
// {0,255,0} and black share channel 0.
TEST(MarkPatterns, AllChannelsOfTypeZeroColourPatterns) {
    // RGB, n = 8: black, green band, magenta pair, white, black; alpha gets the paper value.
    const auto rgb = BuildMarkPattern(8, 0, FIC_RGB, 0, 255);
    const std::vector<MarkPixel> expectedRgb = {
        {0, 0, 0, 255},     {0, 255, 0, 255},     {0, 255, 0, 255},     {255, 0, 255, 255},
        {255, 0, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
    EXPECT_EQ(rgb, expectedRgb);
    // CMYK, n = 7: ends are K only; the fourth channel of the coloured entries keeps paper.
    const auto cmyk = BuildMarkPattern(7, 0, FIC_CMYK, 255, 0);
    // For n = 7 the green band is still indices 1 and 2, but only index 3 takes the magenta entry,
    // and indices 4 and 5 are all paper.
    const std::vector<MarkPixel> expectedCmyk = {{0, 0, 0, 255},   {0, 255, 0, 0}, {0, 255, 0, 0},
                                                 {255, 0, 255, 0}, {0, 0, 0, 0},   {0, 0, 0, 0},
                                                 {0, 0, 0, 255}};
    EXPECT_EQ(cmyk, expectedCmyk);
}

// Each case lists the inclusive first and last period of groups A to E. With 20 periods, D
// (20..25) starts past the last period 19 and E lies wholly below 0, so CentreMarkGroups does not
// clip groups to the copy.
TEST(CentreMarks, GroupLayouts) {
    struct Case {
        long long periods;
        std::array<std::pair<long long, long long>, 5> expected; // A, B, C, D, E
    };
    const Case cases[] = {
        {157, {{{75, 81}, {104, 109}, {47, 52}, {135, 140}, {16, 21}}}},
        {20, {{{7, 12}, {12, 17}, {2, 7}, {20, 25}, {-6, -1}}}},
    };
    for (const Case& c : cases) {
        const auto groups = CentreMarkGroups(c.periods);
        for (size_t g = 0; g < 5; ++g) {
            // Indexing the literal "ABCDE" gives the expected name for slot g, so the groups must
            // come back in that order.
            EXPECT_EQ(groups[g].name, "ABCDE"[g]);
            EXPECT_EQ(groups[g].firstPeriod, c.expected[g].first) << c.periods << " " << groups[g].name;
            EXPECT_EQ(groups[g].lastPeriod, c.expected[g].second) << c.periods << " " << groups[g].name;
        }
    }
}

namespace {

// Expected first-channel value of the bottom margin at offset `offset` from the left
// edge of the first copy, for n = 4 and type 1 bars (0, 0, 255, 255) on an 8-bit job.
int expectedAcross(long long offset,
                   const std::vector<std::pair<char, std::pair<long long, long long>>>& groups) {
    // Position inside the 4-pixel period. Callers pass only non-negative offsets, so % gives 0..3;
    // for example, offset 50 gives i 2 in period 12.
    const int i = static_cast<int>(offset % 4);
    const long long period = offset / 4;
    // Base type 1 bar: ink on the first two pixels and paper on the last two.
    int value = i < 2 ? 0 : 255;
    // Groups are applied in list order and each match overwrites value, so a later group wins
    // where ranges share a period. For offset 50 the value starts at 255, A sets it to 0 and B
    // sets it back to 255.
    for (const auto& [name, range] : groups) {
        if (period < range.first || period > range.second) continue;
        switch (name) {
        case 'A':
            value = 0;
            break; // solid dark
        case 'B':
            value = (i == 2) ? 255 : 0;
            break; // dark on 0..hl-1 and n-1
        case 'C':
            value = (i == 1) ? 255 : 0;
            break; // dark on 0 and hh..n-1
        default:
            value = (i == 0 || i == 3) ? 0 : 255; // D and E: only the ends
        }
    }
    return value;
}

} // namespace

// copyWidth 636 less the 4-pixel strip margin on each side leaves 628 pixels, or 157 periods. The
// canvas repeats that three times between an 8-column left margin and a 4-column right margin,
// 1896 columns in all. Rows 0-1 are the bottom margin, 2-7 the picture and 8-10 the top margin.
TEST(DrawnMarks, CentreMarksOverTheFirstOfThreeCopies) {
    // Copies of 157 periods of 4 pixels with m = 4 cut from each side (CW = 636).
    MarkLayout layout;
    layout.pixelsPerPeriod = 4;
    layout.stripMargin = 4;
    layout.copyWidth = 636;
    layout.copyHeight = 6;
    layout.copiesAcross = 3;
    layout.copiesDown = 1;
    layout.bottom = 2;
    layout.top = 3;
    layout.left = 8;
    layout.right = 4;
    const int width = 628 * 3 + 12;
    const int height = 6 + 5;
    auto canvas = makeCanvas(width, height, 8);
    PaintAlignmentMarks(canvas.get(), layout, BuildMarkPattern(4, 1, FIC_MINISBLACK, 0, 255), 1, 0, 255);

    const std::vector<std::pair<char, std::pair<long long, long long>>> groups = {
        {'A', {75, 81}}, {'B', {104, 109}}, {'C', {47, 52}}, {'D', {135, 140}}, {'E', {16, 21}}};
    for (int y : {0, 1, 8, 9, 10}) {
        for (int x = 0; x < width; ++x) {
            // Offset from the left edge of the first copy. The left margin of 8 is a multiple of
            // 4, so the bar phase x % 4 outside the first copy lines up with the offset phase
            // inside it.
            const long long offset = x - 8;
            const bool overFirstCopy = offset >= 0 && offset < 628;
            // Only the first copy gets centre marks; the other two copies and the corners show
            // plain bars.
            const int expected = overFirstCopy ? expectedAcross(offset, groups) : (x % 4 < 2 ? 0 : 255);
            // ASSERT stops at the first wrong pixel instead of logging failures for each of the
            // roughly 9,500 checks.
            ASSERT_EQ(grey(canvas.get(), x, y), expected) << "x " << x << " y " << y;
        }
    }
    // Side margins run between the across margins; the pictures stay untouched.
    for (int y = 2; y < 8; ++y) {
        // Side margins use the same x % 4 phase as the bottom and top margins, so their bars run
        // vertically through rows 2 to 7.
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(grey(canvas.get(), x, y), x % 4 < 2 ? 0 : 255);
        for (int x = width - 4; x < width; ++x)
            EXPECT_EQ(grey(canvas.get(), x, y), x % 4 < 2 ? 0 : 255);
        for (int x = 8; x < width - 4; ++x)
            ASSERT_EQ(grey(canvas.get(), x, y), kUntouched);
    }
}

// With no strip margin set, the 80-pixel copy is 20 periods. D (20..25) and E (-6..-1) lie outside
// 0..19, so expectedAcross is given only A, B and C, and a stray D or E pixel would fail.
TEST(DrawnMarks, NarrowCopyLaterGroupWinsAndOutsideGroupsAreDropped) {
    // 20 periods of 4 pixels: A 7..12, B 12..17, C 2..7; D and E fall outside.
    MarkLayout layout;
    layout.pixelsPerPeriod = 4;
    layout.copyWidth = 80;
    layout.copyHeight = 2;
    layout.bottom = 1;
    auto canvas = makeCanvas(80, 3, 8);
    PaintAlignmentMarks(canvas.get(), layout, BuildMarkPattern(4, 1, FIC_MINISBLACK, 0, 255), 1, 0, 255);
    const std::vector<std::pair<char, std::pair<long long, long long>>> groups = {
        {'A', {7, 12}}, {'B', {12, 17}}, {'C', {2, 7}}};
    for (int x = 0; x < 80; ++x)
        ASSERT_EQ(grey(canvas.get(), x, 0), expectedAcross(x, groups)) << x;
    // Period 12 belongs to B (drawn after A), period 7 to C (drawn after A).
    EXPECT_EQ(grey(canvas.get(), 12 * 4 + 2, 0), 255);
    // Offset 29 is period 7 at i 1. A gives 0 and C gives 255, so C also overrides A.
    EXPECT_EQ(grey(canvas.get(), 7 * 4 + 1, 0), 255);
    // No top margin: the rows above stay untouched.
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(grey(canvas.get(), x, 2), kUntouched);
}

// 8-pixel periods over 160 columns again give 20 periods and the same A, B and C ranges as the
// narrow test, now drawn with the type 0 colour pattern.
TEST(DrawnMarks, ColourCentreMarksOnAnRgbCanvas) {
    MarkLayout layout;
    layout.pixelsPerPeriod = 8;
    layout.copyWidth = 160; // 20 periods, A from 7 to 12
    layout.copyHeight = 2;
    layout.bottom = 1;
    auto canvas = makeCanvas(160, 3, 24);
    // The sixth argument is 3 here, matching the 24-bit canvas, where the 8-bit tests pass 1.
    PaintAlignmentMarks(canvas.get(), layout, BuildMarkPattern(8, 0, FIC_RGB, 0, 255), 3, 0, 255);
    const BYTE* row = FreeImage_GetScanLine(canvas.get(), 0);
    // Returns the three bytes of pixel x in memory order, without reordering them.
    auto pixel = [&](int x) { return std::vector<int>{row[3 * x], row[3 * x + 1], row[3 * x + 2]}; };
    // Column 72 is period 9, inside A (7..12), at index 0.
    EXPECT_EQ(pixel(8 * 9 + 0), (std::vector<int>{0, 0, 0}));        // A: ink at the period start
    EXPECT_EQ(pixel(8 * 9 + 3), (std::vector<int>{0, 255, 0}));      // A: green inside
    // Column 114 is period 14, inside B (12..17) only.
    EXPECT_EQ(pixel(8 * 14 + 2), (std::vector<int>{0, 0, 255}));     // B: c2 on 1..hl-1
    EXPECT_EQ(pixel(8 * 14 + 5), (std::vector<int>{255, 255, 255})); // B: paper
    // Column 28 is period 3, inside C (2..7) only.
    EXPECT_EQ(pixel(8 * 3 + 4), (std::vector<int>{0, 0, 255}));      // C: c2 on hh..n-2
    // Period 0 is in no group, so column 3 shows entry 3 of the plain pattern, the same
    // {255,0,255} that the pattern test expects.
    EXPECT_EQ(pixel(8 * 0 + 3), (std::vector<int>{255, 0, 255}));    // bars: magenta at floor((n - 1) / 2)
}

// With horizontalStrips the 4-pixel strip margin is cut from the top and bottom of the 88-row
// copy, leaving 80 rows (20 periods), while all 12 columns stay.
TEST(DrawnMarks, HorizontalStripsHaveBarsButNoCentreMarks) {
    MarkLayout layout;
    layout.pixelsPerPeriod = 4;
    layout.stripMargin = 4;
    layout.copyWidth = 12;
    layout.copyHeight = 88; // 20 periods after m is cut from both ends
    layout.horizontalStrips = true;
    layout.bottom = 8;
    layout.top = 4;
    layout.left = 2;
    layout.right = 3;
    const int width = 12 + 5, height = 80 + 12;
    auto canvas = makeCanvas(width, height, 8);
    PaintAlignmentMarks(canvas.get(), layout, BuildMarkPattern(4, 1, FIC_MINISBLACK, 0, 255), 1, 0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Every margin pixel must show plain bars phased by y % 4, including those above and
            // below the picture, so no centre marks may appear anywhere.
            const bool margin = x < 2 || x >= 14 || y < 8 || y >= 88;
            ASSERT_EQ(grey(canvas.get(), x, y), margin ? (y % 4 < 2 ? 0 : 255) : kUntouched) << x << "," << y;
        }
}

// Margins of zero or below must paint no pixels, while every pixel of a positive margin is
// painted.
TEST(DrawnMarks, ZeroAndNegativeMarginsDrawNothingThere) {
    struct Case {
        const char* what;
        long long bottom, top, left, right;
    };
    const Case cases[] = {
        {"all zero", 0, 0, 0, 0},
        {"left 0 cm", 2, 2, 0, 4},
        {"negative top and right", 2, -5, 4, -3},
    };
    for (const Case& c : cases) {
        MarkLayout layout;
        layout.pixelsPerPeriod = 4;
        layout.copyWidth = 40;
        layout.copyHeight = 4;
        layout.bottom = c.bottom;
        layout.top = c.top;
        layout.left = c.left;
        layout.right = c.right;
        // The canvas size uses only the positive margins; for example, the third case gives 40 + 4
        // + 0 columns and 4 + 2 + 0 rows.
        const long long left = std::max(c.left, 0LL), right = std::max(c.right, 0LL);
        const long long bottom = std::max(c.bottom, 0LL), top = std::max(c.top, 0LL);
        const int width = static_cast<int>(40 + left + right), height = static_cast<int>(4 + bottom + top);
        auto canvas = makeCanvas(width, height, 8);
        // Type 2 bars are 0, 255, 255, 0, so every painted pixel differs from 77. This lets
        // ASSERT_NE detect painting without modelling centre marks.
        PaintAlignmentMarks(canvas.get(), layout, BuildMarkPattern(4, 2, FIC_MINISBLACK, 0, 255), 1, 0, 255);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool margin = x < left || x >= width - right || y < bottom || y >= height - top;
                if (!margin)
                    ASSERT_EQ(grey(canvas.get(), x, y), kUntouched) << c.what << " " << x << "," << y;
                else
                    ASSERT_NE(grey(canvas.get(), x, y), kUntouched) << c.what << " " << x << "," << y;
            }
    }
}

// ComputeCanvas turns centimetre sizes into pixel margins, and DrawAlignmentMarks paints them with
// the job's pattern. At 254 pixels per inch, 0.8 cm is 80 columns and 12 * 2.54 / 254 cm is 12
// rows.
TEST(DrawnMarks, SizesInCentimetresAndTheMarksCheckBox) {
    // R = 254 (n = 4), a 0.8 cm picture of 80 columns and 12 rows at scale 1.
    struct Case {
        const char* what;
        bool marksOn;
        double bottom, top, left, right; // cm
        // 0.052 cm is 5.2 pixels, expected as 5 rows at the top and bottom but 4 columns at the
        // sides. A negative size and the unchecked box both give 0.
        long long Mb, Mt, Ml, Mr;        // pixels
    };
    const Case cases[] = {
        {"all sides", true, 0.052, 0.052, 0.052, 0.052, 5, 5, 4, 4},
        {"0 cm at the left", true, 0.052, 0.052, 0, 0.052, 5, 5, 0, 4},
        {"negative top", true, 0.052, -1, 0.052, 0.052, 5, 0, 4, 4},
        {"check box off", false, 0.052, 0.052, 0.052, 0.052, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        InterlaceJob job;
        job.pixelsPerPeriod = 4;
        job.inkValue = 0;
        job.paperValue = 255;
        JobOptions options;
        options.markType = 1;
        CanvasInputs in;
        in.widthCm = 0.8;
        in.heightCm = 12 * 2.54 / 254;
        in.interlacingResolution = 254;
        in.printResolution = 254;
        in.pixelsPerPeriod = 4;
        in.minViewWidth = 100;
        in.minViewHeight = 12;
        in.alignmentMarks = c.marksOn;
        in.bottomMarkSize = c.bottom;
        in.topMarkSize = c.top;
        in.leftMarkSize = c.left;
        in.rightMarkSize = c.right;
        const CanvasGeometry geometry = ComputeCanvas(in);
        ASSERT_EQ(geometry.marginBottom, c.Mb) << c.what;
        ASSERT_EQ(geometry.marginTop, c.Mt) << c.what;
        ASSERT_EQ(geometry.marginLeft, c.Ml) << c.what;
        ASSERT_EQ(geometry.marginRight, c.Mr) << c.what;
        const int width = static_cast<int>(geometry.bitmapWidth),
                  height = static_cast<int>(geometry.bitmapHeight);
        auto canvas = makeCanvas(width, height, 8);
        lenticor::testing::ScriptedUi ui;
        DrawAlignmentMarks(canvas.get(), geometry, job, options, FIC_MINISBLACK, 1, ui);
        // The UI must receive exactly one status, "Alignment marks", in every case, including the
        // one with marks switched off.
        EXPECT_EQ(ui.statuses, std::vector<std::string>{"Alignment marks"}) << c.what;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Margin bars are phased by x here too. Only the 80 picture columns of the bottom
                // and top margins are skipped, because centre marks change them.
                const bool margin = x < c.Ml || x >= width - c.Mr || y < c.Mb || y >= height - c.Mt;
                const int expected = margin ? (x % 4 < 2 ? 0 : 255) : kUntouched;
                if (margin && y < c.Mb && x >= c.Ml && x < c.Ml + 80) continue; // centre marks
                if (margin && y >= height - c.Mt && x >= c.Ml && x < c.Ml + 80) continue;
                ASSERT_EQ(grey(canvas.get(), x, y), expected) << c.what << " at " << x << "," << y;
            }
    }
}
