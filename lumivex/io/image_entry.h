// SPDX-License-Identifier: MIT
// ImageEntry: every picture Lumivex touches (a list entry, an animation frame, a mask
// or depth companion, the output picture) with its pixels held as a packed DIB:
// a 40-byte BITMAPINFOHEADER, the palette (blue, green, red, 0 per entry), then the
// rows bottom row first, each padded to a multiple of 4 bytes.
//
// Pixel values are one 32-bit number: for pictures of up to 8 bits and for 24-bit
// pictures the colour red + green x 256 + blue x 65536 (palette pictures looked up
// through the palette); for 32-bit pictures (CMYK, or RGB with alpha) the 4 bytes
// of the pixel in memory order. A CMYK pixel is held as Y, M, C, K in memory, the
// same reversal of the first three samples that turns a file's RGB into BGR.
//
// Row access reads a TIFF forward one scanline at a time (other formats are loaded
// whole) and writes a TIFF one row at a time; the output is written through a
// platform::ReplacementFile that closeRows() puts in place of the target.
#pragma once

#include "io/picture_format.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// Room of the file list, and how many entries the person may add.
inline constexpr int kFileListCapacity = 320;
inline constexpr int kMaxListEntries = 300;
/// Longest name or path an entry holds (its record stores 512 bytes with the zero).
inline constexpr std::size_t kMaxNameLength = 511;
/// Colour of a new entry's fill (the default RGB separator colour).
inline constexpr std::uint32_t kDefaultFillColor = 0x7F7F7F;

/// Settings of a TIFF written row by row (or saved whole).
struct TiffOutputOptions {
    double xResolution = 0;             ///< pixels per inch
    double yResolution = 0;             ///< pixels per inch
    bool compress = true;               ///< LZW; false writes uncompressed
    std::string software;               ///< Software tag ("Lumivex! 4.3")
    std::string artist;                 ///< Artist tag: the processing record
    std::vector<std::uint32_t> palette; ///< colour map for 2-8 bits as 0x00RRGGBB, empty: ramp
    /// Written straight into the path, a temporary file the caller owns (an intermediate
    /// result), instead of through a replacement of it.
    bool intoTemporaryFile = false;
};

class ImageEntry {
public:
    ImageEntry();
    explicit ImageEntry(std::string entryName);
    ~ImageEntry();
    ImageEntry(ImageEntry&&) noexcept;
    ImageEntry& operator=(ImageEntry&&) noexcept;
    ImageEntry(const ImageEntry&) = delete;
    ImageEntry& operator=(const ImageEntry&) = delete;

    // --- identity and information -------------------------------------------------
    std::string name; ///< path, or display text of a separator ('*') or animation ("///")
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t shape = 0; ///< height x 1000 / width, 0 before the size is read
    std::int32_t bits = 0;  ///< normalised bits per pixel
    std::int32_t error = 0; ///< 1 when identifying, reading or writing failed
    std::int32_t kind = kKindUnrecognised;
    std::int32_t cmyk = 0;
    std::int32_t bytesPerPixel = 0; ///< bits / 8 rounded up
    std::int32_t extraChannel = 0;  ///< 1 with an alpha channel (more than 3 bytes RGB, 4 CMYK)

    // --- 3D layer settings (0 = not yet decided) ------------------------------------
    std::int32_t transparencyMode = 0; ///< 1 mask file, 2 alpha channel, 3 fixed colour
    std::uint32_t keyColor = 0;        ///< colour of the fixed-colour mode
    std::int32_t variation = 0;        ///< "2% Variation" of the key colour
    std::int32_t variableTransparency = 0;
    std::int32_t invertTransparency = 0;
    std::int32_t depthMode = 0; ///< 1 fixed depth, 2 depth map
    std::int32_t depthEdited = 0;
    std::int32_t depth = 0; ///< tenths of a percent, 0 .. 1000
    std::int32_t rangeLow = 0;
    std::int32_t rangeHigh = 1000;
    std::int32_t parallax = 0;
    std::int32_t zeroLock = 0;
    std::int32_t scaledDepth = 0;
    std::int32_t scaledDepthBack = 0;
    std::int32_t scaledDepthForward = 0;
    std::int32_t moveAnywhere = 0;
    std::array<std::int32_t, 4> viewExtent{}; ///< used by the composition preview

    std::unique_ptr<ImageEntry> mask;     ///< "-mask" companion, or none
    std::unique_ptr<ImageEntry> depthMap; ///< "-depth" companion, or none

    // --- animation object frames -------------------------------------------------
    std::int32_t layerCount = 0;
    std::vector<ImageEntry> layers;      ///< frames
    std::vector<ImageEntry> layerMasks;  ///< one mask record per frame
    std::vector<ImageEntry> layerDepths; ///< one depth record per frame

    // --- pixels ---------------------------------------------------------------------
    std::vector<std::uint8_t> dib;  ///< packed DIB, empty when none
    std::vector<std::uint8_t> dib2; ///< second block (unused by the picture code)
    std::int32_t stride = 0;        ///< bytes per DIB row

    // --- crop ---------------------------------------------------------------------
    std::int32_t effectiveWidth = 0;
    std::int32_t effectiveHeight = 0;
    std::int32_t xOffset = 0;     ///< from the left edge
    std::int32_t lowerOffset = 0; ///< from the bottom row
    std::int32_t upperOffset = 0; ///< from the top row
    std::int32_t cropped = 0;
    std::uint32_t fillColor = kDefaultFillColor; ///< sample value outside the picture
    std::int32_t fillSet = 0;

    /// Width of the area a run samples: the effective width while the crop flag is set,
    /// else the full width (effective sizes left from an earlier run do not apply).
    std::int32_t samplingWidth() const { return cropped ? effectiveWidth : width; }
    /// Height of the sampled area, by the same rule as samplingWidth().
    std::int32_t samplingHeight() const { return cropped ? effectiveHeight : height; }

    // --- row access ---------------------------------------------------------------
    std::int32_t currentRow = -1; ///< row held (counted from the top), -1 before the first

    /// Sets `kind` from the name; kind 7 also sets the error flag.
    void identify();
    /// Reads size, bits and colour model through the kit (skipped with a DIB present or
    /// for kinds 8 and 9). Returns true when the error flag is clear.
    bool readInformation(UiService& ui);
    /// Reads the information, then the pixels through the kit into `dib`.
    bool load(UiService& ui);
    /// Validates the DIB and derives the header, palette and pixel pointers and stride.
    bool lock();
    /// Forgets the pointers of lock().
    void unlock();
    bool locked() const { return locked_ && !dib.empty(); }
    /// Header of the DIB while locked, else null.
    BitmapInfoHeader* header() {
        return locked() ? reinterpret_cast<BitmapInfoHeader*>(dib.data()) : nullptr;
    }
    const BitmapInfoHeader* header() const {
        return locked() ? reinterpret_cast<const BitmapInfoHeader*>(dib.data()) : nullptr;
    }
    /// Palette while locked (4 bytes per entry: B, G, R, 0), null without one.
    std::uint8_t* palette() { return locked() && paletteCount_ ? dib.data() + 40 : nullptr; }
    const std::uint8_t* palette() const { return locked() && paletteCount_ ? dib.data() + 40 : nullptr; }
    int paletteCount() const { return paletteCount_; }
    /// First pixel byte (bottom row) while locked, else null.
    std::uint8_t* pixels() { return locked() ? dib.data() + pixelOffset_ : nullptr; }
    const std::uint8_t* pixels() const { return locked() ? dib.data() + pixelOffset_ : nullptr; }
    /// Start of DIB row y (0 = bottom row); valid while locked.
    std::uint8_t* dibRow(int y) { return pixels() + static_cast<std::int64_t>(y) * stride; }
    const std::uint8_t* dibRow(int y) const { return pixels() + static_cast<std::int64_t>(y) * stride; }

    /// An empty (all zero) DIB of width x height at `bitCount` (normalised). 1- and
    /// 4-bit pictures get the default palette (black and white; the 16 standard
    /// colours), 8-bit pictures `palette` (0x00RRGGBB) or none.
    /// Sets the entry's size fields and locks it; false and the error flag when the
    /// size is impossible or memory is short.
    bool create(int newWidth, int newHeight, int bitCount, const std::vector<std::uint32_t>& palette = {});

    /// Replaces the first palette entries of a locked DIB (0x00RRGGBB each).
    void setPalette(const std::vector<std::uint32_t>& colours);

    /// Sample at (x, y), y = 0 the bottom row. With `cropped`, x moves by xOffset and y
    /// by lowerOffset and any position outside the picture gives the fill colour.
    std::uint32_t getPixel(int x, int y) const;
    /// getPixel(x, y) for x = 0 .. count - 1 into `values`, with one look at the format
    /// for the whole run (the interlacers read rows this way).
    void getPixels(int y, std::uint32_t* values, int count) const;
    /// Sample with x and y clamped to the picture.
    std::uint32_t getPixelClamped(int x, int y) const;
    /// Stores `value` at (x, y) for 1, 4, 8 (palette index), 24 and 32 bits; outside: nothing.
    void setPixel(int x, int y, std::uint32_t value);
    /// Per-byte mean of the pixels left and right of (x, y), clamped to the picture.
    std::uint32_t averageHorizontal(int x, int y) const;
    /// Per-byte mean of the pixels above and below (x, y), clamped to the picture.
    std::uint32_t averageVertical(int x, int y) const;
    /// Per-byte mean of columns x1 and x2 in row y, clamped to the picture.
    std::uint32_t averageColumns(int x1, int x2, int y) const;
    /// Copies DIB row b over row a.
    void copyRow(int a, int b);

    /// Frees the pixels, the second block, the row buffers, the companions and frames,
    /// closes an open TIFF (a row output not closed is discarded).
    void free();
    /// free() and clears sizes, bits, error and flags (the name stays).
    void reset();

    // --- row access: input -----------------------------------------------------------
    /// Opens the picture for reading rows from the top: a TIFF one scanline at a time,
    /// any other format loaded whole. Row 0 is fetched. False and the error flag on failure.
    bool openForRows(UiService& ui);
    /// Makes row r (from the top, before the crop shift) the current row; companions
    /// fetch the same row. Rows are read forward only; false on a read failure or
    /// when r lies before a row already passed.
    bool fetchRow(int row);
    /// Sample x of the current row (crop rules and fill colour as getPixel).
    std::uint32_t rowPixel(int x) const;
    /// rowPixel(x) for x = 0 .. count - 1 into `values`.
    void rowPixels(std::uint32_t* values, int count) const;
    bool rowInputOpen() const;

    // --- row access: output ----------------------------------------------------------
    /// Starts a TIFF of the given size and bits (1, 4, 8, 24 or 32) at `path`, written
    /// through a platform::ReplacementFile (an existing file stays until closeRows()). The row DIB is this
    /// entry's DIB (one row, `outWidth` wide). False and the error flag when it cannot be created.
    bool createForRowOutput(const std::filesystem::path& path, int outWidth, int outHeight, int bitCount,
                            const TiffOutputOptions& options);
    /// Stores a sample into the row being built.
    void putPixel(int x, std::uint32_t value) { setPixel(x, 0, value); }
    /// Writes the row being built as the next scanline (BGR turned to RGB); false and
    /// the error flag on a write failure or past the last row.
    bool writeRow();
    /// Bytes of a row in the file's own order (RGB rather than the DIB's BGR), 0 when
    /// this is not a row output of 24 or 32 bits.
    std::int64_t fileOrderRowBytes() const;
    /// Turns a row of the output's DIB order into the file's order, in place; safe to call
    /// from another thread while rows are written.
    void toFileOrder(std::uint8_t* row) const;
    /// writeRow() of a row already in the file's order (fileOrderRowBytes() bytes), written
    /// from where it lies: no copy through the row DIB.
    bool writeFileOrderRow(const std::uint8_t* row);
    /// Ends a row output without putting it in place: closes the TIFF and flushes the
    /// file. False when a row is missing or a write failed (a full disk).
    bool finishRowOutput();
    /// Ends the input or output. An output replaces its target only when every row was
    /// written without error; returns false otherwise (and removes the unfinished file).
    bool closeRows();

private:
    struct RowState; // open TIFF, scanline buffer, output file (defined with the row access)
    // Sets the size and bits with bytesPerPixel, stride and shape derived from them.
    void setFormat(int newWidth, int newHeight, int newBits);
    // Sets the CMYK flag and the extra-channel flag that follows from it and the bits.
    void setColourModel(bool isCmyk);
    std::uint32_t readPixelAt(int x, int y) const;
    // values[i] = the sample of column i + shift of DIB row y, for i = 0 .. count - 1;
    // columns outside the picture give the fill colour.
    void readRowRun(int y, int shift, std::uint32_t* values, int count) const;
    bool readTiffScanline();
    void releaseRowAccess();

    bool locked_ = false;
    int dibHeight_ = 0; // rows the DIB holds (1 while reading or writing rows)
    int paletteCount_ = 0;
    std::int64_t pixelOffset_ = 0;
    std::unique_ptr<RowState> rows_;
};

/// Calls `visit` for every picture a file list shows: each entry, and in place of an
/// animation object each of its frames; image-set separators show none.
template <typename List, typename Visit> void forEachPicture(List& list, Visit visit) {
    for (auto& entry : list) {
        if (entry.kind == kKindSeparator) continue;
        if (entry.kind == kKindAnimation) {
            for (auto& frame : entry.layers)
                visit(frame);
        } else {
            visit(entry);
        }
    }
}

} // namespace lumivex
