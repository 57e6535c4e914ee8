// SPDX-License-Identifier: MIT
// WriteTIFFFile: saves a packed DIB as an upright TIFF with the given resolution,
// Software and Artist texts, through the program's own row writer.
#include "io/image_entry.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) int
WriteTIFFFile(const char* path, const void* packedDib, double xResolution, double yResolution,
              unsigned char noCompression, const char* software, const char* artist) {
    using lumivex::BitmapInfoHeader;
    if (!path || !*path || !packedDib) return 0;
    BitmapInfoHeader header;
    std::memcpy(&header, packedDib, sizeof header);
    const std::int64_t size = lumivex::packedDibSize(header);
    if (size < 0) return 0;
    lumivex::ImageEntry picture;
    const auto* bytes = static_cast<const std::uint8_t*>(packedDib);
    picture.dib.assign(bytes, bytes + size);
    if (!picture.lock()) return 0;

    lumivex::TiffOutputOptions options;
    options.xResolution = xResolution;
    options.yResolution = yResolution;
    options.compress = noCompression != 1;
    options.software = software ? software : "";
    options.artist = artist ? artist : "";
    for (int i = 0; i < picture.paletteCount(); ++i) {
        const std::uint8_t* entry = picture.palette() + i * 4;
        options.palette.push_back(std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0]);
    }
    lumivex::ImageEntry output;
    if (!output.createForRowOutput(path, picture.width, picture.height, picture.bits, options)) return 0;
    // The DIB holds the bottom row first; the file starts with the top row.
    for (int y = picture.height - 1; y >= 0; --y) {
        std::memcpy(output.dibRow(0), picture.dibRow(y), static_cast<std::size_t>(picture.stride));
        if (!output.writeRow()) return 0;
    }
    return output.closeRows() ? 1 : 0;
}
