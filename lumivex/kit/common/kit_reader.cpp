// SPDX-License-Identifier: MIT
#include "kit_reader.h"

#include "io/image_entry.h"
#include "platform/freeimage_handles.h"
#include "platform/input_file.h"
#include "platform/picture_check.h"
#include "platform/tiff_handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lumivex::kit {
namespace {

// Pictures FreeImage reads as 16 bits per sample or as 16-bit RGB become 8 bits
// per sample, the widest the program's pixel code handles.
platform::FreeImageBitmap toStandardBitmap(platform::FreeImageBitmap bitmap) {
    if (!bitmap) return bitmap;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap.get());
    const unsigned bpp = FreeImage_GetBPP(bitmap.get());
    FIBITMAP* converted = nullptr;
    if (type == FIT_RGB16)
        converted = FreeImage_ConvertTo24Bits(bitmap.get());
    else if (type == FIT_RGBA16)
        converted = FreeImage_ConvertTo32Bits(bitmap.get());
    else if (type != FIT_BITMAP)
        converted = FreeImage_ConvertToStandardType(bitmap.get(), TRUE);
    else if (bpp == 16)
        converted = FreeImage_ConvertTo24Bits(bitmap.get());
    else
        return bitmap;
    return platform::FreeImageBitmap(converted);
}

// Bits per pixel the picture will have once made standard (header-only bitmaps
// cannot be converted).
int standardBits(FIBITMAP* bitmap) {
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP:
        return FreeImage_GetBPP(bitmap) == 16 ? 24 : static_cast<int>(FreeImage_GetBPP(bitmap));
    case FIT_RGB16:
        return 24;
    case FIT_RGBA16:
        return 32;
    case FIT_RGBF:
        return 24;
    case FIT_RGBAF:
        return 32;
    default:
        return 8;
    }
}

platform::FreeImageBitmap loadPicture(const char* path, bool headerOnly) {
    // FreeImage's TIFF reader reports through libtiff's global handlers. FreeImage's
    // own message handler is left to the program: one set from here would point into
    // this library after it is unloaded (and its thread-local buffer would keep the
    // loader from unloading it at all).
    platform::silenceTiffGlobalHandlers();
    // Only a regular file is looked into (a FIFO would block), and only a picture whose
    // declared size passes the checks is decoded, also for its header alone: formats
    // without a header-only load decode everything.
    if (!path || !*path || !platform::isRegularFile(path)) return {};
    FREE_IMAGE_FORMAT found = platform::pictureFormatOf(path);
    if (found == FIF_UNKNOWN) found = kKitFormat.format; // Targa files carry no signature
    if (found != kKitFormat.format) return {};
    int flags = kKitFormat.loadFlags;
    if (headerOnly && FreeImage_FIFSupportsNoPixels(found)) flags |= FIF_LOAD_NOPIXELS;
    return platform::decodePicture(path, found, flags);
}

std::uint8_t* allocateWithHeader(FIBITMAP* bitmap, int bits, bool cmyk, std::int64_t* pixelOffset,
                                 bool withPixels) {
    const auto* palette = reinterpret_cast<const std::uint8_t*>(FreeImage_GetPalette(bitmap));
    const int colours = palette ? static_cast<int>(FreeImage_GetColorsUsed(bitmap)) : 0;
    return allocateDibBlock({static_cast<int>(FreeImage_GetWidth(bitmap)),
                             static_cast<int>(FreeImage_GetHeight(bitmap)), bits, cmyk},
                            palette, colours, withPixels, pixelOffset);
}

bool isCmyk(FIBITMAP* bitmap) {
    return FreeImage_GetColorType(bitmap) == FIC_CMYK;
}

} // namespace

std::uint8_t* allocateDibBlock(const KitPicture& picture, const std::uint8_t* palette, int paletteCount,
                               bool withPixels, std::int64_t* pixelOffset) {
    BitmapInfoHeader header{};
    header.size = 40;
    header.width = picture.width;
    header.height = picture.height;
    header.planes = 1;
    header.bitCount = static_cast<std::uint16_t>(picture.bits);
    header.colorsUsed = header.colorsImportant = static_cast<std::uint32_t>(paletteEntries(picture.bits));
    const std::int64_t size = packedDibSize(header);
    if (size < 0) return nullptr;
    header.xPelsPerMeter = picture.cmyk ? kColorModelCmyk : 0;
    *pixelOffset = 40 + std::int64_t{header.colorsUsed} * 4;
    auto* block = static_cast<std::uint8_t*>(
        std::calloc(1, static_cast<std::size_t>(withPixels ? size : *pixelOffset)));
    if (!block) return nullptr;
    std::memcpy(block, &header, sizeof header);
    const int count = palette ? std::min(paletteCount, static_cast<int>(header.colorsUsed)) : 0;
    for (int i = 0; i < count; ++i)
        std::memcpy(block + 40 + i * 4, palette + i * 4, 3); // blue, green, red
    return block;
}

} // namespace lumivex::kit

using namespace lumivex;
using namespace lumivex::kit;

void* GetFileInformation(const char* path) {
    if (kKitFormat.readOwn)
        if (void* block = kKitFormat.readOwn(path, false)) return block;
    const auto bitmap = loadPicture(path, true);
    if (!bitmap) return nullptr;
    std::int64_t pixelOffset = 0;
    return allocateWithHeader(bitmap.get(), standardBits(bitmap.get()), isCmyk(bitmap.get()), &pixelOffset,
                              false);
}

void* ReadGraphicFile(const char* path) {
    if (kKitFormat.readOwn)
        if (void* block = kKitFormat.readOwn(path, true)) return block;
    // A header that promises an impossible picture is refused before any pixel is
    // read, so a hostile file cannot make the decoder allocate gigabytes.
    if (FreeImage_FIFSupportsNoPixels(kKitFormat.format)) {
        const auto header = loadPicture(path, true);
        if (!header) return nullptr;
        BitmapInfoHeader check{};
        check.size = 40;
        check.width = static_cast<std::int32_t>(FreeImage_GetWidth(header.get()));
        check.height = static_cast<std::int32_t>(FreeImage_GetHeight(header.get()));
        check.bitCount = static_cast<std::uint16_t>(standardBits(header.get()));
        if (packedDibSize(check) < 0) return nullptr;
    }
    auto loaded = loadPicture(path, false);
    if (!loaded || !FreeImage_HasPixels(loaded.get())) return nullptr;
    const bool cmyk = isCmyk(loaded.get());
    const auto bitmap = toStandardBitmap(std::move(loaded));
    if (!bitmap) return nullptr;
    const int bits = static_cast<int>(FreeImage_GetBPP(bitmap.get()));
    std::int64_t pixelOffset = 0;
    std::uint8_t* block = allocateWithHeader(bitmap.get(), bits, cmyk, &pixelOffset, true);
    if (!block) return nullptr;
    const std::int64_t width = FreeImage_GetWidth(bitmap.get());
    const std::int64_t height = FreeImage_GetHeight(bitmap.get());
    const std::int64_t stride = dibStride(width, bits);
    const std::int64_t rowBytes = std::min<std::int64_t>(stride, FreeImage_GetPitch(bitmap.get()));
    // FreeImage keeps its rows bottom first, as a DIB does.
    for (std::int64_t y = 0; y < height; ++y) {
        std::uint8_t* target = block + pixelOffset + y * stride;
        std::memcpy(target, FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y)),
                    static_cast<std::size_t>(rowBytes));
        if (cmyk && bits >= 32)
            for (std::int64_t x = 0; x < width; ++x)
                std::swap(target[x * (bits / 8)], target[x * (bits / 8) + 2]);
    }
    return block;
}
