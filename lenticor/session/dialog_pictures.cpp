// SPDX-License-Identifier: MIT
// Drawing the dialogs' pictures.
#include "session/dialog_pictures.h"

#include "core/marks.h"
#include "tools/printing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lenticor {
namespace {

// Grey levels that BuildMarkPattern and PaintAlignmentMarks use for the marks and the bare paper.
constexpr std::uint8_t kInk = 0;
constexpr std::uint8_t kPaper = 255;
using Rgb = std::array<std::uint8_t, 3>;

// A landscape of `width` x `height` pixels at (x, y), y from the top: sky, sun, a hill.
Rgb landscapeAt(int x, int y, int width, int height) {
    // u and v are pixel centres scaled to 0..1, with v growing downwards.
    const double u = (x + 0.5) / width;
    const double v = (y + 0.5) / height;
    // The hill line waves between v of 0.50 and 0.74; below it is grass, whose green runs from 160
    // down to 140 towards the bottom.
    const double hill = 0.62 - 0.12 * std::sin(2 * std::numbers::pi * (u * 1.3 + 0.1));
    if (v > hill) return {70, static_cast<std::uint8_t>(140 + 40 * (1 - v)), 60};
    const double sunX = (u - 0.72) * width, sunY = (v - 0.3) * height;
    // The sun's distance is taken in pixels, not in u and v, so it stays round when the copy is
    // not square.
    if (std::hypot(sunX, sunY) < 0.14 * height + 1) return {250, 200, 40};
    // The sky lightens downwards from 150; its green is 40 higher, capped at 255.
    const auto sky = static_cast<std::uint8_t>(150 + 80 * v);
    return {sky, static_cast<std::uint8_t>(std::min(255.0, sky + 40.0)), 255};
}

// A 24-bit canvas with `layout`'s copies filled by the landscape and its margins
// painted by the mark code, as RGB rows from the top.
RgbPicture marksPicture(const MarkLayout& layout, int markType) {
    // The landscape fills only the part of a copy inside its strip margins: a copy 120 wide with
    // margins of 4 shows 112 pixels.
    const long long copyWidth = layout.copyWidth - 2 * layout.stripMargin;
    const long long width = layout.left + copyWidth * layout.copiesAcross + layout.right;
    const long long height = layout.bottom + layout.copyHeight * layout.copiesDown + layout.top;
    platform::FreeImageBitmap canvas(
        FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24));
    // A failed allocation gives an empty picture.
    if (!canvas) return {};
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(canvas.get(), y);
        // Canvas rows run from the bottom edge; the landscape is drawn from the top.
        const long long inPictures = y - layout.bottom;
        // copyRow is the row inside one copy, -1 in the bottom margin; the max keeps a zero copy
        // height from dividing by zero.
        const long long copyRow = inPictures < 0 ? -1 : inPictures % std::max(layout.copyHeight, 1LL);
        for (int x = 0; x < width; ++x) {
            const long long inCopies = x - layout.left;
            Rgb colour{kPaper, kPaper, kPaper};
            // Only pixels inside the grid of copies get the landscape; margins stay paper for the
            // marks.
            if (copyRow >= 0 && inPictures < layout.copyHeight * layout.copiesDown && inCopies >= 0 &&
                copyWidth > 0 && inCopies < copyWidth * layout.copiesAcross)
                colour = landscapeAt(static_cast<int>(inCopies % copyWidth),
                                     static_cast<int>(layout.copyHeight - 1 - copyRow),
                                     static_cast<int>(copyWidth), static_cast<int>(layout.copyHeight));
            // Three bytes per pixel, placed by FreeImage's channel offsets.
            BYTE* pixel = row + 3 * x;
            pixel[FI_RGBA_RED] = colour[0];
            pixel[FI_RGBA_GREEN] = colour[1];
            pixel[FI_RGBA_BLUE] = colour[2];
        }
    }
    // The marks go on after the fill, so they are drawn over the paper-coloured margins.
    PaintAlignmentMarks(canvas.get(), layout,
                        BuildMarkPattern(layout.pixelsPerPeriod, markType, FIC_RGB, kInk, kPaper), 3, kInk,
                        kPaper);
    return ToRgbPicture(canvas.get());
}

} // namespace

RgbPicture MarkPatternPicture(int markType, int periods, int height) {
    // All left margin: the bars of the side margins, which repeat the pattern across.
    MarkLayout layout;
    layout.pixelsPerPeriod = kPicturePixelsPerPeriod;
    // The margin is at least one period wide, and the copy at least one pixel high.
    layout.left = static_cast<long long>(std::max(periods, 1)) * kPicturePixelsPerPeriod;
    layout.copyHeight = std::max(height, 1);
    return marksPicture(layout, markType);
}

RgbPicture FramedCopiesPicture(int across, int down, int markType) {
    across = std::max(across, 1);
    down = std::max(down, 1);
    const int n = kPicturePixelsPerPeriod;
    MarkLayout layout;
    layout.pixelsPerPeriod = n;
    // The width of 120 is shared among the copies and cut to whole periods, at least one: across 3
    // gives 40, then rounded down to a multiple of n.
    layout.copyWidth = std::max(120 / across / n, 1) * n;
    // The height of 80 is shared among the rows of copies, at least 1 each: down 3 gives 26.
    layout.copyHeight = std::max(80 / down, 1);
    layout.copiesAcross = across;
    layout.copiesDown = down;
    // Side margins of two periods and top and bottom margins of 8 rows leave room for the marks
    // around the grid.
    layout.left = layout.right = 2 * n;
    layout.bottom = layout.top = 8;
    return marksPicture(layout, markType);
}

RgbPicture PrintPositionPicture(int position, int width, int height) {
    constexpr int kInset = 3;
    constexpr Rgb kEdge{128, 128, 128}, kBlock{40, 80, 160};
    RgbPicture picture;
    // The smallest size of 7 leaves at least one printable pixel inside the inset on each axis.
    picture.width = std::max(width, 2 * kInset + 1);
    picture.height = std::max(height, 2 * kInset + 1);
    // All pixels start as paper, three bytes each, rows from the top.
    picture.bytes.assign(static_cast<std::size_t>(picture.width) * picture.height * 3, kPaper);
    const auto paint = [&](int x, int y, const Rgb& colour) {
        // Drawing outside the picture is skipped.
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        std::copy(colour.begin(), colour.end(),
                  picture.bytes.begin() + (static_cast<std::ptrdiff_t>(y) * picture.width + x) * 3);
    };
    for (int x = 0; x < picture.width; ++x) {
        paint(x, 0, kEdge);
        paint(x, picture.height - 1, kEdge);
    }
    for (int y = 0; y < picture.height; ++y) {
        paint(0, y, kEdge);
        paint(picture.width - 1, y, kEdge);
    }
    // The printable area's pixels are the device's: the block lands where a print would.
    const DeviceSize printable{picture.width - 2 * kInset, picture.height - 2 * kInset};
    const std::optional<PrintPlacement> placement =
        PlaceOnPrintableArea(std::max(printable.width * 2 / 5, 1), std::max(printable.height / 3, 1), 1,
                             {1, 1}, printable, position);
    // Without a placement only the frame is shown.
    if (!placement) return picture;
    const DeviceRect& block = placement->rect;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            paint(kInset + block.x + x, kInset + block.y + y, kBlock);
    return picture;
}

} // namespace lenticor
