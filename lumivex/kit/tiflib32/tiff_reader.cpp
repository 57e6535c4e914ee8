// SPDX-License-Identifier: MIT
// TIFF pictures are read with the program's own scanline reader first, so that the
// whole picture and its rows read row by row agree (colour maps, CMYK with extra
// samples); FreeImage reads what that reader does not take (tiles, 16-bit samples).
#include "io/image_entry.h"
#include "io/ui_service.h"
#include "kit_reader.h"

#include <cstdlib>
#include <cstring>

namespace {

void* readTiffRows(const char* path, bool withPixels) {
    if (!path || !*path) return nullptr;
    lumivex::HeadlessUiService quiet; // a TIFF opened for rows never asks anything
    lumivex::ImageEntry picture(path);
    if (!picture.openForRows(quiet)) return nullptr;
    std::int64_t pixelOffset = 0;
    std::uint8_t* block =
        lumivex::kit::allocateDibBlock({picture.width, picture.height, picture.bits, picture.cmyk != 0},
                                       picture.palette(), picture.paletteCount(), withPixels, &pixelOffset);
    if (!block || !withPixels) return block;
    const std::int64_t stride = picture.stride;
    for (int row = 0; row < picture.height; ++row) {
        if (!picture.fetchRow(row)) {
            std::free(block);
            return nullptr;
        }
        // Rows arrive top first; the DIB keeps the bottom row first.
        std::memcpy(block + pixelOffset + (picture.height - 1 - row) * stride, picture.dibRow(0),
                    static_cast<std::size_t>(stride));
    }
    return block;
}

} // namespace

const lumivex::kit::KitFormat lumivex::kit::kKitFormat{FIF_TIFF, TIFF_CMYK, readTiffRows};
