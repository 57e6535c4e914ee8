// SPDX-License-Identifier: MIT
// Placement of the preview picture and its conversion to RGB rows.
#include "session/preview.h"

#include "core/standard_bitmap.h"
#include "platform/freeimage_handles.h"

namespace lenticor {
namespace {

// Product of two 8-bit values over 255, rounded.
std::uint8_t scaled(int a, int b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

} // namespace

PreviewPlacement PlacePreview(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) return {};
    const long long w = pictureWidth, h = pictureHeight, cw = clientWidth, ch = clientHeight;
    PreviewPlacement placement;
    // s = cw / w when cw / w <= ch / h, else ch / h; offsets from the exact fractions.
    if (cw * h <= ch * w) {
        placement.width = clientWidth;
        placement.height = static_cast<int>(h * cw / w);
        placement.top = static_cast<int>((ch * w - h * cw) / (2 * w));
    } else {
        placement.height = clientHeight;
        placement.width = static_cast<int>(w * ch / h);
        placement.left = static_cast<int>((cw * h - w * ch) / (2 * h));
    }
    placement.stretched = placement.width != pictureWidth || placement.height != pictureHeight;
    return placement;
}

RgbPicture ToRgbPicture(FIBITMAP* bitmap) {
    if (!bitmap || !FreeImage_HasPixels(bitmap)) return {};
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
        const platform::FreeImageBitmap standard = StandardCopy(bitmap);
        return standard ? ToRgbPicture(standard.get()) : RgbPicture{};
    }
    const unsigned bitsPerPixel = FreeImage_GetBPP(bitmap);
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        const platform::FreeImageBitmap converted(FreeImage_ConvertTo24Bits(bitmap));
        return converted && FreeImage_GetBPP(converted.get()) == 24 ? ToRgbPicture(converted.get())
                                                                    : RgbPicture{};
    }
    RgbPicture picture;
    picture.width = static_cast<int>(FreeImage_GetWidth(bitmap));
    picture.height = static_cast<int>(FreeImage_GetHeight(bitmap));
    picture.bytes.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    const RGBQUAD* palette = bitsPerPixel == 8 ? FreeImage_GetPalette(bitmap) : nullptr;
    const bool cmyk = bitsPerPixel == 32 && FreeImage_GetColorType(bitmap) == FIC_CMYK;
    const int step = static_cast<int>(bitsPerPixel / 8);
    for (int y = 0; y < picture.height; ++y) {
        // FreeImage keeps the bottom row first.
        const BYTE* in = FreeImage_GetScanLine(bitmap, picture.height - 1 - y);
        std::uint8_t* out = picture.bytes.data() + static_cast<std::size_t>(y) * picture.width * 3;
        for (int x = 0; x < picture.width; ++x, in += step, out += 3) {
            if (bitsPerPixel == 8) {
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
                out[0] = in[FI_RGBA_RED];
                out[1] = in[FI_RGBA_GREEN];
                out[2] = in[FI_RGBA_BLUE];
            }
        }
    }
    return picture;
}

} // namespace lenticor
