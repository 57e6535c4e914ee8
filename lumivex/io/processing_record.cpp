// SPDX-License-Identifier: MIT
#include "io/processing_record.h"

#include "io/units.h"

#include "platform/tiff_handles.h"

#include <charconv>
#include <cstdlib>

namespace lumivex {

std::string readProcessingRecord(const std::filesystem::path& path) {
    const auto file = platform::TiffFile::open(path, "rm");
    if (!file) return {};
    const char* artist = nullptr;
    if (!TIFFGetField(file.get(), TIFFTAG_ARTIST, &artist) || !artist) return {};
    return artist;
}

namespace {

// The number right after the first `key` in `text` (an optional '+' allowed), 0 when
// the key is absent or no number follows. IMAGES and BOOST are read as int, so
// "1e2" gives 1 and a number beyond int reads as absent rather than overflowing.
template <typename Number> Number numberAfter(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return 0;
    const char* first = text.c_str() + at + key.size();
    if (*first == '+') ++first;
    Number value = 0;
    const auto result = std::from_chars(first, text.c_str() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

} // namespace

double recordValue(const std::string& text, const std::string& key) {
    return numberAfter<double>(text, key);
}

std::optional<ProcessingData> readProcessingData(const std::filesystem::path& path, bool requireRecord,
                                                 bool centimetres) {
    const auto file = platform::TiffFile::open(path, "rm");
    if (!file) return std::nullopt;
    TIFF* tif = file.get();
    ProcessingData data;
    std::uint32_t width = 0, height = 0;
    float xResolution = 0, yResolution = 0;
    const char* software = nullptr;
    const char* artist = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xResolution);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yResolution);
    if (TIFFGetField(tif, TIFFTAG_SOFTWARE, &software) && software) data.software = software;
    if (!TIFFGetField(tif, TIFFTAG_ARTIST, &artist) || !artist) return std::nullopt;
    data.record = artist;
    data.imageWidth = static_cast<int>(width);
    data.imageHeight = static_cast<int>(height);
    data.xResolution = xResolution;
    data.yResolution = yResolution;
    data.images = numberAfter<int>(data.record, "IMAGES=");
    data.boost = numberAfter<int>(data.record, "BOOST=");
    data.lpi = recordValue(data.record, "LPI=");
    if (xResolution <= 0 && yResolution <= 0) return std::nullopt;
    if (requireRecord && data.lpi == 0 && data.images == 0 && data.boost == 0) return std::nullopt;
    // One missing resolution takes the other's value rather than dividing by zero.
    const double x = xResolution > 0 ? xResolution : yResolution;
    const double y = yResolution > 0 ? yResolution : xResolution;
    data.width = width / x;
    data.height = height / y;
    if (data.lpi == 0 && data.boost > 0 && data.images > 0) data.lpi = x / (data.boost * data.images);
    if (centimetres) {
        data.width *= kCmPerInch;
        data.height *= kCmPerInch;
        data.lpi *= kInchPerCm;
    }
    return data;
}

} // namespace lumivex
