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
#include <functional>
#include <memory>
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
