// SPDX-License-Identifier: MIT
// Small layered 3D scenes for the tests: pictures written with FreeImage into a
// temporary folder (the flip fixtures), the settings of a tiny 3D print, and the
// colours of the TIFFs a run writes.
//
// The geometry of the tiny print: V = 3, L = 10 lpi, 1 x 0.2 inch, forward 0.2 and
// rear 0.1 inch. R = 30, so the output is 30 x 6 pixels; rearShift 1, frontShift 3,
// maxShift 3. Pictures 36 x 6 fill the shifted sampling space one to one, so output
// column x of view v shows source column x + s, with the layer offset s by depth:
// depth 0 -> 2, 3, 4; depth 500 -> 4, 3, 2; depth 1000 -> 6, 3, 0 (views 0, 1, 2).
#pragma once

#include "flip_fixtures.h"
#include "platform/freeimage_handles.h"
#include "platform/tiff_handles.h"
#include "project/settings_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lumivex::testing {

inline constexpr int kSceneWidth = 36;
inline constexpr int kSceneHeight = 6;
inline constexpr int kPrintWidth = 30;
inline constexpr int kPrintHeight = 6;
inline constexpr std::array<int, 3> kOffsetRear = {2, 3, 4};
inline constexpr std::array<int, 3> kOffsetMiddle = {4, 3, 2};
inline constexpr std::array<int, 3> kOffsetFront = {6, 3, 0};

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "(" << p.r << "," << p.g << "," << p.b << ")";
}

/// Path of `name` in `folder`, as text.
inline std::string fileIn(const TempFolder& folder, const std::string& name) {
    return (folder / name).string();
}

/// Writes a picture of `bits` (8 grey, 24 RGB, 32 RGBA) whose pixel at (x, y), y = 0 the
/// top row, is `pixel(x, y)`, in the format the file name asks for.
inline void writePicture(const std::string& path, int width, int height, int bits,
                         const std::function<Rgba(int x, int y)>& pixel) {
    platform::installFreeImageMessageHandler();
    platform::silenceTiffGlobalHandlers();
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(width, height, bits));
    ASSERT_TRUE(bitmap);
    if (bits == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i)
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    }
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            if (bits == 8) {
                line[x] = static_cast<BYTE>(p.r);
                continue;
            }
            BYTE* out = line + x * (bits / 8);
            out[FI_RGBA_RED] = static_cast<BYTE>(p.r);
            out[FI_RGBA_GREEN] = static_cast<BYTE>(p.g);
            out[FI_RGBA_BLUE] = static_cast<BYTE>(p.b);
            if (bits == 32) out[FI_RGBA_ALPHA] = static_cast<BYTE>(p.a);
        }
    }
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    ASSERT_TRUE(FreeImage_Save(format, bitmap.get(), path.c_str(), format == FIF_TIFF ? TIFF_NONE : 0))
        << path;
}

/// A TIFF written by a run, with its pixels compared as colours.
struct WrittenTiff : TiffPixels {
    Rgba at(int x, int y) const {
        const std::uint8_t* p = TiffPixels::at(x, y);
        return channels >= 3 ? Rgba{p[0], p[1], p[2], 0} : Rgba{p[0], p[0], p[0], 0};
    }
};

inline WrittenTiff readPrint(const std::filesystem::path& path) {
    WrittenTiff written;
    static_cast<TiffPixels&>(written) = readTiff(path);
    return written;
}

/// The settings of the tiny print.
inline SettingsRecord tinyPrintSettings() {
    SettingsRecord s = SettingsRecord::defaults();
    s.modeFlags = kMode3d | kModeFlip;
    s.viewCount = 3;
    s.lineScreen = s.lineScreenRows = 10;
    s.outputWidth = 1;
    s.outputHeight = 0.2;
    s.parallaxForward = 0.2;
    s.parallaxRear = 0.1;
    s.unit = kUnitInch;
    s.alignmentMarks = 0;
    s.resampleOutput = 0;
    s.useSeparators = 0;
    s.generateViewFiles = 0;
    s.autoSave = 1;
    s.autoPrint = 0;
    s.noCompression = 1;
    s.colorSeparations = 0;
    return s;
}

/// Background picture: red = column, green = 10 x row, blue = 7.
inline Rgba backgroundPixel(int x, int y) {
    return {x, 10 * y, 7, 0};
}

} // namespace lumivex::testing
