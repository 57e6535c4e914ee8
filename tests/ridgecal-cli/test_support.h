// SPDX-License-Identifier: MIT
// Fixtures shared by the ridgecal-cli tests: a temporary folder and a decoded
// 8-bit RGB TIFF page to look at pixel by pixel.
#pragma once

#include "magick_io.h"
#include "platform/paths.h"
#include "platform/tiff_handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

/// A fresh folder under the system temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ridgecal-cli-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    /// Names of everything in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};

inline std::ostream& operator<<(std::ostream& out, const Rgb& pixel) {
    return out << '(' << int(pixel.red) << ',' << int(pixel.green) << ',' << int(pixel.blue) << ')';
}

/// A TIFF page as written: size, resolution and 8-bit RGB pixels.
struct TiffPage {
    std::uint32_t width = 0, height = 0;
    float xResolution = 0, yResolution = 0;
    std::uint16_t resolutionUnit = 0;
    std::vector<std::uint8_t> rgb;

    Rgb at(std::int64_t x, std::int64_t y) const {
        const auto* pixel =
            rgb.data() + (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
        return {pixel[0], pixel[1], pixel[2]};
    }
    /// Columns of row `y` whose pixel is `colour`, left to right.
    std::vector<std::int64_t> columnsOf(std::int64_t y, Rgb colour) const {
        std::vector<std::int64_t> columns;
        for (std::int64_t x = 0; x < width; ++x)
            if (at(x, y) == colour) columns.push_back(x);
        return columns;
    }
};

/// Reads an uncompressed or compressed 8-bit RGB TIFF; fails the test for any other kind.
inline TiffPage readTiffPage(const std::filesystem::path& path) {
    TiffPage page;
    auto file = platform::TiffFile::open(path, "r");
    EXPECT_TRUE(file) << path << ": " << file.error();
    if (!file) return page;
    std::uint16_t bitsPerSample = 0, samplesPerPixel = 0, photometric = 0, planar = 0;
    TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &page.width);
    TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &page.height);
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    TIFFGetField(file.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(file.get(), TIFFTAG_XRESOLUTION, &page.xResolution);
    TIFFGetField(file.get(), TIFFTAG_YRESOLUTION, &page.yResolution);
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_RESOLUTIONUNIT, &page.resolutionUnit);
    const bool rgb8 = bitsPerSample == 8 && samplesPerPixel == 3 && photometric == PHOTOMETRIC_RGB &&
                      planar == PLANARCONFIG_CONTIG;
    EXPECT_TRUE(rgb8) << path << ": " << bitsPerSample << " bits, " << samplesPerPixel
                      << " samples, photometric " << photometric;
    if (!rgb8) return page;
    const std::size_t rowBytes = static_cast<std::size_t>(page.width) * 3;
    page.rgb.resize(rowBytes * page.height);
    for (std::uint32_t y = 0; y < page.height; ++y)
        if (TIFFReadScanline(file.get(), page.rgb.data() + y * rowBytes, y, 0) != 1) {
            ADD_FAILURE() << path << ": row " << y << " unreadable: " << file.error();
            break;
        }
    return page;
}

/// Starts GraphicsMagick once with the font map shipped beside the test programs.
inline void startGraphicsMagick() {
    static const bool started = [] {
        initializeGraphicsMagick(nullptr, platform::programDir());
        return true;
    }();
    (void)started;
}

} // namespace test_support
