// SPDX-License-Identifier: MIT
// The one implementation behind every library of the format kit. Each library's
// folder supplies only its format (kKitFormat); this code answers the two entry
// points with blocks the caller releases with free():
//   GetFileInformation: a BITMAPINFOHEADER (colour-model code 5 at offset 24 for
//     CMYK) followed by the palette;
//   ReadGraphicFile: the packed DIB (header, palette, rows bottom first, 4-byte
//     padded). CMYK pixels are stored Y, M, C, K, like BGR for RGB.
#pragma once

#include <FreeImage.h>
#include <cstdint>

namespace lumivex::kit {

/// The picture format a kit library reads, and how FreeImage should load it.
struct KitFormat {
    FREE_IMAGE_FORMAT format;
    int loadFlags;
    /// A reader of the library's own tried before FreeImage: the information block
    /// (withPixels false) or the packed DIB, or null to let FreeImage try.
    void* (*readOwn)(const char* path, bool withPixels) = nullptr;
};

/// Size, bits and colour model of a picture a block is made for.
struct KitPicture {
    int width;
    int height;
    int bits;
    bool cmyk;
};

/// A zeroed block holding the header and `paletteCount` palette entries (4 bytes
/// each: blue, green, red, unused), and room for the pixels when `withPixels`.
/// Null when the picture is impossible or memory is short; *pixelOffset is where
/// the bottom row starts.
std::uint8_t* allocateDibBlock(const KitPicture& picture, const std::uint8_t* palette, int paletteCount,
                               bool withPixels, std::int64_t* pixelOffset);

/// Defined once in every kit library's own folder.
extern const KitFormat kKitFormat;

} // namespace lumivex::kit

extern "C" {
/// Header and palette of the picture at `path`, or null.
__attribute__((visibility("default"))) void* GetFileInformation(const char* path);
/// The picture at `path` as a packed DIB, or null.
__attribute__((visibility("default"))) void* ReadGraphicFile(const char* path);
}
