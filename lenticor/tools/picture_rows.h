// SPDX-License-Identifier: MIT
// A FreeImage bitmap read as plain rows from the top, band by band, for a window
// system's image type: FreeImage keeps rows bottom-up, 24- and 32-bit pixels as
// B,G,R(,A), 8-bit pictures through a palette, and CMYK as ink; the rows here are
// grey bytes or R,G,B bytes, top row first, whatever the picture was.
#pragma once

#include "platform/freeimage_handles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lenticor {

/// How converted rows hold a pixel.
enum class RowFormat {
    grey8, ///< one grey byte
    rgb8,  ///< red, green and blue bytes
};

/// Bytes of a converted row of `width` pixels.
inline std::size_t RowBytes(int width, RowFormat format) {
    return static_cast<std::size_t>(width) * (format == RowFormat::grey8 ? 1 : 3);
}

/// A band of converted rows: `rows` rows of `width` pixels, top row first, no padding.
struct PictureRows {
    int width = 0;
    int rows = 0;
    RowFormat format = RowFormat::rgb8;
    std::vector<std::uint8_t> bytes;
    /// Bytes of one row.
    std::size_t bytesPerRow() const { return RowBytes(width, format); }
    /// Row `y` of the band (0 is its top row).
    const std::uint8_t* row(int y) const {
        return bytes.data() + static_cast<std::size_t>(y) * bytesPerRow();
    }
};

/// Reads a bitmap's rows from the top. 8-bit pictures whose palette is the grey ramp
/// read as grey8 (as rgb8 when asked for RGB only); other palettes, 24-bit and 32-bit pictures as rgb8 (CMYK
/// as (255 - C)(255 - K) / 255 and so on, rounded; the fourth byte of other 32-bit pictures is left out).
/// Other depths and pixel types are converted to 24 bits once, when the reader is made.
class PictureRowReader {
public:
    /// `bitmap` stays the caller's and must outlive the reader. With `rgbOnly` every
    /// picture reads as rgb8.
    explicit PictureRowReader(FIBITMAP* bitmap, bool rgbOnly = false);

    /// False for no bitmap, one without pixels, or one that could not be converted.
    bool valid() const { return bitmap_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    RowFormat format() const { return format_; }
    /// Bytes of one converted row.
    std::size_t bytesPerRow() const { return RowBytes(width_, format_); }

    /// Rows [top, top + count) counted from the top into `band`, whose buffer is reused.
    /// The range is clipped to the picture.
    void read(int top, int count, PictureRows& band) const;

private:
    platform::FreeImageBitmap converted_; ///< the 24-bit copy of an unusual picture
    FIBITMAP* bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    RowFormat format_ = RowFormat::rgb8;
};

} // namespace lenticor
