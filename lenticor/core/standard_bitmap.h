// SPDX-License-Identifier: MIT
// Pictures of any FreeImage pixel type brought to the standard 8-bit-per-channel form
// the job works in. FreeImage's own grey and standard-type conversions refuse 16-bit
// RGB and RGBA pictures (common in PNG and TIFF files); these helpers take them too.
#pragma once

#include "platform/freeimage_handles.h"

namespace lenticor {

/// A standard (FIT_BITMAP) copy of `bitmap`: 16-bit RGB to 24 bits, 16-bit RGBA to 32
/// bits, the single-channel and floating-point types scaled to 8 bits, a standard
/// bitmap copied as it is. Null when FreeImage cannot convert it.
platform::FreeImageBitmap StandardCopy(FIBITMAP* bitmap);

/// `bitmap` as an 8-bit grey picture (FreeImage_ConvertToGreyscale, after StandardCopy
/// for the other pixel types). Null when it cannot be converted.
platform::FreeImageBitmap GreyscaleCopy(FIBITMAP* bitmap);

} // namespace lenticor
