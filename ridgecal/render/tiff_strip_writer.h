// SPDX-License-Identifier: MIT
// CTiffStripWriter: one strip of picture rows in memory, written to a TIFF file as
// one libtiff strip when it is complete. Without a file it is a plain row store
// (the pattern row of a pitch test).
//
// Rows are addressed by their absolute picture row; only the rows of the strip being
// assembled (rows per strip x strip index ... + rows per strip - 1) can be addressed.
// Pixel formats: bilevel rows are packed MSB first with 1 meaning white, grey rows
// hold one byte per pixel, RGB rows three bytes (R, G, B); rows have no padding.
#pragma once

#include "render/lpi_test.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <platform/tiff_handles.h>
#include <string>

namespace ridgecal {

struct TiffBufferDeleter {
    void operator()(unsigned char* buffer) const {
        if (buffer) _TIFFfree(buffer);
    }
};
/// A buffer from _TIFFmalloc, released with _TIFFfree.
using TiffBuffer = std::unique_ptr<unsigned char, TiffBufferDeleter>;

class CTiffStripWriter {
public:
    using MessageFn = std::function<void(const std::string&)>;

    /// With a file name the file is created and its tags are set; `success` then tells
    /// whether the file and the strip buffer exist. Without one only the buffer is made.
    /// Failures are reported through `message` ("Couldn't create image",
    /// "Could not allocate memory for strip bitmap.").
    CTiffStripWriter(std::int32_t width, std::int32_t height, std::int32_t resolution,
                     std::int32_t rowsPerStrip, ImageKind kind, const std::filesystem::path& fileName,
                     bool& success, std::uint32_t compression, MessageFn message);
    CTiffStripWriter(const CTiffStripWriter&) = delete;
    CTiffStripWriter& operator=(const CTiffStripWriter&) = delete;

    /// Stores a colour: RGB as is, grey as c3, bilevel white when c3 is not 0.
    void SetPixel(std::int32_t x, std::int32_t row, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3) {
        unsigned char* p = rowData(row);
        switch (kind_) {
        case ImageKind::Bilevel:
            if (c3 != 0)
                p[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
            else
                p[x >> 3] &= static_cast<unsigned char>(~(0x80u >> (x & 7)));
            break;
        case ImageKind::Grey:
            p[x] = c3;
            break;
        case ImageKind::Rgb:
            p += 3 * static_cast<std::ptrdiff_t>(x);
            p[0] = c1, p[1] = c2, p[2] = c3;
            break;
        }
    }
    void SetPixel(std::int32_t x, std::int32_t row, Rgb colour) {
        SetPixel(x, row, colour.r, colour.g, colour.b);
    }

    /// (v, v, v) for grey, (R, G, B) for RGB, (1, 1, 1) or (0, 0, 0) for a bilevel bit.
    Rgb GetPixel(std::int32_t x, std::int32_t row) const {
        const unsigned char* p = rowData(row);
        switch (kind_) {
        case ImageKind::Bilevel: {
            const std::uint8_t bit = (p[x >> 3] >> (7 - (x & 7))) & 1u;
            return {bit, bit, bit};
        }
        case ImageKind::Grey:
            return {p[x], p[x], p[x]};
        case ImageKind::Rgb:
            p += 3 * static_cast<std::ptrdiff_t>(x);
            return {p[0], p[1], p[2]};
        }
        return {};
    }

    /// Copies row `from` onto row `to` (both in the strip being assembled).
    void CopyRow(std::int32_t from, std::int32_t to);
    /// Gives every pixel of `row` the colour.
    void FillRow(std::int32_t row, Rgb colour);

    /// Writes the assembled strip as TIFF strip `strip index`; a short write shows
    /// "Could not write %d bytes on strip %d". The strip index grows either way.
    void WriteStrip();
    /// Frees the buffer and, with a file, finishes and closes it. False when the file
    /// could not be finished or a strip was written short.
    bool Close();

    std::int32_t width() const { return width_; }
    std::int32_t rowsPerStrip() const { return rowsPerStrip_; }
    std::int32_t stripIndex() const { return stripIndex_; }
    std::int32_t stripByteCount() const { return stripByteCount_; }

private:
    unsigned char* rowData(std::int32_t row) const {
        return buffer_.get() + static_cast<std::ptrdiff_t>(row - rowsPerStrip_ * stripIndex_) * bytesPerRow_;
    }
    bool openFile(std::uint32_t compression);
    bool allocateBuffer();

    std::int32_t width_;
    std::int32_t height_;
    std::uint32_t compression_;
    std::int32_t resolution_;
    std::uint32_t samplesPerPixel_;
    std::uint32_t bitsPerSample_;
    std::int32_t rowsPerStrip_;
    std::int32_t stripIndex_ = 0;
    std::int32_t stripByteCount_ = 0;
    TiffBuffer buffer_;
    platform::TiffFile file_;
    std::filesystem::path fileName_;
    ImageKind kind_;

    std::int64_t bytesPerRow_;
    bool shortWrite_ = false;
    MessageFn message_;
};

} // namespace ridgecal
