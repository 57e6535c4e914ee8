// SPDX-License-Identifier: MIT
// Small pictures made in code for the Lumivex tests: a temporary folder, a colour
// pattern, a gradient in memory, and writers that make files with FreeImage, libtiff or by hand (PCX).
#pragma once

#include "io/image_entry.h"
#include "platform/freeimage_handles.h"
#include "platform/tiff_handles.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lumivex::testing {

/// Keeps FreeImage and libtiff from printing while a test runs.
inline void quietPictureLibraries() {
    platform::installFreeImageMessageHandler();
    platform::silenceTiffGlobalHandlers();
}

/// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumivex-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Colour of pixel (x, y), y counted from the top, as red + green x 256 + blue x 65536.
inline std::uint32_t patternColour(int x, int y) {
    const std::uint32_t red = (x * 40 + 10) & 0xFF, green = (y * 60 + 5) & 0xFF,
                        blue = (x * 13 + y * 29) & 0xFF;
    return red | green << 8 | blue << 16;
}

/// A 24-bit picture in memory whose pixel (x, y from the bottom) is x + y x 256 + (x + y) x 65536.
inline ImageEntry gradientPicture(int width, int height) {
    ImageEntry entry;
    entry.create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            entry.setPixel(x, y, static_cast<std::uint32_t>(x | y << 8 | (x + y) << 16));
    return entry;
}

/// A 24-bit or 32-bit FreeImage picture of the pattern (alpha (x + y) x 20 at 32 bits).
inline platform::FreeImageBitmap patternBitmap(int width, int height, int bpp) {
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, height, bpp));
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), height - 1 - y); // FreeImage rows start at the bottom
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = patternColour(x, y);
            BYTE* p = row + x * (bpp / 8);
            p[FI_RGBA_RED] = c & 0xFF;
            p[FI_RGBA_GREEN] = (c >> 8) & 0xFF;
            p[FI_RGBA_BLUE] = (c >> 16) & 0xFF;
            if (bpp == 32) p[FI_RGBA_ALPHA] = static_cast<BYTE>((x + y) * 20);
        }
    }
    return bitmap;
}

/// An 8-bit palette picture: index (x + y x width) mod 16 of a 16-colour palette.
inline platform::FreeImageBitmap palettedBitmap(int width, int height) {
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    for (int i = 0; i < 256; ++i) {
        palette[i].rgbRed = static_cast<BYTE>(i * 16);
        palette[i].rgbGreen = static_cast<BYTE>(255 - i * 8);
        palette[i].rgbBlue = static_cast<BYTE>(i * 5);
    }
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<BYTE>((x + y * width) % 16);
    }
    return bitmap;
}

/// Colour of the paletted picture at (x, y from the top).
inline std::uint32_t palettedColour(int x, int y, int width) {
    const int i = (x + y * width) % 16;
    return static_cast<std::uint32_t>((i * 16) & 0xFF) |
           static_cast<std::uint32_t>((255 - i * 8) & 0xFF) << 8 |
           static_cast<std::uint32_t>((i * 5) & 0xFF) << 16;
}

/// A 24-bit PCX file of the pattern, run-length encoded by hand (FreeImage reads PCX
/// but does not write it).
inline void writePcx24(const std::filesystem::path& path, int width, int height) {
    std::vector<unsigned char> bytes(128, 0);
    const int bytesPerLine = (width + 1) / 2 * 2;
    auto put16 = [&](int at, int value) {
        bytes[at] = static_cast<unsigned char>(value & 0xFF);
        bytes[at + 1] = static_cast<unsigned char>(value >> 8);
    };
    bytes[0] = 0x0A;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    put16(8, width - 1);
    put16(10, height - 1);
    put16(12, 72);
    put16(14, 72);
    bytes[65] = 3;
    put16(66, bytesPerLine);
    put16(68, 1);
    for (int y = 0; y < height; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < bytesPerLine; ++x) {
                const unsigned char v =
                    x < width ? static_cast<unsigned char>((patternColour(x, y) >> (8 * plane)) & 0xFF) : 0;
                if (v >= 0xC0) bytes.push_back(0xC1); // a run of one, since the byte looks like a count
                bytes.push_back(v);
            }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Writes a strip TIFF with libtiff: `rows` holds the scanlines top first.
struct TiffSpec {
    int width = 0;
    int height = 0;
    int samples = 1;
    int bitsPerSample = 8;
    int photometric = PHOTOMETRIC_RGB;
    std::vector<std::uint16_t> red, green, blue; ///< colour map, empty for none
    std::string artist;
    float xResolution = 0, yResolution = 0;
    int extraSamples = 0;   ///< trailing unassociated alpha samples
    const char* mode = "w"; ///< libtiff's mode: "wb" big-endian, "w8" BigTIFF, ...
};
inline bool writeTiff(const std::filesystem::path& path, const TiffSpec& spec,
                      const std::vector<std::vector<std::uint8_t>>& rows) {
    auto file = platform::TiffFile::open(path, spec.mode);
    TIFF* tif = file.get();
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(spec.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(spec.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(spec.samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(spec.bitsPerSample));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<std::uint16_t>(spec.photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, static_cast<std::uint16_t>(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(4));
    if (spec.photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(tif, TIFFTAG_INKSET, static_cast<std::uint16_t>(INKSET_CMYK));
    if (spec.extraSamples > 0) {
        std::vector<std::uint16_t> kinds(static_cast<std::size_t>(spec.extraSamples), EXTRASAMPLE_UNASSALPHA);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(spec.extraSamples), kinds.data());
    }
    if (!spec.red.empty())
        TIFFSetField(tif, TIFFTAG_COLORMAP, spec.red.data(), spec.green.data(), spec.blue.data());
    if (!spec.artist.empty()) TIFFSetField(tif, TIFFTAG_ARTIST, spec.artist.c_str());
    if (spec.xResolution > 0 || spec.yResolution > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, spec.xResolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, spec.yResolution);
    }
    for (int y = 0; y < spec.height; ++y) {
        std::vector<std::uint8_t> row = rows[y];
        if (TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) < 0) return false;
    }
    return file.close();
}

/// A grey 48 x 30 TIFF at 240 ppi carrying the run record `artist`: 0.2 x 0.125 inch.
inline std::filesystem::path recordedTiff(const std::filesystem::path& path, const std::string& artist) {
    TiffSpec spec;
    spec.width = 48;
    spec.height = 30;
    spec.photometric = PHOTOMETRIC_MINISBLACK;
    spec.artist = artist;
    spec.xResolution = spec.yResolution = 240;
    EXPECT_TRUE(
        writeTiff(path, spec, std::vector<std::vector<std::uint8_t>>(30, std::vector<std::uint8_t>(48, 9))));
    return path;
}

/// The bytes of a file.
inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace lumivex::testing
