// SPDX-License-Identifier: MIT
// Conversions of any pixel type to the standard form.
#include "core/standard_bitmap.h"

namespace lenticor {

// Null or pixel-less input gives null. A standard bitmap is cloned; 16-bit RGB and RGBA go through
// the 24- and 32-bit converters, which accept them. Every other type goes through
// FreeImage_ConvertToStandardType with linear scaling (TRUE) into 0..255.
platform::FreeImageBitmap StandardCopy(FIBITMAP* bitmap) {
    if (!bitmap || !FreeImage_HasPixels(bitmap)) return nullptr;
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP:
        return platform::FreeImageBitmap(FreeImage_Clone(bitmap));
    case FIT_RGB16:
        return platform::FreeImageBitmap(FreeImage_ConvertTo24Bits(bitmap));
    case FIT_RGBA16:
        return platform::FreeImageBitmap(FreeImage_ConvertTo32Bits(bitmap));
    default:
        return platform::FreeImageBitmap(FreeImage_ConvertToStandardType(bitmap, TRUE));
    }
}

platform::FreeImageBitmap GreyscaleCopy(FIBITMAP* bitmap) {
    if (!bitmap || !FreeImage_HasPixels(bitmap)) return nullptr;
    // A standard bitmap converts to grey directly, with no intermediate copy.
    if (FreeImage_GetImageType(bitmap) == FIT_BITMAP)
        return platform::FreeImageBitmap(FreeImage_ConvertToGreyscale(bitmap));
    // Other types need a standard copy first; if that conversion fails, null is returned rather
    // than passed on to FreeImage_ConvertToGreyscale.
    const platform::FreeImageBitmap standard = StandardCopy(bitmap);
    return standard ? platform::FreeImageBitmap(FreeImage_ConvertToGreyscale(standard.get())) : nullptr;
}

} // namespace lenticor
