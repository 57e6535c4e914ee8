// SPDX-License-Identifier: MIT
// Large RGB TIFF pictures for the benchmarks, written a row at a time so that making a
// gigabyte of input costs no gigabyte of memory.
#pragma once

#include <platform/tiff_handles.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace bench {

/// Writes an uncompressed 8-bit RGB TIFF of `width` x `height` (BigTIFF with `big`), in
/// strips of 16 rows; `fillRow(y, row)` fills row y's width x 3 bytes (red, green, blue).
inline bool writeRgbTiff(const std::filesystem::path& path, int width, int height,
                         const std::function<void(int y, std::uint8_t* row)>& fillRow, bool big = false) {
    platform::TiffFile file = platform::TiffFile::open(path, big ? "w8" : "w");
    if (!file) return false;
    TIFF* tiff = file.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        fillRow(y, row.data());
        if (TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) != 1) return false;
    }
    return file.close();
}

} // namespace bench
