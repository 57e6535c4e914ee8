// SPDX-License-Identifier: MIT
// Conversion of bitmap rows to top-down grey or RGB bytes.
#include "tools/picture_rows.h"

#include "core/standard_bitmap.h"

#include <algorithm>

namespace lenticor {
namespace {

// Product of two 8-bit values over 255, rounded.
std::uint8_t scaled(int a, int b) {
    // Adding 127 before the division rounds to the nearest value: 200 × 128 = 25600 gives (25600 +
    // 127) / 255 = 100.
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// Only standard 8-, 24- and 32-bit bitmaps are read directly; every other depth or type is
// converted first.
bool usableAsIs(FIBITMAP* bitmap) {
    const unsigned bitsPerPixel = FreeImage_GetBPP(bitmap);
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP &&
           (bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32);
}

} // namespace

PictureRowReader::PictureRowReader(FIBITMAP* bitmap, bool rgbOnly) {
    // A null or pixel-less bitmap returns before bitmap_ and the sizes are set, so read yields
    // bands with no pixels.
    if (!bitmap || !FreeImage_HasPixels(bitmap)) return;
    if (!usableAsIs(bitmap)) {
        platform::FreeImageBitmap standard;
        // Non-standard image types get a standard copy first, which is then brought to 24 bits.
        if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
            standard = StandardCopy(bitmap);
            if (!standard) return;
        }
        // converted_ owns the converted copy, keeping bitmap_ valid for the reader's lifetime; the
        // caller's bitmap is never owned.
        converted_.reset(FreeImage_ConvertTo24Bits(standard ? standard.get() : bitmap));
        if (!converted_ || !usableAsIs(converted_.get())) return;
        bitmap = converted_.get();
    }
    bitmap_ = bitmap;
    width_ = static_cast<int>(FreeImage_GetWidth(bitmap));
    height_ = static_cast<int>(FreeImage_GetHeight(bitmap));
    // Only an 8-bit grey-ramp palette is copied byte for byte; other 8-bit palettes are expanded
    // to RGB, as is everything when rgbOnly is set.
    const bool greyRamp = FreeImage_GetBPP(bitmap) == 8 && FreeImage_GetColorType(bitmap) == FIC_MINISBLACK;
    format_ = greyRamp && !rgbOnly ? RowFormat::grey8 : RowFormat::rgb8;
}

void PictureRowReader::read(int top, int count, PictureRows& band) const {
    top = std::clamp(top, 0, height_);
    // With height 100, top 90 and count 20 this gives count 10; a top beyond the picture gives 0
    // rows.
    count = std::clamp(count, 0, height_ - top);
    band.width = width_;
    band.rows = count;
    band.format = format_;
    band.bytes.resize(band.bytesPerRow() * static_cast<std::size_t>(count));
    // A reader without a bitmap still sets the band's size and format, then returns.
    if (!bitmap_) return;
    const unsigned bitsPerPixel = FreeImage_GetBPP(bitmap_);
    const RGBQUAD* palette = bitsPerPixel == 8 ? FreeImage_GetPalette(bitmap_) : nullptr;
    const bool cmyk = bitsPerPixel == 32 && FreeImage_GetColorType(bitmap_) == FIC_CMYK;
    const int step = static_cast<int>(bitsPerPixel / 8);
    for (int y = 0; y < count; ++y) {
        // FreeImage keeps the bottom row first.
        const BYTE* in = FreeImage_GetScanLine(bitmap_, height_ - 1 - (top + y));
        std::uint8_t* out = band.bytes.data() + static_cast<std::size_t>(y) * band.bytesPerRow();
        if (format_ == RowFormat::grey8) {
            std::copy(in, in + width_, out);
            continue;
        }
        for (int x = 0; x < width_; ++x, in += step, out += 3) {
            if (bitsPerPixel == 8) {
                // Without a palette the index itself is taken as a grey level.
                const RGBQUAD entry = palette ? palette[in[0]] : RGBQUAD{in[0], in[0], in[0], 0};
                out[0] = entry.rgbRed;
                out[1] = entry.rgbGreen;
                out[2] = entry.rgbBlue;
            } else if (cmyk) {
                // CMYK pixels hold C, M, Y, K in this order; ink takes light away.
                const int white = 255 - in[3];
                out[0] = scaled(255 - in[0], white);
                out[1] = scaled(255 - in[1], white);
                out[2] = scaled(255 - in[2], white);
            } else {
                // The FI_RGBA offsets follow FreeImage's byte order, so blue may come first in
                // memory.
                out[0] = in[FI_RGBA_RED];
                out[1] = in[FI_RGBA_GREEN];
                out[2] = in[FI_RGBA_BLUE];
            }
        }
    }
}

} // namespace lenticor
