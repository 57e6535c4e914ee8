// SPDX-License-Identifier: MIT
// Row access of ImageEntry: TIFF input read forward one scanline at a time, other
// formats loaded whole, and TIFF output written one row at a time into the
// replacement of its target file.
#include "io/image_entry.h"
#include "io/pixel_shuffles.h"

#include "platform/replacement_file.h"
#include "platform/tiff_handles.h"
#include "platform/writeback.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace lumivex {

struct ImageEntry::RowState {
    /// The file an output is written to until closeRows() puts it in place (none for an
    /// output into a temporary file); declared before `tiff` so that the TIFF is closed
    /// before an unfinished file is removed.
    std::unique_ptr<platform::ReplacementFile> replacement;
    platform::TiffFile tiff;
    std::vector<std::uint8_t> scanline; ///< one scanline as the file holds it
    bool whole = false;                 ///< a non-TIFF input, loaded whole
    int samples = 0;
    int bitsPerSample = 0;
    int scanlineRead = -1; ///< last scanline read from the file
    bool output = false;
    bool failed = false;
    bool finished = false; ///< the TIFF is closed and the file flushed
    int rowsWritten = 0;
    int outputHeight = 0;
    platform::WritebackPacer writeback; ///< an output's rows start for the disk as they go
};

// The members that create, move or destroy the row state live where it is a complete type.
ImageEntry::ImageEntry() = default;
ImageEntry::ImageEntry(std::string entryName) : name(std::move(entryName)) {}
ImageEntry::ImageEntry(ImageEntry&&) noexcept = default;
ImageEntry::~ImageEntry() = default;
ImageEntry& ImageEntry::operator=(ImageEntry&&) noexcept = default;

namespace {

// Colour-map components are 16-bit by the standard, but older writers store 8-bit
// values; a map whose entries all stay below 256 is taken as 8-bit.
std::vector<std::uint32_t> colourMapPalette(const std::uint16_t* r, const std::uint16_t* g,
                                            const std::uint16_t* b, int entries) {
    bool sixteenBit = false;
    for (int i = 0; i < entries; ++i)
        if (r[i] >= 256 || g[i] >= 256 || b[i] >= 256) sixteenBit = true;
    auto scale = [sixteenBit](std::uint16_t v) -> std::uint32_t {
        // The high byte: exact both for maps written as c x 257 and as c shifted left by 8
        // (as this program writes them), where c x 255 / 65535 would turn 255 into 254.
        return sixteenBit ? static_cast<std::uint32_t>(v) >> 8 : v;
    };
    std::vector<std::uint32_t> palette(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i)
        palette[i] = scale(r[i]) << 16 | scale(g[i]) << 8 | scale(b[i]);
    return palette;
}

std::vector<std::uint32_t> greyRamp(int bitsPerSample, bool minIsWhite) {
    const int levels = 1 << bitsPerSample;
    std::vector<std::uint32_t> palette(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i) {
        const std::uint32_t v =
            static_cast<std::uint32_t>((minIsWhite ? levels - 1 - i : i) * 255 / (levels - 1));
        palette[i] = v << 16 | v << 8 | v;
    }
    return palette;
}

std::int64_t rowBytes(std::int64_t width, int bits) {
    return (width * bits + 7) / 8;
}

} // namespace

void ImageEntry::releaseRowAccess() {
    rows_.reset();
}

bool ImageEntry::rowInputOpen() const {
    return rows_ && !rows_->output;
}

bool ImageEntry::openForRows(UiService& ui) {
    releaseRowAccess();
    identify();
    currentRow = -1;
    if (kind != kKindTif) {
        if (!load(ui)) return false;
        rows_ = std::make_unique<RowState>();
        rows_->whole = true;
        currentRow = 0;
        return true;
    }
    auto fail = [this] {
        rows_.reset();
        error = 1;
        return false;
    };
    if (name.size() > kMaxNameLength) return fail();
    rows_ = std::make_unique<RowState>();
    rows_->tiff = platform::TiffFile::open(name, "rm");
    TIFF* tif = rows_->tiff.get();
    if (!tif) return fail();
    std::uint32_t fileWidth = 0, fileHeight = 0;
    std::uint16_t samples = 1, bitsPerSample = 1, photometric = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &fileWidth);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &fileHeight);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool sampleBitsOk =
        bitsPerSample == 8 ||
        (samples == 1 && (bitsPerSample == 1 || bitsPerSample == 2 || bitsPerSample == 4));
    if (fileWidth == 0 || fileHeight == 0 || fileWidth > kMaxPictureSide || fileHeight > kMaxPictureSide ||
        samples == 0 || samples > 8 || !sampleBitsOk || (samples > 1 && planar != PLANARCONFIG_CONTIG) ||
        TIFFIsTiled(tif))
        return fail();
    const int fileBits = samples * bitsPerSample;
    if (static_cast<std::int64_t>(TIFFScanlineSize64(tif)) != rowBytes(fileWidth, fileBits)) return fail();

    std::vector<std::uint32_t> palette;
    if (fileBits <= 8) {
        std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (fileBits > 1 && TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) && r && g && b)
            palette = colourMapPalette(r, g, b, 1 << bitsPerSample);
        else
            palette = greyRamp(bitsPerSample, photometric == PHOTOMETRIC_MINISWHITE);
    }
    const int dibBits = normaliseBitCount(fileBits);
    try {
        rows_->scanline.assign(static_cast<std::size_t>(rowBytes(fileWidth, fileBits)), 0);
    } catch (const std::bad_alloc&) {
        return fail();
    }
    if (!create(static_cast<int>(fileWidth), 1, dibBits)) return fail();
    setPalette(palette);
    rows_->samples = samples;
    rows_->bitsPerSample = bitsPerSample;
    setFormat(static_cast<int>(fileWidth), static_cast<int>(fileHeight), dibBits);
    setColourModel(photometric == PHOTOMETRIC_SEPARATED);
    error = 0;
    return fetchRow(0);
}

bool ImageEntry::readTiffScanline() {
    RowState& state = *rows_;
    const int next = state.scanlineRead + 1;
    if (TIFFReadScanline(state.tiff.get(), state.scanline.data(), static_cast<std::uint32_t>(next), 0) < 0) {
        error = 1;
        return false;
    }
    state.scanlineRead = next;
    return true;
}

bool ImageEntry::fetchRow(int row) {
    bool ok = true;
    for (ImageEntry* companion : {mask.get(), depthMap.get()})
        if (companion && companion->rowInputOpen()) ok = companion->fetchRow(row) && ok;
    if (!rows_ || rows_->output) return false;
    if (rows_->whole) {
        currentRow = row;
        return ok;
    }
    const int fileRow = cropped ? row + upperOffset : row;
    if (fileRow < 0 || fileRow >= height) {
        currentRow = fileRow;
        return cropped && ok;
    }
    if (fileRow < rows_->scanlineRead) return false;
    while (rows_->scanlineRead < fileRow)
        if (!readTiffScanline()) return false;

    std::uint8_t* target = dibRow(0);
    const std::uint8_t* source = rows_->scanline.data();
    if (rows_->bitsPerSample == 2) {
        // Two-bit samples become the low half of four-bit DIB indices.
        std::memset(target, 0, static_cast<std::size_t>(stride));
        for (int x = 0; x < width; ++x) {
            const int index = (source[x >> 2] >> (6 - 2 * (x & 3))) & 3;
            target[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? index : index << 4);
        }
    } else {
        // The samples of a pixel lie R, G, B (or C, M, Y) in a file and B, G, R in a DIB.
        if (rows_->samples >= 3)
            copySwappingFirstAndThird(target, source, width, rows_->samples);
        else
            std::memcpy(target, source, rows_->scanline.size());
    }
    currentRow = fileRow;
    return ok;
}

std::uint32_t ImageEntry::rowPixel(int x) const {
    if (!rows_ || rows_->output) return fillColor;
    if (rows_->whole) return getPixel(x, samplingHeight() - 1 - currentRow);
    if (cropped) x += xOffset;
    if (!locked() || currentRow < 0 || currentRow >= height || x < 0 || x >= width) return fillColor;
    return readPixelAt(x, 0);
}

void ImageEntry::rowPixels(std::uint32_t* values, int count) const {
    if (!rows_ || rows_->output) {
        std::fill(values, values + std::max(count, 0), fillColor);
    } else if (rows_->whole) {
        getPixels(samplingHeight() - 1 - currentRow, values, count);
    } else if (!locked() || currentRow < 0 || currentRow >= height) {
        std::fill(values, values + std::max(count, 0), fillColor);
    } else {
        readRowRun(0, cropped ? xOffset : 0, values, count);
    }
}

bool ImageEntry::createForRowOutput(const std::filesystem::path& path, int outWidth, int outHeight,
                                    int bitCount, const TiffOutputOptions& options) {
    releaseRowAccess();
    auto fail = [this] {
        rows_.reset();
        dib = {};
        error = 1;
        return false;
    };
    const bool bitsOk = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
    if (!bitsOk || outWidth <= 0 || outHeight <= 0 || outWidth > kMaxPictureSide ||
        outHeight > kMaxPictureSide)
        return fail();
    if (!create(outWidth, 1, bitCount, options.palette)) return fail();
    if (bitCount == 4 && !options.palette.empty()) setPalette(options.palette);

    rows_ = std::make_unique<RowState>();
    RowState& state = *rows_;
    state.output = true;
    state.outputHeight = outHeight;
    if (!options.intoTemporaryFile) {
        state.replacement = std::make_unique<platform::ReplacementFile>(path);
        if (!state.replacement->ready()) return fail();
    }
    const std::int64_t lineBytes = rowBytes(outWidth, bitCount);
    // Classic TIFF ends at 4 GB; larger prints are written as BigTIFF.
    const bool big = lineBytes * outHeight > (std::int64_t{3} << 30);
    state.tiff = platform::TiffFile::open(state.replacement ? state.replacement->temporaryPath() : path,
                                          big ? "w8" : "w");
    TIFF* tif = state.tiff.get();
    if (!tif) return fail();
    try {
        state.scanline.assign(static_cast<std::size_t>(lineBytes), 0);
    } catch (const std::bad_alloc&) {
        return fail();
    }
    const std::uint16_t samples = bitCount == 24 ? 3 : bitCount == 32 ? 4 : 1;
    const std::uint16_t photometric = bitCount == 1    ? PHOTOMETRIC_MINISBLACK
                                      : bitCount <= 8  ? PHOTOMETRIC_PALETTE
                                      : bitCount == 24 ? PHOTOMETRIC_RGB
                                                       : PHOTOMETRIC_SEPARATED;
    // Strips of about 8 KB: rows per strip from the row size rounded up to an even
    // number, itself rounded up to a multiple of 8.
    const std::int64_t evenRow = (lineBytes + 1) / 2 * 2;
    std::int64_t rowsPerStrip = 8192 / evenRow;
    rowsPerStrip = rowsPerStrip == 0 ? 8 : (rowsPerStrip + 7) / 8 * 8;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(outWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(outHeight));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(bitCount <= 8 ? bitCount : 8));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, static_cast<std::uint16_t>(ORIENTATION_TOPLEFT));
    TIFFSetField(tif, TIFFTAG_COMPRESSION,
                 static_cast<std::uint16_t>(options.compress ? COMPRESSION_LZW : COMPRESSION_NONE));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rowsPerStrip));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, static_cast<std::uint16_t>(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, options.xResolution);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, options.yResolution);
    TIFFSetField(tif, TIFFTAG_SOFTWARE, options.software.c_str());
    if (!options.artist.empty()) TIFFSetField(tif, TIFFTAG_ARTIST, options.artist.c_str());
    if (bitCount == 4 || bitCount == 8) {
        const int entries = 1 << bitCount;
        std::vector<std::uint16_t> red(entries), green(entries), blue(entries);
        for (int i = 0; i < entries; ++i) {
            if (!options.palette.empty()) {
                const std::uint32_t c = i < static_cast<int>(options.palette.size()) ? options.palette[i] : 0;
                red[i] = static_cast<std::uint16_t>(((c >> 16) & 0xFF) << 8);
                green[i] = static_cast<std::uint16_t>(((c >> 8) & 0xFF) << 8);
                blue[i] = static_cast<std::uint16_t>((c & 0xFF) << 8);
            } else {
                red[i] = green[i] = blue[i] = static_cast<std::uint16_t>(bitCount == 8 ? i : i * 16);
            }
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    height = outHeight;
    currentRow = -1;
    error = 0;
    return true;
}

bool ImageEntry::writeRow() {
    if (!rows_ || !rows_->output || rows_->failed || rows_->rowsWritten >= rows_->outputHeight || !locked()) {
        if (rows_) rows_->failed = true;
        error = 1;
        return false;
    }
    RowState& state = *rows_;
    std::memcpy(state.scanline.data(), dibRow(0), state.scanline.size());
    toFileOrder(state.scanline.data());
    return writeFileOrderRow(state.scanline.data());
}

std::int64_t ImageEntry::fileOrderRowBytes() const {
    return rows_ && rows_->output && bits >= 24 ? static_cast<std::int64_t>(rows_->scanline.size()) : 0;
}

void ImageEntry::toFileOrder(std::uint8_t* row) const {
    if (bits > 8) copySwappingFirstAndThird(row, row, width, bytesPerPixel);
}

bool ImageEntry::writeFileOrderRow(const std::uint8_t* row) {
    if (!rows_ || !rows_->output || rows_->failed || rows_->rowsWritten >= rows_->outputHeight) {
        if (rows_) rows_->failed = true;
        error = 1;
        return false;
    }
    RowState& state = *rows_;
    // libtiff copies the row into its strip buffer and does not change it.
    if (TIFFWriteScanline(state.tiff.get(), const_cast<std::uint8_t*>(row),
                          static_cast<std::uint32_t>(state.rowsWritten), 0) < 0) {
        state.failed = true;
        error = 1;
        return false;
    }
    currentRow = state.rowsWritten++;
    state.writeback.wrote(TIFFFileno(state.tiff.get()));
    return true;
}

bool ImageEntry::finishRowOutput() {
    if (!rows_ || !rows_->output) return false;
    RowState& state = *rows_;
    if (state.finished) return !state.failed;
    state.finished = true;
    bool ok = !state.failed && state.rowsWritten == state.outputHeight;
    // libtiff wrote the file by name: its handle is closed before the file is flushed and
    // put in place.
    ok = state.tiff.close() && ok;
    ok = ok && (!state.replacement || state.replacement->flush());
    state.failed = !ok;
    if (!ok) error = 1;
    return ok;
}

bool ImageEntry::closeRows() {
    if (!rows_) return false;
    if (!rows_->output) {
        rows_.reset();
        return true;
    }
    bool ok = finishRowOutput() && (!rows_->replacement || rows_->replacement->commit());
    rows_.reset(); // an output not committed is removed with its row state
    unlock();
    dib = {};
    if (!ok) error = 1;
    return ok;
}

} // namespace lumivex
