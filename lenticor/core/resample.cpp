// SPDX-License-Identifier: MIT
// Resampling of the interlace canvas to the print resolution, rotation, and TIFF output.
#include "core/resample.h"

#include "core/canvas.h"
#include "core/strings.h"
#include "core/ui_service.h"
#include "platform/parallel_for.h"
#include "platform/tiff_handles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lenticor {
namespace {

constexpr double kPi = 3.14159265;

// Cubic convolution kernel with a = -1.
double cubic(double t) {
    if (t <= 1) return t * t * t - 2 * t * t + 1;
    if (t <= 2) return -t * t * t + 5 * t * t - 8 * t + 4;
    return 0;
}

// The canvas pixels one final coordinate reads along one axis, with their weights.
// `valid` is false when any of them lies outside the canvas: the pixel is paper then.
struct Taps {
    long long first = 0;
    int count = 0;
    double weight[4] = {0, 0, 0, 0};
    bool valid = false;
};

Taps tapsAt(double position, long long size, Interpolation interpolation) {
    Taps taps;
    switch (interpolation) {
    case Interpolation::bicubic: {
        const double start = std::floor(position);
        const double fraction = position - start;
        taps.first = static_cast<long long>(start) - 1;
        taps.count = 4;
        for (int i = 0; i < 4; ++i)
            taps.weight[i] = cubic(std::fabs(i - 1 - fraction));
        break;
    }
    case Interpolation::bilinear: {
        const double start = std::trunc(position);
        const double fraction = position - start;
        taps.first = static_cast<long long>(start);
        taps.count = 2;
        taps.weight[0] = 1 - fraction;
        taps.weight[1] = fraction;
        break;
    }
    case Interpolation::byNeighbor:
        taps.first = RoundHalfAway(position);
        taps.count = 1;
        taps.weight[0] = 1;
        break;
    }
    taps.valid = std::isfinite(position) && taps.first >= 0 && taps.first + taps.count <= size;
    return taps;
}

// Round half away from zero, then limit to 0..255. Truncating value + 0.5 rounds every
// non-negative value correctly, and every negative one ends at 0 either way.
std::uint8_t toChannel(double value) {
    if (!(value < 255.0)) return 255;
    return static_cast<std::uint8_t>(std::max(0, static_cast<int>(value + 0.5)));
}

// One final pixel from its column and row taps.
void samplePixel(const PixelView& canvas, const Taps& across, const Taps& along, std::uint8_t paper,
                 std::uint8_t* out) {
    if (!across.valid || !along.valid) {
        std::fill_n(out, canvas.channels, paper);
        return;
    }
    for (int c = 0; c < canvas.channels; ++c) {
        double sum = 0;
        for (int j = 0; j < along.count; ++j) {
            const std::uint8_t* row = canvas.pixel(across.first, along.first + j) + c;
            double line = 0;
            for (int i = 0; i < across.count; ++i)
                line += across.weight[i] * row[i * canvas.channels];
            sum += along.weight[j] * line;
        }
        out[c] = toChannel(sum);
    }
}

// The taps of one final column in the form the row loop reads fastest. Single
// precision is ample for 8-bit channels and doubles the work per instruction.
struct ColumnTap {
    std::int32_t first = 0;
    std::int32_t count = 0;
    float weight[4] = {0, 0, 0, 0};
    bool valid = false;
};

ColumnTap compact(const Taps& taps) {
    ColumnTap tap;
    tap.valid = taps.valid;
    tap.first = tap.valid ? static_cast<std::int32_t>(taps.first) : 0;
    tap.count = taps.count;
    for (int i = 0; i < 4; ++i)
        tap.weight[i] = static_cast<float>(taps.weight[i]);
    return tap;
}

// Without rotation a final row reads the same canvas rows at every column: they are
// blended once per row, then each final pixel blends along the row.
void resampleRowUnrotated(const PixelView& canvas, const PixelView& final, long long y, double scaleY,
                          const std::vector<ColumnTap>& columnTaps, Interpolation interpolation,
                          std::uint8_t paper) {
    const Taps along = tapsAt(y / scaleY, canvas.height, interpolation);
    std::uint8_t* out = final.pixel(0, y);
    const int channels = final.channels;
    if (!along.valid) {
        std::fill_n(out, static_cast<std::size_t>(final.width) * channels, paper);
        return;
    }
    thread_local std::vector<float> blended;
    blended.assign(static_cast<std::size_t>(canvas.width) * channels, 0.0f);
    float* const line = blended.data();
    const std::size_t lineLength = blended.size();
    for (int j = 0; j < along.count; ++j) {
        const float weight = static_cast<float>(along.weight[j]);
        if (weight == 0) continue;
        const std::uint8_t* row = canvas.pixel(0, along.first + j);
        for (std::size_t k = 0; k < lineLength; ++k)
            line[k] += weight * row[k];
    }
    for (int x = 0; x < final.width; ++x, out += channels) {
        const ColumnTap& across = columnTaps[x];
        if (!across.valid) {
            std::fill_n(out, channels, paper);
            continue;
        }
        const float* source = line + static_cast<std::ptrdiff_t>(across.first) * channels;
        if (channels == 1 && across.count == 4) {
            out[0] = toChannel(across.weight[0] * source[0] + across.weight[1] * source[1] +
                               across.weight[2] * source[2] + across.weight[3] * source[3]);
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            float sum = 0;
            for (int i = 0; i < across.count; ++i)
                sum += across.weight[i] * source[i * channels + c];
            out[c] = toChannel(sum);
        }
    }
}

} // namespace

ResampleSettings PrintResampleSettings(const LenticorSession& session, double scaleX, double scaleY,
                                       bool copyIcc) {
    ResampleSettings settings;
    settings.scaleX = scaleX;
    settings.scaleY = scaleY;
    settings.rotate = session.job.rotateCanvas != 0;
    settings.angle = session.job.rotationAngle;
    settings.interpolation = session.job.interpolation;
    settings.paper = static_cast<std::uint8_t>(std::clamp(session.job.paperValue, 0, 255));
    settings.printResolution = session.job.printResolution;
    settings.iccCarrier = copyIcc ? session.viewList.iccCarrier.get() : nullptr;
    settings.cmyk = session.viewList.isCmyk();
    return settings;
}

namespace {

// The final image, allocated and tagged, with the computation of one of its rows.
struct PreparedResample {
    platform::FreeImageBitmap final;
    std::function<void(std::int64_t)> fillRow; ///< fills FreeImage row y (rows count up from the bottom)
};

PreparedResample prepareResample(FIBITMAP* canvasBitmap, const ResampleSettings& settings, UiService& ui) {
    const PixelView canvas = ViewOf(canvasBitmap);
    const double sx = settings.scaleX, sy = settings.scaleY;
    const long long unrotatedWidth = RoundHalfAway(sx * canvas.width);
    const long long unrotatedHeight = RoundHalfAway(sy * canvas.height);
    const bool rotate = settings.rotate && settings.angle != 0;
    long long finalWidth = unrotatedWidth, finalHeight = unrotatedHeight;
    if (rotate) RotatedSize(unrotatedWidth, unrotatedHeight, settings.angle, finalWidth, finalHeight);

    PreparedResample prepared;
    if (canvas.bits && sx > 0 && sy > 0 && finalWidth > 0 && finalHeight > 0 && finalWidth <= INT32_MAX &&
        finalHeight <= INT32_MAX)
        prepared.final.reset(FreeImage_Allocate(static_cast<int>(finalWidth), static_cast<int>(finalHeight),
                                                static_cast<int>(FreeImage_GetBPP(canvasBitmap))));
    FIBITMAP* const final = prepared.final.get();
    if (!final) {
        ui.message(Str(116));
        return prepared;
    }
    if (settings.iccCarrier) {
        const FIICCPROFILE* profile = FreeImage_GetICCProfile(settings.iccCarrier);
        if (profile && profile->data && profile->size > 0 &&
            !FreeImage_CreateICCProfile(final, profile->data, static_cast<long>(profile->size)))
            ui.message("Couldn't create ICC profile!");
    }
    const unsigned dotsPerMetre =
        static_cast<unsigned>(std::max<long long>(0, RoundHalfAway(settings.printResolution * 100 / 2.54)));
    FreeImage_SetDotsPerMeterX(final, dotsPerMetre);
    FreeImage_SetDotsPerMeterY(final, dotsPerMetre);
    if (FreeImage_GetBPP(final) == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(final);
        for (int i = 0; i < 256; ++i)
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    }

    const PixelView out = ViewOf(final);
    const Interpolation interpolation = settings.interpolation;
    const std::uint8_t paper = settings.paper;
    if (!rotate) {
        std::vector<ColumnTap> columnTaps(static_cast<std::size_t>(out.width));
        for (int x = 0; x < out.width; ++x)
            columnTaps[x] = compact(tapsAt(x / sx, canvas.width, interpolation));
        prepared.fillRow = [=, columnTaps = std::move(columnTaps)](std::int64_t y) {
            resampleRowUnrotated(canvas, out, y, sy, columnTaps, interpolation, paper);
        };
        return prepared;
    }

    // The centre of the canvas lands on the centre of the final image.
    const double theta = -FoldAngle(settings.angle) * kPi / 180;
    const double cosine = std::cos(theta), sine = std::sin(theta);
    const double halfWidth = static_cast<double>(canvas.width / 2),
                 halfHeight = static_cast<double>(canvas.height / 2);
    const double shiftX =
        static_cast<double>(finalWidth / 2) - sx * halfWidth * cosine + sy * halfHeight * sine;
    const double shiftY =
        static_cast<double>(finalHeight / 2) - sx * halfWidth * sine - sy * halfHeight * cosine;
    prepared.fillRow = [=](std::int64_t y) {
        std::uint8_t* pixel = out.pixel(0, y);
        for (int x = 0; x < out.width; ++x, pixel += out.channels) {
            const double sourceX = x * cosine / sx + y * sine / sx - (shiftX * cosine + shiftY * sine) / sx;
            const double sourceY = -x * sine / sy + y * cosine / sy + (shiftX * sine - shiftY * cosine) / sy;
            samplePixel(canvas, tapsAt(sourceX, canvas.width, interpolation),
                        tapsAt(sourceY, canvas.height, interpolation), paper, pixel);
        }
    };
    return prepared;
}

void fillAllRows(const PreparedResample& prepared) {
    platform::ParallelFor(0, FreeImage_GetHeight(prepared.final.get()), 1, prepared.fillRow);
}

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// The file FreeImage writes to, as its own default I/O would, plus a call before
// every write (the overlapped save uses it to keep the rows ahead of the encoder).
struct SaveTarget {
    std::FILE* file = nullptr;
    std::function<void()> beforeWrite;
};

unsigned readTarget(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<SaveTarget*>(handle)->file));
}
unsigned writeTarget(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    SaveTarget& target = *static_cast<SaveTarget*>(handle);
    if (target.beforeWrite) target.beforeWrite();
    return static_cast<unsigned>(std::fwrite(buffer, size, count, target.file));
}
int seekTarget(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<SaveTarget*>(handle)->file, offset, origin);
}
long tellTarget(fi_handle handle) {
    return std::ftell(static_cast<SaveTarget*>(handle)->file);
}

// Runs `write` on a temporary file that is renamed into place when it succeeds;
// nothing is left behind on failure.
bool writeThroughTemporary(const std::filesystem::path& path,
                           const std::function<bool(const std::filesystem::path&)>& write) {
    std::error_code error;
    std::filesystem::path temporary = path;
    temporary += ".partial-" + std::to_string(::getpid());
    bool written = false;
    try {
        written = write(temporary);
    } catch (...) { // out of memory while compressing, say
        std::filesystem::remove(temporary, error);
        throw;
    }
    if (written) {
        std::filesystem::rename(temporary, path, error);
        if (!error) return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}

// Writes `image` with FreeImage; `beforeWrite` runs before each write FreeImage makes.
bool writeTiffFile(FIBITMAP* image, const std::filesystem::path& path, bool cmyk,
                   std::function<void()> beforeWrite) {
    platform::installFreeImageMessageHandler();
    platform::silenceTiffGlobalHandlers(); // FreeImage's TIFF plugin would print unknown tags
    const bool saved = writeThroughTemporary(path, [&](const std::filesystem::path& temporary) {
        if (!image) return false;
        OwnedFile file(std::fopen(temporary.c_str(), "w+b"));
        if (!file) return false;
        SaveTarget target{file.get(), std::move(beforeWrite)};
        FreeImageIO io{readTarget, writeTarget, seekTarget, tellTarget};
        const bool written =
            FreeImage_SaveToHandle(FIF_TIFF, image, &io, &target, cmyk ? TIFF_CMYK : TIFF_DEFAULT);
        return std::fclose(file.release()) == 0 && written;
    });
    platform::takeFreeImageMessages();
    return saved;
}

// Rows per strip as FreeImage's TIFF writer chooses them (libtiff's default strip
// of about 8 KB).
long long rowsPerStripOf(FIBITMAP* image) {
    const long long rowBytes =
        (static_cast<long long>(FreeImage_GetWidth(image)) * FreeImage_GetBPP(image) + 7) / 8;
    return std::max(1LL, 8192 / std::max(1LL, rowBytes));
}

// ---- Strips compressed in parallel ----
// FreeImage encodes the strips of its TIFF one after the other. LZW starts afresh in
// every strip, so each strip can be compressed on its own by libtiff's encoder and
// the file then assembled from the compressed strips: with the tags FreeImage sets
// (observed in its files), the result is the same file byte for byte.

// True when the parallel writer gives FreeImage's bytes for certain: 8-bit grey or
// 24-bit colour, no CMYK, no metadata besides an ICC profile.
bool stripsEncodeInParallel(FIBITMAP* image, bool cmyk) {
    if (!image || cmyk || platform::parallelThreads() < 2 || !FreeImage_HasPixels(image) ||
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

// A TIFF in memory, for libtiff's encoder.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    toff_t position = 0;
};

tmsize_t readMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto& file = *static_cast<MemoryFile*>(handle);
    const toff_t available = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
    const auto count = static_cast<tmsize_t>(std::min<toff_t>(available, static_cast<toff_t>(size)));
    std::copy_n(file.bytes.data() + file.position, count, static_cast<std::uint8_t*>(buffer));
    file.position += static_cast<toff_t>(count);
    return count;
}
tmsize_t writeMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto& file = *static_cast<MemoryFile*>(handle);
    const toff_t end = file.position + static_cast<toff_t>(size);
    if (end > file.bytes.size()) file.bytes.resize(end);
    std::copy_n(static_cast<const std::uint8_t*>(buffer), size, file.bytes.data() + file.position);
    file.position = end;
    return size;
}
toff_t seekMemory(thandle_t handle, toff_t offset, int origin) {
    auto& file = *static_cast<MemoryFile*>(handle);
    if (origin == SEEK_CUR)
        offset += file.position;
    else if (origin == SEEK_END)
        offset += file.bytes.size();
    file.position = offset;
    return offset;
}
int closeMemory(thandle_t) {
    return 0;
}
toff_t sizeOfMemory(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->bytes.size();
}
int mapMemory(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapMemory(thandle_t, void*, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tiff) const {
        if (tiff) TIFFClose(tiff);
    }
};

// FreeImage's row `row` counted from the top, in the order the file holds its bytes.
void fileRowOf(FIBITMAP* image, long long row, std::uint8_t* out) {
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
// strip's bytes are the file's. False on failure.
bool encodeStrips(FIBITMAP* image, long long first, long long end, long long rowsPerStrip,
                  std::vector<std::uint8_t>* out) {
    const long long height = FreeImage_GetHeight(image);
    const long long firstRow = first * rowsPerStrip, endRow = std::min(height, end * rowsPerStrip);
    MemoryFile memory;
    memory.bytes.reserve(static_cast<std::size_t>((endRow - firstRow) * FreeImage_GetLine(image) + 4096));
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpen("strips", "w", &memory, readMemory, writeMemory,
                                                          seekMemory, closeMemory, sizeOfMemory, mapMemory,
                                                          unmapMemory));
    if (!tiff) return false;
    setLayoutTags(tiff.get(), image, static_cast<std::uint32_t>(endRow - firstRow),
                  static_cast<std::uint32_t>(rowsPerStrip));
    // The encoder's predictor rewrites the row it is given: each row goes through a copy.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(FreeImage_GetLine(image)));
    for (long long y = firstRow; y < endRow; ++y) {
        fileRowOf(image, y, row.data());
        if (TIFFWriteScanline(tiff.get(), row.data(), static_cast<std::uint32_t>(y - firstRow), 0) != 1)
            return false;
    }
    std::uint64_t* offsets = nullptr;
    std::uint64_t* counts = nullptr;
    if (TIFFFlushData(tiff.get()) != 1 || TIFFGetField(tiff.get(), TIFFTAG_STRIPOFFSETS, &offsets) != 1 ||
        TIFFGetField(tiff.get(), TIFFTAG_STRIPBYTECOUNTS, &counts) != 1 || !offsets || !counts ||
        TIFFNumberOfStrips(tiff.get()) != static_cast<std::uint32_t>(end - first))
        return false;
    for (long long strip = 0; strip < end - first; ++strip) {
        if (counts[strip] == 0 || offsets[strip] + counts[strip] > memory.bytes.size()) return false;
        const auto begin = memory.bytes.begin() + static_cast<std::ptrdiff_t>(offsets[strip]);
        out[strip].assign(begin, begin + static_cast<std::ptrdiff_t>(counts[strip]));
    }
    return true;
}

// Rows [first, end) counted from the top made ready before their strip is encoded.
using RowFiller = std::function<void(long long first, long long end)>;

// Strips compressed by one worker in one go, and strips compressed between two writes
// to the file: groups large enough that setting up an encoder costs little, batches
// holding enough groups to keep every worker busy while the compressed bytes waiting
// for the file stay small.
constexpr long long kStripsPerGroup = 16;
constexpr long long kStripsPerBatch = 64 * kStripsPerGroup;

// Writes `image` as FreeImage's TIFF_DEFAULT would, its strips compressed in parallel
// (each after `fillRows`, when given, has made its rows).
bool writeTiffInStrips(FIBITMAP* image, const std::filesystem::path& path, const RowFiller& fillRows) {
    platform::silenceTiffGlobalHandlers();
    const long long height = FreeImage_GetHeight(image);
    const long long rowsPerStrip = rowsPerStripOf(image);
    const long long strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    return writeThroughTemporary(path, [&](const std::filesystem::path& temporary) {
        platform::TiffFile file = platform::TiffFile::open(temporary, "w");
        if (!file) return false;
        TIFF* const tiff = file.get();
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
        setLayoutTags(tiff, image, static_cast<std::uint32_t>(height),
                      static_cast<std::uint32_t>(rowsPerStrip));
        TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dotsPerInch(FreeImage_GetDotsPerMeterX(image)));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dotsPerInch(FreeImage_GetDotsPerMeterY(image)));
        const FIICCPROFILE* profile = FreeImage_GetICCProfile(image);
        if (profile && profile->data && profile->size > 0)
            TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(profile->size), profile->data);
        std::vector<std::vector<std::uint8_t>> encoded(
            static_cast<std::size_t>(std::min(strips, kStripsPerBatch)));
        for (long long batch = 0; batch < strips; batch += kStripsPerBatch) {
            const long long batchEnd = std::min(strips, batch + kStripsPerBatch);
            std::atomic<bool> failed{false};
            platform::ParallelFor(batch, batchEnd, kStripsPerGroup, [&](std::int64_t first) {
                const long long end = std::min(batchEnd, first + kStripsPerGroup);
                if (fillRows) fillRows(first * rowsPerStrip, std::min(height, end * rowsPerStrip));
                if (!encodeStrips(image, first, end, rowsPerStrip,
                                  &encoded[static_cast<std::size_t>(first - batch)]))
                    failed = true;
            });
            if (failed) return false;
            for (long long strip = batch; strip < batchEnd; ++strip) {
                auto& bytes = encoded[static_cast<std::size_t>(strip - batch)];
                if (TIFFWriteRawStrip(tiff, static_cast<std::uint32_t>(strip), bytes.data(),
                                      static_cast<tmsize_t>(bytes.size())) < 0)
                    return false;
            }
        }
        return file.close();
    });
}

// Resamples and saves at once: LZW encoding is serial inside FreeImage, so while it
// encodes one worker resamples the rows ahead of it. FreeImage reads the rows top
// down and only those of the strip it is encoding; before each of its writes every
// row of the next two strips is made ready, the encoder doing the work itself when
// no other worker has, so the run never waits on a worker that has not started.
bool resampleWhileSaving(const PreparedResample& prepared, const std::filesystem::path& path, bool cmyk,
                         UiService& ui) {
    FIBITMAP* const final = prepared.final.get();
    const long long height = FreeImage_GetHeight(final);
    const long long rowsPerStrip = rowsPerStripOf(final);
    std::atomic<long long> nextRow{0}; // in file order, top down
    std::vector<std::atomic<bool>> ready(static_cast<std::size_t>(height));
    auto fillRowsUpTo = [&](long long end) {
        end = std::min(end, height);
        long long row = nextRow.load();
        while (row < end) {
            // Claim rows one by one, never past `end`: a claimed row is always filled.
            if (!nextRow.compare_exchange_weak(row, row + 1)) continue;
            prepared.fillRow(height - 1 - row);
            ready[static_cast<std::size_t>(row)].store(true, std::memory_order_release);
            row = nextRow.load();
        }
    };
    long long confirmed = 0; // rows known ready, for the encoder
    auto ensureRows = [&](long long end) {
        end = std::min(end, height);
        if (confirmed >= end) return;
        fillRowsUpTo(end);
        // A row claimed by the other worker is being filled right now.
        for (; confirmed < end; ++confirmed)
            while (!ready[static_cast<std::size_t>(confirmed)].load(std::memory_order_acquire))
                std::this_thread::yield();
    };
    long long writes = 0;
    bool saved = false;
    platform::ParallelFor(0, 2, 1, [&](std::int64_t task) {
        if (task == 1) {
            fillRowsUpTo(height);
            return;
        }
        ensureRows(2 * rowsPerStrip);
        saved = writeTiffFile(final, path, cmyk, [&] { ensureRows((++writes + 2) * rowsPerStrip); });
        ensureRows(height);
    });
    // Messages go out from the calling thread.
    if (!saved) ui.message(StrFormat(901, path.string().c_str()));
    return saved;
}

} // namespace

platform::FreeImageBitmap ResampleCanvas(FIBITMAP* canvasBitmap, const ResampleSettings& settings,
                                         UiService& ui) {
    PreparedResample prepared = prepareResample(canvasBitmap, settings, ui);
    if (prepared.final) fillAllRows(prepared);
    return std::move(prepared.final);
}

bool SaveTiff(FIBITMAP* image, const std::filesystem::path& path, bool cmyk, UiService& ui) {
    const bool saved = stripsEncodeInParallel(image, cmyk) ? writeTiffInStrips(image, path, nullptr)
                                                           : writeTiffFile(image, path, cmyk, nullptr);
    if (saved) return true;
    ui.message(StrFormat(901, path.string().c_str()));
    return false;
}

bool ResampleAndSave(LenticorSession& session, platform::FreeImageBitmap canvas,
                     const ResampleSettings& settings, const std::filesystem::path& path, UiService& ui) {
    PreparedResample prepared = prepareResample(canvas.get(), settings, ui);
    if (!prepared.final) return false;
    // FreeImage reads every pixel of a 32-bit image (for its alpha) before writing:
    // those are resampled whole first.
    const bool overlap = platform::parallelThreads() >= 2 && FreeImage_GetBPP(prepared.final.get()) != 32;
    bool saved = false;
    if (overlap && stripsEncodeInParallel(prepared.final.get(), settings.cmyk)) {
        // Each strip is resampled just before its worker compresses it.
        saved = writeTiffInStrips(prepared.final.get(), path, [&](long long first, long long end) {
            const long long height = FreeImage_GetHeight(prepared.final.get());
            for (long long row = first; row < end; ++row)
                prepared.fillRow(height - 1 - row);
        });
        // A failed save may have stopped before the last strips: the kept image is whole.
        if (!saved) fillAllRows(prepared);
        canvas.reset();
        if (!saved) ui.message(StrFormat(901, path.string().c_str()));
    } else if (overlap) {
        saved = resampleWhileSaving(prepared, path, settings.cmyk, ui);
        canvas.reset();
    } else {
        fillAllRows(prepared);
        canvas.reset();
        saved = SaveTiff(prepared.final.get(), path, settings.cmyk, ui);
    }
    session.finalImage = std::move(prepared.final);
    ui.status(Str(124));
    ui.runFinished();
    return saved;
}

} // namespace lenticor
