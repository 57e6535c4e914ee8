// SPDX-License-Identifier: MIT
// The dialogs' pictures: each mark type's pattern in its true colours, copies laid out
// in one frame of marks as a run lays them out, and the block of each print position
// where a print lands.
#include "session/dialog_pictures.h"

#include "tools/printing.h"

#include <gtest/gtest.h>

#include <array>

namespace lenticor {
namespace {

using Rgb = std::array<int, 3>;

Rgb at(const RgbPicture& picture, int x, int y) {
    const std::uint8_t* pixel = picture.row(y) + 3 * x;
    return {pixel[0], pixel[1], pixel[2]};
}

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kGreen{0, 255, 0}, kMagenta{255, 0, 255};

TEST(DialogPictures, MarkPatternsInTheirColours) {
    static_assert(kPicturePixelsPerPeriod == 6);
    const struct {
        int type;
        std::array<Rgb, 6> period;
    } cases[] = {
        // A black pixel, a green band, a magenta line and white (FreeImage keeps B,G,R).
        {0, {kBlack, kGreen, kMagenta, kMagenta, kWhite, kBlack}},
        {1, {kBlack, kBlack, kBlack, kWhite, kWhite, kWhite}},
        {2, {kBlack, kWhite, kWhite, kWhite, kWhite, kBlack}},
    };
    for (const auto& c : cases) {
        const RgbPicture picture = MarkPatternPicture(c.type, 4, 5);
        ASSERT_EQ(picture.width, 24) << c.type;
        ASSERT_EQ(picture.height, 5) << c.type;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                ASSERT_EQ(at(picture, x, y), c.period[static_cast<std::size_t>(x % 6)])
                    << "type " << c.type << " at " << x << "," << y;
    }
}

TEST(DialogPictures, CopiesShareOneFrameOfMarks) {
    // Two copies of 60 pixels across, three of 26 rows down, margins of 12 pixels at
    // the sides and 8 rows at the top and bottom.
    const RgbPicture picture = FramedCopiesPicture(2, 3, 2);
    ASSERT_EQ(picture.width, 12 + 2 * 60 + 12);
    ASSERT_EQ(picture.height, 8 + 3 * 26 + 8);
    const std::array<Rgb, 6> period{kBlack, kWhite, kWhite, kWhite, kWhite, kBlack};
    // Side margins over the whole height of the pictures; the bottom and top margins
    // across the whole width, but for the centre marks over the first copy.
    for (int y = 8; y < 8 + 78; ++y)
        for (int x : {0, 5, 7, 11, 132, 139, 143})
            ASSERT_EQ(at(picture, x, y), period[static_cast<std::size_t>(x % 6)]) << x << "," << y;
    for (int y : {0, 7, 86, 93})
        for (int x = 72; x < 144; ++x)
            ASSERT_EQ(at(picture, x, y), period[static_cast<std::size_t>(x % 6)]) << x << "," << y;
    // The centre marks of a copy 10 periods wide: C (periods -1 to 4) and B (5 to 10)
    // cover A; red runs (FreeImage's third byte) face the middle.
    EXPECT_EQ(at(picture, 12 + 4 * 6 + 4, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(picture, 12 + 5 * 6 + 1, 93), (Rgb{255, 0, 0}));
    // Six copies of one picture, none of them blank.
    int unlikeWhite = 0;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 60; ++x) {
            const Rgb first = at(picture, 12 + x, 8 + y);
            unlikeWhite += first != kWhite;
            for (int across = 0; across < 2; ++across)
                for (int down = 0; down < 3; ++down)
                    ASSERT_EQ(at(picture, 12 + across * 60 + x, 8 + down * 26 + y), first)
                        << across << "," << down << " at " << x << "," << y;
        }
    EXPECT_EQ(unlikeWhite, 60 * 26);
}

TEST(DialogPictures, OneCopyShowsTheMiddleMarkAboveAndBelow) {
    // One copy of 20 periods: group A (periods 7 to 12, green between ink ends) keeps
    // periods 8 to 11 between C and B.
    const RgbPicture picture = FramedCopiesPicture(1, 1, 1);
    ASSERT_EQ(picture.width, 12 + 120 + 12);
    ASSERT_EQ(picture.height, 8 + 80 + 8);
    for (int period = 7; period <= 12; ++period)
        for (int y : {0, 95}) {
            const int x = 12 + period * 6;
            const bool green = period >= 8 && period <= 11;
            EXPECT_EQ(at(picture, x, y), kBlack) << period;
            EXPECT_EQ(at(picture, x + 2, y) == kGreen, green) << period;
            EXPECT_EQ(at(picture, x + 5, y), kBlack) << period;
        }
}

TEST(DialogPictures, PositionBlockWherePrintsLand) {
    // A page of 36 x 48 with a grey edge; the printable area 3 pixels in is 30 x 42 and
    // the block 12 x 14.
    const int xs[] = {3, 3 + 15 - 6, 3 + 30 - 12};
    const int ys[] = {3, 3 + 21 - 7, 3 + 42 - 14};
    for (int position = -1; position <= kPrintPositionCount; ++position) {
        const int shown = position < 0 || position == kPrintPositionCount ? 0 : position;
        const RgbPicture picture = PrintPositionPicture(position, 36, 48);
        ASSERT_EQ(picture.width, 36);
        ASSERT_EQ(picture.height, 48);
        int left = 36, top = 48, right = -1, bottom = -1;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 36; ++x) {
                const Rgb pixel = at(picture, x, y);
                const bool edge = x == 0 || y == 0 || x == 35 || y == 47;
                EXPECT_EQ(pixel == (Rgb{128, 128, 128}), edge) << position << " at " << x << "," << y;
                if (edge || pixel == kWhite) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        EXPECT_EQ(left, xs[shown % 3]) << position;
        EXPECT_EQ(top, ys[shown / 3]) << position;
        EXPECT_EQ(right - left + 1, 12) << position;
        EXPECT_EQ(bottom - top + 1, 14) << position;
    }
}

} // namespace
} // namespace lenticor
