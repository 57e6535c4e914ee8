// SPDX-License-Identifier: MIT
#include "render/tiff_strip_writer.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace ridgecal {

CTiffStripWriter::CTiffStripWriter(std::int32_t width, std::int32_t height, std::int32_t resolution,
                                   std::int32_t rowsPerStrip, ImageKind kind,
                                   const std::filesystem::path& fileName, bool& success,
                                   std::uint32_t compression, MessageFn message)
    : width_(width), height_(height), compression_(compression), resolution_(resolution),
      samplesPerPixel_(kind == ImageKind::Rgb ? 3 : 1), bitsPerSample_(kind == ImageKind::Bilevel ? 1 : 8),
      rowsPerStrip_(rowsPerStrip), fileName_(fileName), kind_(kind),
      bytesPerRow_(kind == ImageKind::Bilevel ? (static_cast<std::int64_t>(width) + 7) / 8
                                              : static_cast<std::int64_t>(width) * samplesPerPixel_),
      message_(std::move(message)) {
    // Stays false until the strip buffer exists; with an empty file name no file is opened and the
    // writer serves as an in-memory row store.
    success = false;
    if (!fileName_.empty() && !openFile(compression)) {
        message_("Couldn't create image");
        return;
    }
    success = allocateBuffer();
}

bool CTiffStripWriter::openFile(std::uint32_t compression) {
    // All the tags are set here, before the first strip is encoded, since libtiff needs the image
    // layout to encode a strip.
    file_ = platform::TiffFile::open(fileName_, "w");
    if (!file_) return false;
    TIFF* tiff = file_.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width_));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height_));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(bitsPerSample_));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(samplesPerPixel_));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rowsPerStrip_));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Resolution is stored in dots per inch, matching the inch unit set below.
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(resolution_));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(resolution_));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // Grey and bilevel use MinIsBlack, so 0 is black and 1 (or 255) is white, which is how
    // SetPixel stores them.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 kind_ == ImageKind::Rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(compression));
    return true;
}

bool CTiffStripWriter::allocateBuffer() {
    // Computed in 64 bits; for example a bilevel width of 3000 gives (3000 + 7) / 8 = 375 bytes
    // per row, and 118 rows per strip give 44250 bytes.
    const std::int64_t bytes = bytesPerRow_ * rowsPerStrip_;
    // The byte count is a 32-bit value; a strip that does not fit is as good as unallocatable.
    if (bytes > 0 && bytes <= std::numeric_limits<std::int32_t>::max())
        buffer_.reset(static_cast<unsigned char*>(_TIFFmalloc(bytes)));
    if (!buffer_) {
        message_("Could not allocate memory for strip bitmap.");
        return false;
    }
    // The byte count that WriteStrip hands to libtiff for each strip.
    stripByteCount_ = static_cast<std::int32_t>(bytes);
    return true;
}

void CTiffStripWriter::CopyRow(std::int32_t from, std::int32_t to) {
    // Both rows are resolved through rowData, so they must lie in the strip now being assembled.
    std::memcpy(rowData(to), rowData(from), static_cast<std::size_t>(bytesPerRow_));
}

void CTiffStripWriter::FillRow(std::int32_t row, Rgb colour) {
    if (kind_ == ImageKind::Rgb) {
        for (std::int32_t x = 0; x < width_; ++x)
            SetPixel(x, row, colour);
        return;
    }
    // Grey keeps c3; bilevel is all ones or all zeros (the padding bits do not matter).
    const unsigned char value = kind_ == ImageKind::Grey ? colour.b : (colour.b != 0 ? 0xff : 0x00);
    std::memset(rowData(row), value, static_cast<std::size_t>(bytesPerRow_));
}

void CTiffStripWriter::WriteStrip() {
    if (file_ && buffer_) {
        // Encodes the whole buffer as TIFF strip stripIndex_, and the returned count is compared
        // with the full strip size.
        const tmsize_t written = TIFFWriteEncodedStrip(file_.get(), static_cast<std::uint32_t>(stripIndex_),
                                                       buffer_.get(), stripByteCount_);
        if (written != stripByteCount_) {
            shortWrite_ = true;
            char text[96];
            std::snprintf(text, sizeof text, "Could not write %d bytes on strip %d", stripByteCount_,
                          stripIndex_);
            message_(text);
        }
    }
    // The index grows even after a failed write, so rowData now addresses the rows of the next
    // strip.
    ++stripIndex_;
}

bool CTiffStripWriter::Close() {
    // The buffer is freed first; a writer without a file has nothing more to finish.
    buffer_.reset();
    if (fileName_.empty()) return true;
    // A missing or unclosable file, or any earlier short write, makes the result false.
    const bool closed = file_ ? file_.close() : false;
    return closed && !shortWrite_;
}

} // namespace ridgecal
