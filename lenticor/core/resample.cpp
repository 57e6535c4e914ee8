// SPDX-License-Identifier: MIT
// Resampling of the interlace canvas to the print resolution, with rotation; the
// last step of a run hands the rows to the TIFF output as it reaches them.
#include "core/resample.h"

#include "core/canvas.h"
#include "core/strings.h"
#include "core/tiff_output.h"
#include "core/ui_service.h"
#include "platform/parallel_for.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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

// toChannel over a whole row of blended values, in a form the compiler vectorises.
// Whole part plus "fraction at least one half" is exact where adding 0.5 in single
// precision could round up to the next integer; it gives toChannel's byte for every
// float of magnitude up to 2000, far beyond the overshoot of a four-tap kernel on
// 8-bit samples (about 1.5 x 1.5 x 255).
void toChannels(const float* values, std::size_t count, std::uint8_t* out) {
    for (std::size_t k = 0; k < count; ++k) {
        const int whole = static_cast<int>(values[k]);
        const float fraction = values[k] - static_cast<float>(whole);
        const int rounded = whole + (fraction >= 0.5f ? 1 : 0);
        out[k] = static_cast<std::uint8_t>(std::clamp(rounded, 0, 255));
    }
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

// The four-tap blend in the order of a running sum from zero, so that every result
// is the same to the last bit whichever loop computes it. A zero weight adds +0,
// which changes at most the sign of a zero sum and so no rounded channel.
inline float fourTaps(const float weight[4], const float* source, std::ptrdiff_t stride) {
    return ((weight[0] * source[0] + weight[1] * source[stride]) + weight[2] * source[2 * stride]) +
           weight[3] * source[3 * stride];
}

// The canvas rows of `along` blended into `out` (one float per channel of the row).
// Four taps go in one pass over the four rows, which the compiler vectorises.
void blendRows(const PixelView& canvas, const Taps& along, float* out, std::size_t length) {
    if (along.count == 4) {
        const float w0 = static_cast<float>(along.weight[0]), w1 = static_cast<float>(along.weight[1]),
                    w2 = static_cast<float>(along.weight[2]), w3 = static_cast<float>(along.weight[3]);
        const std::uint8_t* const r0 = canvas.pixel(0, along.first);
        const std::uint8_t* const r1 = canvas.pixel(0, along.first + 1);
        const std::uint8_t* const r2 = canvas.pixel(0, along.first + 2);
        const std::uint8_t* const r3 = canvas.pixel(0, along.first + 3);
        for (std::size_t k = 0; k < length; ++k)
            out[k] = ((w0 * r0[k] + w1 * r1[k]) + w2 * r2[k]) + w3 * r3[k];
        return;
    }
    std::fill_n(out, length, 0.0f);
    for (int j = 0; j < along.count; ++j) {
        const float weight = static_cast<float>(along.weight[j]);
        if (weight == 0) continue;
        const std::uint8_t* row = canvas.pixel(0, along.first + j);
        for (std::size_t k = 0; k < length; ++k)
            out[k] += weight * row[k];
    }
}

// Each final pixel of a row from the blended canvas row `line`, into `sums`. Every
// column has the same number of taps; the common shapes get loops of their own.
void blendColumns(const float* line, const std::vector<ColumnTap>& columnTaps, int channels, float paper,
                  float* sums) {
    const int count = columnTaps.empty() ? 0 : columnTaps.front().count;
    const std::size_t width = columnTaps.size();
    if (count == 4 && channels == 1) {
        const auto greyPixel = [&](std::size_t x) {
            const ColumnTap& across = columnTaps[x];
            sums[x] = across.valid ? fourTaps(across.weight, line + across.first, 1) : paper;
        };
        std::size_t x = 0;
#if defined(__SSE2__)
        // Four pixels at once: each product vector holds the four taps of one pixel;
        // transposed, tap i of every pixel lies in one vector, and the sums keep the
        // order of fourTaps lane by lane.
        for (; x + 4 <= width; x += 4) {
            const ColumnTap* taps = &columnTaps[x];
            if (!(taps[0].valid && taps[1].valid && taps[2].valid && taps[3].valid)) {
                for (std::size_t i = x; i < x + 4; ++i)
                    greyPixel(i);
                continue;
            }
            __m128 tap0 = _mm_mul_ps(_mm_loadu_ps(taps[0].weight), _mm_loadu_ps(line + taps[0].first));
            __m128 tap1 = _mm_mul_ps(_mm_loadu_ps(taps[1].weight), _mm_loadu_ps(line + taps[1].first));
            __m128 tap2 = _mm_mul_ps(_mm_loadu_ps(taps[2].weight), _mm_loadu_ps(line + taps[2].first));
            __m128 tap3 = _mm_mul_ps(_mm_loadu_ps(taps[3].weight), _mm_loadu_ps(line + taps[3].first));
            _MM_TRANSPOSE4_PS(tap0, tap1, tap2, tap3);
            _mm_storeu_ps(sums + x, _mm_add_ps(_mm_add_ps(_mm_add_ps(tap0, tap1), tap2), tap3));
        }
#endif
        for (; x < width; ++x)
            greyPixel(x);
        return;
    }
    // All channels of a pixel at once, four lanes wide, where the taps allow; the fourth
    // lane of a three-channel pixel is overwritten by the next pixel (or the row's spare float).
    const bool fourLanes = count == 4 && channels >= 3;
    float* sum = sums;
    for (std::size_t x = 0; x < width; ++x, sum += channels) {
        const ColumnTap& across = columnTaps[x];
        if (!across.valid) {
            std::fill_n(sum, channels, paper);
            continue;
        }
        const float* source = line + static_cast<std::ptrdiff_t>(across.first) * channels;
        if (fourLanes) {
            float lanes[4];
            for (int c = 0; c < 4; ++c)
                lanes[c] = fourTaps(across.weight, source + c, channels);
            std::copy_n(lanes, 4, sum);
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            float total = 0;
            for (int i = 0; i < across.count; ++i)
                total += across.weight[i] * source[i * channels + c];
            sum[c] = total;
        }
    }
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
    // One float past the end of both rows: a four-lane pixel of three channels reads
    // and writes one lane beyond its own.
    thread_local std::vector<float> blended, sums;
    blended.resize(static_cast<std::size_t>(canvas.width) * channels + 1);
    blendRows(canvas, along, blended.data(), blended.size() - 1);
    sums.resize(static_cast<std::size_t>(final.width) * channels + 1);
    blendColumns(blended.data(), columnTaps, channels, static_cast<float>(paper), sums.data());
    toChannels(sums.data(), static_cast<std::size_t>(final.width) * channels, out);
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
        // Uncleared: the workers fault in the rows they fill, instead of one thread
        // clearing the whole picture first.
        prepared.final =
            platform::allocateUnclearedBitmap(static_cast<int>(finalWidth), static_cast<int>(finalHeight),
                                              static_cast<int>(FreeImage_GetBPP(canvasBitmap)));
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
    // Like the views it came from, a CMYK final image says it holds ink, so that printing
    // and previews convert it instead of taking C, M, Y, K for B, G, R, A.
    if (settings.cmyk && FreeImage_GetBPP(final) == 32)
        FreeImage_GetICCProfile(final)->flags |= FIICC_COLOR_IS_CMYK;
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
    // The bytes past the last pixel of a row are written too (as 0, as FreeImage would
    // leave them), so that no stale memory reaches a file that stores whole rows.
    const std::size_t usedBytes = FreeImage_GetLine(final), padding = FreeImage_GetPitch(final) - usedBytes;
    const auto clearPadding = [out, usedBytes, padding](std::int64_t y) {
        if (padding) std::memset(out.pixel(0, y) + usedBytes, 0, padding);
    };
    if (!rotate) {
        std::vector<ColumnTap> columnTaps(static_cast<std::size_t>(out.width));
        for (int x = 0; x < out.width; ++x)
            columnTaps[x] = compact(tapsAt(x / sx, canvas.width, interpolation));
        prepared.fillRow = [=, columnTaps = std::move(columnTaps)](std::int64_t y) {
            resampleRowUnrotated(canvas, out, y, sy, columnTaps, interpolation, paper);
            clearPadding(y);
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
        clearPadding(y);
    };
    return prepared;
}

void fillAllRows(const PreparedResample& prepared) {
    platform::ParallelFor(0, FreeImage_GetHeight(prepared.final.get()), 1, prepared.fillRow);
}

} // namespace

platform::FreeImageBitmap ResampleCanvas(FIBITMAP* canvasBitmap, const ResampleSettings& settings,
                                         UiService& ui) {
    PreparedResample prepared = prepareResample(canvasBitmap, settings, ui);
    if (prepared.final) fillAllRows(prepared);
    return std::move(prepared.final);
}

bool ResampleAndSave(LenticorSession& session, platform::FreeImageBitmap canvas,
                     const ResampleSettings& settings, const std::filesystem::path& path, UiService& ui) {
    PreparedResample prepared = prepareResample(canvas.get(), settings, ui);
    if (!prepared.final) return false;
    // Each row is resampled when the writer reaches it, so that with two workers the
    // resampling overlaps the compression; the writer makes every row either way.
    const std::int64_t height = FreeImage_GetHeight(prepared.final.get());
    const TiffWriteResult result =
        WritePicture(prepared.final.get(), path, PictureFormatOf(path), settings.cmyk,
                     [&](std::int64_t rowFromTop) { prepared.fillRow(height - 1 - rowFromTop); });
    canvas.reset();
    if (!result) ui.message(StrFormat(901, path.string().c_str()), result.reason);
    session.finalImage = std::move(prepared.final);
    ui.status(Str(124));
    ui.runFinished();
    return result.written;
}

} // namespace lenticor
