// SPDX-License-Identifier: MIT
// Alignment marks: the pattern of one period, and where it lands in the margins.
#include "engine/marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex {
namespace {

// Renders one period of the pattern as text, '#' where valueAt gives 0 and '.' elsewhere, so each
// case can state the whole period as one string.
std::string patternText(const MarkPattern& pattern) {
    std::string text;
    for (std::int64_t p = 0; p < pattern.period(); ++p)
        text += pattern.valueAt(p) == 0 ? '#' : '.';
    return text;
}

TEST(MarksTest, PatternPlacesOneCentredBlackRun) {
    struct Case {
        std::int64_t period;
        int blackness;
        std::string expected;
    };
    // The expected strings put the black run at floor((period − black) / 2): period 10 at 30% has
    // 3 black pixels starting at (10 − 3) / 2 = 3, and period 8 at 25% has 2 black pixels starting
    // at (8 − 2) / 2 = 3.
    const std::vector<Case> cases = {
        {4, 50, ".##."},        {4, 0, ".##."}, // 0 counts as 50
        {3, 1, ".#."},                          // at least one black pixel
        {10, 30, "...###...."}, {6, 50, ".###.."}, {1, 50, "#"}, {8, 25, "...##..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(patternText(MarkPattern(c.period, c.blackness)), c.expected) << c.period;
    const MarkPattern pattern(4, 50);
    // Positions wrap modulo the period, negative ones included: −3 + 4 = 1.
    EXPECT_EQ(pattern.valueAt(-3), pattern.valueAt(1));
    // Position 0 is white in ".##.", and white reads as all bits set rather than 255.
    EXPECT_EQ(pattern.valueAt(0), 0xFFFFFFFFu);
}

// A 1-byte-per-character picture: '#' black, '.' white, ' ' untouched.
std::vector<std::string> paint(const JobGeometry& g, bool vertical, const MarkPattern& pattern) {
    const int channels = 3;
    // Every byte starts at 7, a value the marks here never write, so the rows below can tell
    // untouched pixels (' ') from painted ones.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(g.fullWidth() * g.fullHeight() * channels), 7);
    const Raster raster{pixels.data(), static_cast<std::ptrdiff_t>(g.fullWidth() * channels), g.fullWidth(),
                        g.fullHeight(), channels};
    // Draws with the plain rule for this geometry and direction; the positions it gives each pixel
    // are the ones traced in the case comments below.
    drawMarks(raster, g, vertical, pattern, plainMarkRule(g, vertical));
    std::vector<std::string> rows;
    for (std::int64_t y = 0; y < g.fullHeight(); ++y) {
        std::string row;
        for (std::int64_t x = 0; x < g.fullWidth(); ++x) {
            // Only the first channel of each pixel is inspected.
            const std::uint8_t value = raster.row(y)[x * channels];
            row += value == 7 ? ' ' : value == 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The interlaced area and the four margins of a small output.
JobGeometry areaWithMargins(std::int64_t widthPx, std::int64_t heightPx, std::int64_t left,
                            std::int64_t right, std::int64_t top, std::int64_t bottom) {
    JobGeometry g;
    g.widthPx = widthPx;
    g.heightPx = heightPx;
    g.left = left;
    g.right = right;
    g.top = top;
    g.bottom = bottom;
    return g;
}

TEST(MarksTest, MarginsArePaintedAcrossTheStrips) {
    struct Case {
        std::string what;
        bool vertical;
        JobGeometry geometry;
        MarkPattern pattern;
        std::vector<std::string> expected;
    };
    // The full picture is the area plus its margins: 2 + 6 + 1 by 1 + 2 + 1 gives the 9-wide,
    // 4-row picture of the first case, and 1 + 3 + 1 by 2 + 4 + 1 the 5-wide, 7-row picture of the
    // second.
    const std::vector<Case> cases = {
        // period 4 (N 2 x B 2), positions from m0 = 2: x=0 -> 2, x=1 -> 3, ...
        {"vertical: margin columns whole, picture columns in the top and bottom rows",
         true,
         areaWithMargins(6, 2, 2, 1, 1, 1),
         MarkPattern(4, 50),
         {"#..##..##", "#.      #", "#.      #", "#..##..##"}},
        // period 3, black at position 1; row y has position 2 + y (m0 = 2, the margin at row 0)
        {"horizontal: margin rows whole, picture rows in the left and right columns",
         false,
         areaWithMargins(3, 4, 1, 1, 2, 1),
         MarkPattern(3, 1),
         {".....", ".....", "#   #", ".   .", ".   .", "#   #", "....."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paint(c.geometry, c.vertical, c.pattern), c.expected) << c.what;
}

TEST(MarksTest, ScaledRuleCountsFromTheFirstMarginWithFloor) {
    // With scaling on, position = floor((x − firstMargin) × c1 / c2), so x = 10 gives 0 and x = 13
    // gives floor(9 / 2) = 4.
    MarkPositionRule rule;
    rule.firstMargin = 10;
    rule.scaled = true;
    rule.c1 = 3;
    rule.c2 = 2;
    EXPECT_EQ(rule.position(10), 0);
    EXPECT_EQ(rule.position(13), 4); // floor(9 / 2)
    // (9 − 10) × 3 = −3, and flooring −1.5 gives −2, not the −1 that truncation would give.
    EXPECT_EQ(rule.position(9), -2); // floor(-3 / 2)
    // Position −2 wraps to 2 in a period of 4.
    EXPECT_EQ(MarkPattern(4, 50).valueAt(rule.position(9)), MarkPattern(4, 50).valueAt(2));
}

} // namespace
} // namespace lumivex
