// SPDX-License-Identifier: MIT
// TIFF output: FreeImage's writer, the parallel LZW strip writer that reproduces its
// file, and the choice between them.
#include "core/tiff_output.h"

#include "core/strings.h"
#include "core/ui_service.h"
#include "platform/parallel_for.h"
#include "platform/replacement_file.h"
#include "platform/tiff_handles.h"
#include "platform/writeback.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

namespace lenticor {
namespace {

std::string joined(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + '\n' + second;
}

// Rows per strip as FreeImage's TIFF writer chooses them (libtiff's default strip
// of about 8 KB).
std::int64_t rowsPerStripOf(FIBITMAP* image) {
    const std::int64_t rowBytes =
        (static_cast<std::int64_t>(FreeImage_GetWidth(image)) * FreeImage_GetBPP(image) + 7) / 8;
    return std::max<std::int64_t>(1, 8192 / std::max<std::int64_t>(1, rowBytes));
}

int tiffFlags(bool cmyk) {
    return cmyk ? TIFF_CMYK : TIFF_DEFAULT;
}

// FreeImage's own writer of `format` into the temporary file; `beforeWrite` runs before
// each of its writes and fails the write by returning false.
TiffWriteResult writeWithFreeImage(FIBITMAP* image, platform::ReplacementFile& file, FREE_IMAGE_FORMAT format,
                                   int flags, std::function<bool()> beforeWrite) {
    TiffWriteResult result;
    result.written =
        platform::saveToReplacementFile(image, format, flags, file, &result.reason, std::move(beforeWrite));
    return result;
}

// FreeImage encodes LZW serially; while it does, a worker makes the rows ahead of it.
// FreeImage reads the rows top down and only those of the strip it is encoding, so
// before each of its writes (the first is the file header) every row of the next two
// strips is made ready.
TiffWriteResult writeWhileRowsAreMade(FIBITMAP* image, platform::ReplacementFile& file, bool cmyk,
                                      const TiffRowMaker& makeRow) {
    const std::int64_t height = FreeImage_GetHeight(image);
    const std::int64_t rowsPerStrip = rowsPerStripOf(image);
    TiffWriteResult result;
    platform::ProduceAheadOfConsumer(
        height,
        [&](std::int64_t row) {
            makeRow(row);
            return true;
        },
        [&](platform::ProducedItems& rows) {
            std::int64_t writes = 0;
            if (rows.waitFor(2 * rowsPerStrip))
                result = writeWithFreeImage(image, file, FIF_TIFF, tiffFlags(cmyk),
                                            [&] { return rows.waitFor((++writes + 2) * rowsPerStrip); });
            rows.waitFor(height); // the image is kept, written or not
        });
    return result;
}

// ---- Strips compressed in parallel ----
// FreeImage encodes the strips of its TIFF one after the other. LZW starts afresh in
// every strip, so each strip can be compressed on its own by libtiff's encoder and the
// file then assembled from the compressed strips. The tags set below must stay those
// FreeImage's TIFF writer sets (observed in its files), in its order of values: only
// then is the result FreeImage's file byte for byte. The byte-comparison tests of the
// TIFF output and of the resampling against FreeImage_Save are the guard.

// True when the parallel writer gives FreeImage's bytes for certain: 8-bit grey or
// 24-bit colour, no CMYK, no metadata besides an ICC profile.
bool stripsEncodeInParallel(FIBITMAP* image, bool cmyk) {
    if (cmyk || platform::parallelThreads() < 2 || !FreeImage_HasPixels(image) ||
        FreeImage_GetImageType(image) != FIT_BITMAP || FreeImage_IsTransparent(image))
        return false;
    const unsigned bpp = FreeImage_GetBPP(image);
    const FREE_IMAGE_COLOR_TYPE colour = FreeImage_GetColorType(image);
    if (!((bpp == 8 && colour == FIC_MINISBLACK) || (bpp == 24 && colour == FIC_RGB))) return false;
    for (const FREE_IMAGE_MDMODEL model :
         {FIMD_COMMENTS, FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_EXIF_GPS, FIMD_EXIF_MAKERNOTE,
          FIMD_EXIF_INTEROP, FIMD_IPTC, FIMD_XMP, FIMD_GEOTIFF, FIMD_ANIMATION, FIMD_CUSTOM, FIMD_EXIF_RAW})
        if (FreeImage_GetMetadataCount(model, image) != 0) return false;
    return true;
}

// The tags that shape the encoded strips, for the file and for each strip alone.
void setLayoutTags(TIFF* tiff, FIBITMAP* image, std::uint32_t length, std::uint32_t rowsPerStrip) {
    const bool grey = FreeImage_GetBPP(image) == 8;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(FreeImage_GetWidth(image)));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, length);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, grey ? 1 : 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
}

// FreeImage's resolution in the file: whole dots per inch, rounded.
float dotsPerInch(unsigned dotsPerMetre) {
    return static_cast<float>(static_cast<unsigned>(0.5 + 0.0254 * dotsPerMetre));
}

// FreeImage's row `row` counted from the top, in the order the file holds its bytes.
void fileRowOf(FIBITMAP* image, std::int64_t row, std::uint8_t* out) {
    const unsigned width = FreeImage_GetWidth(image);
    const BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(FreeImage_GetHeight(image) - 1 - row));
    if (FreeImage_GetBPP(image) == 8) {
        std::copy_n(line, width, out);
        return;
    }
    for (unsigned x = 0; x < width; ++x, line += 3, out += 3) {
        out[0] = line[FI_RGBA_RED];
        out[1] = line[FI_RGBA_GREEN];
        out[2] = line[FI_RGBA_BLUE];
    }
}

// Strips [first, end) of `image` compressed into `out` (one vector per strip), in one
// TIFF in memory laid out in the file's strips: LZW restarts at each strip, so each
// strip's bytes are the file's. Returns why it failed, nothing when it worked.
std::optional<std::string> encodeStrips(FIBITMAP* image, std::int64_t first, std::int64_t end,
                                        std::int64_t rowsPerStrip, std::vector<std::uint8_t>* out) {
    const std::int64_t height = FreeImage_GetHeight(image);
    const std::int64_t firstRow = first * rowsPerStrip, endRow = std::min(height, end * rowsPerStrip);
    std::vector<std::uint8_t> buffer;
    buffer.reserve(static_cast<std::size_t>((endRow - firstRow) * FreeImage_GetLine(image) + 4096));
    platform::TiffFile memory = platform::TiffFile::openMemory(std::move(buffer), "w");
    const auto failure = [&memory] {
        return memory.error().empty() ? std::string("cannot compress the strips") : memory.error();
    };
    if (!memory) return failure();
    TIFF* const tiff = memory.get();
    setLayoutTags(tiff, image, static_cast<std::uint32_t>(endRow - firstRow),
                  static_cast<std::uint32_t>(rowsPerStrip));
    // The encoder's predictor rewrites the row it is given: each row goes through a copy.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(FreeImage_GetLine(image)));
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        fileRowOf(image, y, row.data());
        if (TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y - firstRow), 0) != 1)
            return failure();
    }
    std::uint64_t* offsets = nullptr;
    std::uint64_t* counts = nullptr;
    if (TIFFFlushData(tiff) != 1 || TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) != 1 ||
        TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts) != 1 || !offsets || !counts ||
        TIFFNumberOfStrips(tiff) != static_cast<std::uint32_t>(end - first))
        return failure();
    const std::vector<std::uint8_t>& bytes = memory.memoryBytes();
    for (std::int64_t strip = 0; strip < end - first; ++strip) {
        if (counts[strip] == 0 || offsets[strip] + counts[strip] > bytes.size()) return failure();
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offsets[strip]);
        out[strip].assign(begin, begin + static_cast<std::ptrdiff_t>(counts[strip]));
    }
    return std::nullopt;
}

// Strips compressed by one worker in one go: enough that setting up an encoder costs
// little. At most kGroupsAhead groups are compressed ahead of the file, which keeps the
// compressed bytes waiting for it small.
constexpr std::int64_t kStripsPerGroup = 16;
constexpr std::int64_t kGroupsAhead = 64;

// Writes `image` as FreeImage's TIFF_DEFAULT would, its strips compressed in parallel,
// each group of strips after `makeRow` (when given) has made its rows. Every row is
// made when it returns, written or not (`rowsMade` is then the height).
TiffWriteResult writeInStrips(FIBITMAP* image, platform::ReplacementFile& file, const TiffRowMaker& makeRow,
                              std::int64_t& rowsMade) {
    const std::int64_t height = FreeImage_GetHeight(image);
    const std::int64_t rowsPerStrip = rowsPerStripOf(image);
    const std::int64_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    platform::TiffFile tiffFile = platform::TiffFile::open(file.temporaryPath(), "w");
    if (!tiffFile) return {false, tiffFile.error()};
    TIFF* const tiff = tiffFile.get();
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
    setLayoutTags(tiff, image, static_cast<std::uint32_t>(height), static_cast<std::uint32_t>(rowsPerStrip));
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dotsPerInch(FreeImage_GetDotsPerMeterX(image)));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dotsPerInch(FreeImage_GetDotsPerMeterY(image)));
    const FIICCPROFILE* profile = FreeImage_GetICCProfile(image);
    if (profile && profile->data && profile->size > 0)
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(profile->size), profile->data);

    // The strips start for the disk while later ones are compressed, so that the flush
    // before the file is put in place has little left to wait for.
    platform::WritebackPacer writeback(std::int64_t{4} << 20);
    const std::int64_t groups = (strips + kStripsPerGroup - 1) / kStripsPerGroup;
    const auto slots = static_cast<std::size_t>(std::min(groups, kGroupsAhead));
    std::vector<std::vector<std::vector<std::uint8_t>>> encoded(
        slots, std::vector<std::vector<std::uint8_t>>(static_cast<std::size_t>(kStripsPerGroup)));
    std::vector<std::optional<std::string>> failures(slots);
    const auto slotOf = [](std::int64_t group) { return static_cast<std::size_t>(group % kGroupsAhead); };
    const auto makeRowsOf = [&](std::int64_t group) {
        const std::int64_t first = group * kStripsPerGroup * rowsPerStrip;
        for (std::int64_t row = first; row < std::min(height, first + kStripsPerGroup * rowsPerStrip); ++row)
            makeRow(row);
    };
    // Groups are made in any order, and after a failure some are not made at all.
    std::vector<char> rowsOfGroupMade(static_cast<std::size_t>(groups), 0);
    const auto encodeGroup = [&](std::int64_t group) {
        const std::int64_t first = group * kStripsPerGroup, end = std::min(strips, first + kStripsPerGroup);
        if (makeRow) {
            makeRowsOf(group);
            rowsOfGroupMade[static_cast<std::size_t>(group)] = 1;
        }
        std::optional<std::string>& failure = failures[slotOf(group)];
        failure = encodeStrips(image, first, end, rowsPerStrip, encoded[slotOf(group)].data());
        return !failure;
    };
    // Why the first group of [from, end) that could not be compressed failed.
    const auto firstFailure = [&](std::int64_t from, std::int64_t end) {
        for (std::int64_t group = from; group < end; ++group)
            if (const auto& failure = failures[slotOf(group)]) return *failure;
        return std::string("cannot compress the strips");
    };
    TiffWriteResult result{true, {}};
    // A worker compresses groups ahead while this thread writes them in order. Whenever
    // it has written all it had, this thread compresses alongside the worker until the
    // window of groups ahead is full, then writes them while the worker goes on.
    platform::ProduceAheadOfConsumer(
        groups, encodeGroup,
        [&](platform::ProducedItems& made) {
            std::int64_t compressed = 0; // groups [0, compressed) are ready to write
            for (std::int64_t group = 0; group < groups; ++group) {
                if (group == compressed) {
                    made.release(group);
                    compressed = std::min(groups, group + kGroupsAhead);
                    if (!made.waitFor(compressed)) {
                        result = {false, firstFailure(group, compressed)};
                        return;
                    }
                }
                const std::int64_t first = group * kStripsPerGroup,
                                   end = std::min(strips, first + kStripsPerGroup);
                for (std::int64_t strip = first; strip < end; ++strip) {
                    auto& bytes = encoded[slotOf(group)][static_cast<std::size_t>(strip - first)];
                    errno = 0;
                    if (TIFFWriteRawStrip(tiff, static_cast<std::uint32_t>(strip), bytes.data(),
                                          static_cast<tmsize_t>(bytes.size())) < 0) {
                        // libtiff names the row but not the cause (a full disk, say): the system does.
                        result = {false, joined(errno ? std::string("write failed: ") + std::strerror(errno)
                                                      : std::string(),
                                                tiffFile.error())};
                        return;
                    }
                }
                made.release(group + 1);
                writeback.wrote(TIFFFileno(tiff));
            }
        },
        {kGroupsAhead, false});
    if (makeRow) {
        platform::ParallelFor(0, groups, 1, [&](std::int64_t group) {
            if (!rowsOfGroupMade[static_cast<std::size_t>(group)]) makeRowsOf(group);
        });
        rowsMade = height;
    }
    if (!result) return result;
    if (!tiffFile.close()) return {false, tiffFile.error()};
    return {true, {}};
}

} // namespace

TiffWriteResult WriteTiff(FIBITMAP* image, const std::filesystem::path& path, bool cmyk,
                          const TiffRowMaker& makeRow) {
    platform::installFreeImageMessageHandler();
    platform::routeTiffErrorsToThreadMessages(); // quiet, and FreeImage's TIFF errors say why
    const std::int64_t height = image ? FreeImage_GetHeight(image) : 0;
    std::int64_t rowsMade = 0; // with makeRow: rows [0, rowsMade) from the top are made
    const auto makeRemainingRows = [&] {
        if (makeRow) platform::ParallelFor(rowsMade, height, 1, makeRow);
        rowsMade = height;
    };

    TiffWriteResult result;
    platform::ReplacementFile file(path);
    if (!image) {
        result.reason = "no image";
    } else if (!file.ready()) {
        result.reason = file.error();
    } else if (stripsEncodeInParallel(image, cmyk)) {
        result = writeInStrips(image, file, makeRow, rowsMade);
    } else if (makeRow && platform::parallelThreads() >= 2 && FreeImage_GetBPP(image) != 32) {
        // FreeImage reads every pixel of a 32-bit image (for its alpha) before it writes
        // anything: such an image is made whole first, in the last branch.
        result = writeWhileRowsAreMade(image, file, cmyk, makeRow);
        rowsMade = height;
    } else {
        makeRemainingRows();
        result = writeWithFreeImage(image, file, FIF_TIFF, tiffFlags(cmyk), {});
    }
    if (result && !file.commit()) result = {false, file.error()};
    // The caller keeps the image (to print it): it is whole whatever became of the file.
    makeRemainingRows();
    return result;
}

PictureFormat PictureFormatOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".bmp") return PictureFormat::bmp;
    if (extension == ".png") return PictureFormat::png;
    return PictureFormat::tiff;
}

TiffWriteResult WritePicture(FIBITMAP* image, const std::filesystem::path& path, PictureFormat format,
                             bool cmyk, const TiffRowMaker& makeRow) {
    if (format == PictureFormat::tiff) return WriteTiff(image, path, cmyk, makeRow);
    platform::installFreeImageMessageHandler();
    if (!image) return {false, "no image"};
    if (makeRow) platform::ParallelFor(0, FreeImage_GetHeight(image), 1, makeRow);
    // The window names CMYK prints ".tif"; a batch project may still ask for another format.
    if (cmyk) return {false, kNoCmykInFormat};
    platform::ReplacementFile file(path);
    if (!file.ready()) return {false, file.error()};
    TiffWriteResult result =
        writeWithFreeImage(image, file, format == PictureFormat::bmp ? FIF_BMP : FIF_PNG, 0, {});
    if (result && !file.commit()) result = {false, file.error()};
    return result;
}

bool SaveTiff(FIBITMAP* image, const std::filesystem::path& path, bool cmyk, UiService& ui) {
    const TiffWriteResult result = WriteTiff(image, path, cmyk);
    if (!result) ui.message(StrFormat(901, path.string().c_str()), result.reason);
    return result.written;
}

} // namespace lenticor
