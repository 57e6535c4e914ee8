// SPDX-License-Identifier: MIT
// Fixtures of the flip-engine tests: a temporary folder, small TIFF pictures written
// with libtiff, and a reader that returns a written TIFF's pixels and Artist text.
#pragma once

#include "io/image_entry.h"
#include "project/settings_record.h"

#include <platform/tiff_handles.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace lumivex::testing {

/// A folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("lumflip-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Pixels of a TIFF, top row first, `channels` bytes per pixel in file order.
struct TiffPixels {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> bytes;
    std::string artist;
    float xResolution = 0;

    const std::uint8_t* at(int x, int y) const {
        return bytes.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
    bool operator==(const TiffPixels& other) const {
        return width == other.width && height == other.height && channels == other.channels &&
               bytes == other.bytes;
    }
};

/// Writes an 8-bit-per-sample TIFF (3 samples RGB, 4 samples CMYK); `pixel(x, y, sample)` gives each byte.
inline void writeTiff(const std::filesystem::path& path, int width, int height, int samples,
                      const std::function<std::uint8_t(int, int, int)>& pixel) {
    platform::TiffFile file = platform::TiffFile::open(path, "w");
    ASSERT_TRUE(file) << file.error();
    TIFF* tiff = file.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 4 ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 300.0f);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * samples);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < samples; ++s)
                row[static_cast<std::size_t>(x) * samples + s] = pixel(x, y, s);
        ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
    }
    ASSERT_TRUE(file.close());
}

/// A picture whose every byte tells where it came from: picture number, column, row.
inline void writeMarkedPicture(const std::filesystem::path& path, int picture, int width, int height) {
    writeTiff(path, width, height, 3, [picture](int x, int y, int sample) -> std::uint8_t {
        if (sample == 0) return static_cast<std::uint8_t>(40 * picture + 10);
        if (sample == 1) return static_cast<std::uint8_t>(x);
        return static_cast<std::uint8_t>(y);
    });
}

/// Marked pictures p0.tif, p1.tif, ... in `folder`, 12 rows high and of the given
/// widths; their paths.
inline std::vector<std::filesystem::path> markedPicturePaths(const TempFolder& folder,
                                                             const std::vector<int>& widths) {
    std::vector<std::filesystem::path> paths;
    for (std::size_t t = 0; t < widths.size(); ++t) {
        std::string name = "p";
        name += std::to_string(t);
        paths.push_back(folder / (name + ".tif"));
        writeMarkedPicture(paths.back(), static_cast<int>(t), widths[t], 12);
    }
    return paths;
}

/// The file list of markedPicturePaths().
inline std::vector<ImageEntry> markedPictureList(const TempFolder& folder, const std::vector<int>& widths) {
    std::vector<ImageEntry> list;
    for (const auto& path : markedPicturePaths(folder, widths))
        list.emplace_back(path.string());
    return list;
}

/// Flip settings of a small job: 0.5 x 0.3 inch at 40 lpi, vertical strips, no extras.
inline SettingsRecord smallFlipSettings() {
    SettingsRecord s = SettingsRecord::defaults();
    s.modeFlags = kModeFlip;
    s.outputWidth = 0.5;
    s.outputHeight = 0.3;
    s.lineScreen = s.lineScreenRows = 40;
    s.directionVertical = 1;
    s.useSeparators = 0;
    s.resampleOutput = 0;
    s.alignmentMarks = 0;
    return s;
}

/// smallFlipSettings() for a run that keeps its output in memory whatever the sizes:
/// horizontal strips with separators averaged from their neighbours.
inline SettingsRecord inMemoryFlipSettings() {
    SettingsRecord s = smallFlipSettings();
    s.directionVertical = 0;
    s.useSeparators = 1;
    s.separatorType = 1;
    return s;
}

/// Reads a contiguous 8-bit TIFF written by the program.
inline TiffPixels readTiff(const std::filesystem::path& path) {
    TiffPixels pixels;
    platform::TiffFile file = platform::TiffFile::open(path, "r");
    if (!file) return pixels;
    TIFF* tiff = file.get();
    std::uint32_t width = 0, height = 0;
    std::uint16_t samples = 1, bits = 8;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    char* artist = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ARTIST, &artist) && artist) pixels.artist = artist;
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &pixels.xResolution);
    if (bits != 8) return pixels;
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.channels = samples;
    pixels.bytes.resize(static_cast<std::size_t>(width) * height * samples);
    const tmsize_t rowBytes = TIFFScanlineSize(tiff);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    for (std::uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, row.data(), y, 0) != 1) return TiffPixels{};
        std::copy(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(width) * samples,
                  pixels.bytes.begin() + static_cast<std::ptrdiff_t>(y) * width * samples);
    }
    return pixels;
}

} // namespace lumivex::testing
