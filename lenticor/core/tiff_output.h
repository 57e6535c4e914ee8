// SPDX-License-Identifier: MIT
// Output of the final image: the TIFF file FreeImage's TIFF writer makes (TIFF_DEFAULT,
// or TIFF_CMYK for CMYK jobs), written through a temporary file that is renamed into
// place. The LZW strips of 8-bit grey and 24-bit colour images are compressed in
// parallel, giving FreeImage's file byte for byte; the rows of an image still being
// made are made just before the writer reads them. A file named ".bmp" or ".png" is
// written in that format instead, so a file's name always says what it holds.
#pragma once

#include "platform/freeimage_handles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace lenticor {

class UiService;

/// Makes one row of the image being written, counted from the top (the file's order).
/// May run on any worker; rows are independent.
using TiffRowMaker = std::function<void(std::int64_t rowFromTop)>;

/// Outcome of WriteTiff.
struct TiffWriteResult {
    bool written = false;
    std::string reason; ///< why not, in the library's or the system's words (may be empty)
    explicit operator bool() const { return written; }
};

/// Writes `image` as TIFF to `path` through a platform::ReplacementFile: on failure the
/// file at `path` is as it was and no temporary file is left. With `makeRow`, the rows
/// of `image` are not made yet: each is made exactly once before WriteTiff returns,
/// written or not, and with two or more workers while the file is being compressed.
TiffWriteResult WriteTiff(FIBITMAP* image, const std::filesystem::path& path, bool cmyk,
                          const TiffRowMaker& makeRow = {});

/// File formats of the final image.
enum class PictureFormat { tiff, bmp, png };

/// The format a path names: ".bmp" and ".png" in any case; TIFF for every other name.
PictureFormat PictureFormatOf(const std::filesystem::path& path);

/// Why a CMYK picture is not written as BMP or PNG.
inline constexpr const char* kNoCmykInFormat = "BMP and PNG files cannot hold CMYK pictures";

/// Writes `image` as `format`: TIFF through WriteTiff; BMP and PNG through FreeImage's
/// writers into a platform::ReplacementFile once every row is made. A CMYK image is
/// not written as BMP or PNG (kNoCmykInFormat): neither holds CMYK.
TiffWriteResult WritePicture(FIBITMAP* image, const std::filesystem::path& path, PictureFormat format,
                             bool cmyk, const TiffRowMaker& makeRow = {});

/// WriteTiff of a finished image. On failure message 901 names the path, with the
/// reason as its details, and false is returned.
bool SaveTiff(FIBITMAP* image, const std::filesystem::path& path, bool cmyk, UiService& ui);

} // namespace lenticor
