// SPDX-License-Identifier: MIT
// Lumivex's pictures as Qt images. A DIB holds its rows bottom row first, 24-bit
// pixels as blue, green, red, and pictures of up to 8 bits as palette indices; Qt
// wants the top row first and colours. CMYK has no Qt image and is not converted.
#pragma once

#include <QImage>

namespace lumivex {

class ImageEntry;

/// The locked RGB picture `picture` (1, 4, 8, 24 or 32 bits; 32 bits read as blue,
/// green, red, alpha) as a QImage, top row first. A null image for a picture that is
/// not locked, CMYK, or of another depth.
QImage imageOfDib(const ImageEntry& picture);

} // namespace lumivex
