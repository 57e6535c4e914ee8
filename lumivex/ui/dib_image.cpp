// SPDX-License-Identifier: MIT
#include "ui/dib_image.h"

#include "io/image_entry.h"

#include <cstdint>
#include <vector>

namespace lumivex {
namespace {

// The palette as Qt colours; indices the DIB has no entry for read as black.
std::vector<QRgb> colourTable(const ImageEntry& picture, int bits) {
    // The table has 1 << bits entries (2, 16 or 256), all black until the palette fills them.
    std::vector<QRgb> table(std::size_t{1} << bits, qRgb(0, 0, 0));
    const std::uint8_t* palette = picture.palette();
    // A palette with more entries than the depth can address is cut to the table size, and a null
    // palette leaves every entry black.
    const int count = std::min<int>(picture.paletteCount(), static_cast<int>(table.size()));
    for (int i = 0; palette && i < count; ++i) {
        const std::uint8_t* entry = palette + 4 * i; // blue, green, red, 0
        // Each palette entry is stored blue first, so the bytes are swapped into Qt's red, green,
        // blue order.
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return table;
}

} // namespace

QImage imageOfDib(const ImageEntry& picture) {
    const int bits = picture.bits;
    if (!picture.locked() || picture.cmyk || picture.width <= 0 || picture.height <= 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return {};
    // Only 32-bit pictures keep alpha; the other depths become opaque RGB32.
    QImage image(picture.width, picture.height, bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A null QImage, for instance when its memory cannot be allocated, gives a null result.
    if (image.isNull()) return {};
    const std::vector<QRgb> table = bits <= 8 ? colourTable(picture, bits) : std::vector<QRgb>{};
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* source = picture.dibRow(picture.height - 1 - y); // DIB rows run bottom up
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            switch (bits) {
            case 1:
                // One bit per pixel, the leftmost pixel in the high bit: x = 10 reads byte 1,
                // shifted by 7 - 2 = 5.
                target[x] = table[(source[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                // Two pixels per byte, high nibble first: x = 3 reads the low nibble of byte 1.
                target[x] = table[(source[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                target[x] = table[source[x]];
                break;
            case 24: {
                const std::uint8_t* pixel = source + 3 * x;
                target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
                break;
            }
            // Only 32 bits reach this case, since every other depth was turned away above; the
            // bytes are blue, green, red, alpha.
            default: {
                const std::uint8_t* pixel = source + 4 * x;
                target[x] = qRgba(pixel[2], pixel[1], pixel[0], pixel[3]);
                break;
            }
            }
        }
    }
    return image;
}

} // namespace lumivex
