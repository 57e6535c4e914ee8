// SPDX-License-Identifier: MIT
// The lens-table and the ray-traced 3D kernels.
#include "core/kernels_3d.h"

#include "core/strings.h"
#include "core/ui_service.h"

#include <platform/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <variant>
#include <vector>

namespace lenticor {

namespace {

constexpr int kDepthMessage = 920;      // "Decrease the Depth value!"
constexpr int kNarrowLensMessage = 929; // the lens arc cannot span its pitch
constexpr int kExposureMessage = 930;   // exposure not a positive number
constexpr int kBadSizeMessage = 902;    // width, height or resolution not above 0
constexpr int kBitmapTooLargeMessage = 116;

std::uint8_t clampToByte(double value) {
    // Rounded half away from zero; below 0 everything becomes 0 anyway, so the
    // truncation of a shifted value is the rounding (and needs no call to floor).
    const double shifted = value + 0.5;
    if (!(shifted > 0)) return 0;
    if (shifted >= 255) return 255;
    return static_cast<std::uint8_t>(shifted);
}

// A view column read at a fractional position: the two neighbouring columns and the
// weight of the second, or the paper value when either lies beyond the narrowest view.
struct ColumnTap {
    long long firstByte = 0;  // byte offset of column u0 in a row
    long long secondByte = 0; // byte offset of column u1
    double fraction = 0;
    bool inside = false;
};

ColumnTap tapAt(double viewColumn, int boundWidth, int channels) {
    ColumnTap tap;
    const double u0 = std::floor(viewColumn);
    const double u1 = std::ceil(viewColumn);
    tap.inside = u0 >= 0 && u1 < boundWidth;
    if (!tap.inside) return tap;
    tap.firstByte = static_cast<long long>(u0) * channels;
    tap.secondByte = static_cast<long long>(u1) * channels;
    tap.fraction = viewColumn - u0;
    return tap;
}

// The sample of one channel, rounded to a whole value like every view sample.
double sampleOf(const ColumnTap& tap, const std::uint8_t* row, int channel, std::uint8_t paper) {
    if (!tap.inside) return paper;
    const double first = row[tap.firstByte + channel];
    const double second = row[tap.secondByte + channel];
    // Non-negative, so truncating the shifted value rounds half away from zero.
    return static_cast<int>(first * (1 - tap.fraction) + second * tap.fraction + 0.5);
}

// Sum of weight[g] x value[g]; four partial sums keep the adds independent, which
// matters in the innermost loop of the lens-table kernel.
double weightedSum(const double* weight, const double* value, int count) {
    double partial[4] = {0, 0, 0, 0};
    int g = 0;
    for (; g + 4 <= count; g += 4)
        for (int k = 0; k < 4; ++k)
            partial[k] += weight[g + k] * value[g + k];
    for (; g < count; ++g)
        partial[0] += weight[g] * value[g];
    return (partial[0] + partial[1]) + (partial[2] + partial[3]);
}

bool checkGeometry(const CanvasGeometry& geometry, UiService& ui) {
    if (geometry.valid && geometry.copyWidth() > 0 && geometry.copyHeight() > 0 && geometry.viewScale > 0 &&
        std::isfinite(geometry.viewScale))
        return true;
    ui.message(Str(kBadSizeMessage));
    return false;
}

bool acceptExposure(double exposure, UiService& ui) {
    if (exposure > 0 && std::isfinite(exposure)) return true;
    ui.message(Str(kExposureMessage));
    return false;
}

// ---------------------------------------------------------------------------------
// Lens-table kernel

class LensTableKernel final : public Kernel3D {
    static constexpr long long kRowsPerTask = 8;

public:
    bool prepare(InterlaceJob& job, const JobOptions& options, const ViewList& views,
                 const CanvasGeometry& geometry, UiService& ui) override {
        inputs_ = LensInputsOf(job);
        if (!AcceptLensInputs(inputs_, ui) || !acceptExposure(options.exposure, ui) ||
            !checkGeometry(geometry, ui))
            return false;
        exposure_ = options.exposure;
        const int n = inputs_.pixelsPerPeriod;
        pixelsPerView_ = n / inputs_.views;
        depthFactor_ = 2 * std::max(job.depth, 0) + 1;
        samplingScale_ = geometry.viewScale / depthFactor_;
        margin_ = geometry.margin;
        widthAtR_ = geometry.canvasWidthAtR;
        heightAtR_ = geometry.canvasHeightAtR;
        boundWidth_ = views.minViewWidth;
        paper_ = static_cast<std::uint8_t>(std::clamp(job.paperValue, 0, 255));
        return true;
    }

    void begin(const CopyWriter&) override {}

    void interlaceView(int view, const PixelView& viewPixels, const CopyWriter& writer) override {
        const int n = inputs_.pixelsPerPeriod;
        const LensValues lens = ComputeLensValues(inputs_);
        const LightTable table = BuildLightTable(inputs_, lens, view);
        const int first = (inputs_.views - 1 - view) * pixelsPerView_;
        const int count = pixelsPerView_;
        // E x T_v(i, g) for the positions the view owns: the same for every period and row.
        std::vector<double> weights(static_cast<size_t>(count) * n);
        for (int i = 0; i < count; ++i)
            for (int g = 0; g < n; ++g)
                weights[static_cast<size_t>(i) * n + g] = exposure_ * table.at(first + i, g);

        const int channels = std::min(viewPixels.channels, writer.canvas().channels);
        const int canvasChannels = writer.canvas().channels;
        // The view columns each period samples are the same on every row: found once.
        const long long periods = (widthAtR_ - 2 * margin_ + n - 1) / n;
        if (periods <= 0) return;
        std::vector<ColumnTap> taps(static_cast<size_t>(periods) * n);
        for (long long p = 0; p < periods; ++p) {
            const long long base = p * n / depthFactor_;
            for (int g = 0; g < n; ++g)
                taps[static_cast<size_t>(p) * n + g] =
                    tapAt(static_cast<double>(g + base) / samplingScale_, boundWidth_, viewPixels.channels);
        }
        // Workers take whole rows: neighbouring periods share cache lines of the canvas,
        // so splitting a row between threads would make them fight over those lines.
        platform::ParallelFor(0, heightAtR_, kRowsPerTask, [&](std::int64_t firstRow) {
            std::vector<double> darkness(static_cast<size_t>(n) * channels);
            std::uint8_t value[4] = {paper_, paper_, paper_, paper_};
            const long long endRow = std::min<long long>(firstRow + kRowsPerTask, heightAtR_);
            for (long long r = firstRow; r < endRow; ++r) {
                const std::uint8_t* row = viewPixels.bits + r * viewPixels.pitch;
                for (long long p = 0; p < periods; ++p) {
                    const ColumnTap* periodTaps = &taps[static_cast<size_t>(p) * n];
                    for (int g = 0; g < n; ++g)
                        for (int c = 0; c < channels; ++c)
                            darkness[static_cast<size_t>(c) * n + g] =
                                paper_ - sampleOf(periodTaps[g], row, c, paper_);
                    const long long periodStart = margin_ + p * n;
                    for (int i = 0; i < count; ++i) {
                        const double* weight = &weights[static_cast<size_t>(i) * n];
                        for (int c = 0; c < channels; ++c) {
                            const double* dark = &darkness[static_cast<size_t>(c) * n];
                            value[c] = clampToByte(paper_ - weightedSum(weight, dark, n));
                        }
                        for (int c = channels; c < canvasChannels && c < 4; ++c)
                            value[c] = value[0];
                        writer.put(periodStart + first + i, r, value);
                    }
                }
            }
        });
    }

    bool finish(const CopyWriter&, UiService&) override { return true; }

private:
    LensInputs inputs_;
    double exposure_ = 0;
    int pixelsPerView_ = 0;
    int depthFactor_ = 1;
    double samplingScale_ = 1;
    long long margin_ = 0;
    long long widthAtR_ = 0;
    long long heightAtR_ = 0;
    int boundWidth_ = 0;
    std::uint8_t paper_ = 255;
};

// ---------------------------------------------------------------------------------
// Ray-traced kernel

// The sums of the samples landing on each column of each row, zero to start with. The
// workers clear them a band of rows each: tens of megabytes cleared on one thread would
// be a serial step of every run.
template <typename Sum> class SampleSums {
public:
    SampleSums() = default;
    SampleSums(long long rows, long long rowLength)
        : values_(std::make_unique_for_overwrite<Sum[]>(static_cast<size_t>(rows * rowLength))) {
        platform::ClearRowsInParallel(values_.get(), rows, static_cast<size_t>(rowLength) * sizeof(Sum));
    }
    Sum* data() const { return values_.get(); }

private:
    std::unique_ptr<Sum[]> values_;
};

class RayTracedKernel final : public Kernel3D {
public:
    bool prepare(InterlaceJob& job, const JobOptions&, const ViewList& views, const CanvasGeometry& geometry,
                 UiService& ui) override {
        const long long points = (2LL * std::max(job.depth, 0) + 1) * job.pixelsPerPeriod; // K
        if (points > kMaxRayTracedDepthPoints) {
            ui.message(Str(kDepthMessage));
            return false;
        }
        const LensInputs inputs = LensInputsOf(job);
        if (!AcceptLensInputs(inputs, ui)) return false;
        if (CheckFineProfile(inputs, static_cast<int>(points)) != FineProfileProblem::none) {
            ui.message(Str(kNarrowLensMessage));
            return false;
        }
        if (!checkGeometry(geometry, ui)) return false;

        job.outputWidthMm = job.widthCm * 10;
        job.lensApertureWidth = 25.4 / inputs.lensesPerInch;
        margin_ = geometry.margin;
        widthAtR_ = geometry.canvasWidthAtR;
        heightAtR_ = geometry.canvasHeightAtR;
        viewScale_ = geometry.viewScale;
        boundWidth_ = views.minViewWidth;
        paper_ = static_cast<std::uint8_t>(std::clamp(job.paperValue, 0, 255));
        channels_ = std::clamp(job.channelCount, 1, 4);
        map_ = TraceRays(inputs, job.depth, geometry, job.widthCm, job.interlacingResolution);

        // The samples landing on a column are summed exactly and divided once at the
        // end: adding rounded shares of each sample would lose up to half a level per
        // ray, and a dark sample shared by many rays would vanish entirely. Two bytes
        // hold the sum while no column takes more than 257 rays.
        const std::int32_t mostHits =
            map_.hits.empty() ? 0 : *std::max_element(map_.hits.begin(), map_.hits.end());
        const long long rowLength = (widthAtR_ - 2 * margin_) * channels_;
        try {
            if (mostHits <= 65535 / 255)
                sums_ = SampleSums<std::uint16_t>(heightAtR_, rowLength);
            else
                sums_ = SampleSums<std::uint32_t>(heightAtR_, rowLength);
        } catch (const std::bad_alloc&) {
            ui.message(Str(kBitmapTooLargeMessage));
            return false;
        }
        return true;
    }

    void begin(const CopyWriter&) override {}

    void interlaceView(int view, const PixelView& viewPixels, const CopyWriter& writer) override {
        if (view < 0 || view >= static_cast<int>(map_.raysByEye.size())) return;
        const std::vector<RayMap::Ray>& rays = map_.raysByEye[view];
        std::vector<ColumnTap> taps(rays.size());
        for (size_t i = 0; i < rays.size(); ++i)
            taps[i] = tapAt(rays[i].sourceColumn / viewScale_, boundWidth_, viewPixels.channels);
        const int channels = std::min({viewPixels.channels, writer.canvas().channels, channels_});
        const long long rowLength = (widthAtR_ - 2 * margin_) * channels_;
        std::visit(
            [&](auto& sums) {
                // Rows are independent: each worker adds the samples of whole rows.
                platform::ParallelFor(0, heightAtR_, 1, [&](std::int64_t r) {
                    const std::uint8_t* row = viewPixels.bits + r * viewPixels.pitch;
                    auto* columnSums = sums.data() + r * rowLength;
                    for (size_t i = 0; i < rays.size(); ++i) {
                        auto* target = columnSums + rays[i].landing * channels_;
                        for (int c = 0; c < channels; ++c)
                            target[c] += static_cast<int>(sampleOf(taps[i], row, c, paper_));
                    }
                });
            },
            sums_);
    }

    bool finish(const CopyWriter& writer, UiService& ui) override {
        // Walk the columns once, one pending window message per step, and collect the
        // gaps no ray reached; then write the means and fill the gaps row by row.
        struct Gap {
            long long from, to; // last hit column before, first hit column after
        };
        std::vector<Gap> gaps;
        const std::vector<std::int32_t>& hits = map_.hits;
        const long long last = static_cast<long long>(hits.size()) - 2;
        long long lastFilled = 0;
        for (long long l = 0; l <= last; ++l) {
            if (ui.pump()) return false;
            const bool hit = hits[l] > 0;
            const bool nextHit = hits[l + 1] > 0;
            if (hit && !nextHit)
                lastFilled = l;
            else if (!hit && nextHit)
                gaps.push_back({lastFilled, l + 1});
        }
        const int channels = std::min(writer.canvas().channels, channels_);
        const long long pictureWidth = widthAtR_ - 2 * margin_;
        std::visit(
            [&](const auto& sums) {
                platform::ParallelFor(0, heightAtR_, 1, [&](std::int64_t r) {
                    std::uint8_t* picture = writer.firstCopy(margin_, r);
                    const int stride = writer.canvas().channels;
                    const auto* columnSums = sums.data() + r * pictureWidth * channels_;
                    for (long long x = 0; x < pictureWidth; ++x)
                        for (int c = 0; c < channels; ++c)
                            picture[x * stride + c] =
                                hits[x] > 0 ? clampToByte(static_cast<double>(columnSums[x * channels_ + c]) /
                                                          hits[x])
                                            : 0;
                    for (const Gap& gap : gaps) {
                        const long long middle = (gap.from + gap.to) / 2;
                        for (long long x = gap.from + 1; x <= middle; ++x)
                            std::copy_n(picture + gap.from * stride, stride, picture + x * stride);
                        for (long long x = middle + 1; x < gap.to; ++x)
                            std::copy_n(picture + gap.to * stride, stride, picture + x * stride);
                    }
                    for (long long x = 0; x < pictureWidth; ++x)
                        writer.spread(margin_ + x, r);
                });
            },
            sums_);
        return true;
    }

private:
    long long margin_ = 0;
    long long widthAtR_ = 0;
    long long heightAtR_ = 0;
    double viewScale_ = 1;
    int boundWidth_ = 0;
    int channels_ = 1;
    std::uint8_t paper_ = 255;
    RayMap map_;
    std::variant<SampleSums<std::uint16_t>, SampleSums<std::uint32_t>> sums_;
};

} // namespace

RayMap TraceRays(const LensInputs& inputs, int depth, const CanvasGeometry& geometry, double widthCm,
                 double interlacingResolution) {
    const int n = inputs.pixelsPerPeriod;
    const int depthFactor = 2 * std::max(depth, 0) + 1;
    const double pitch = 25.4 / inputs.lensesPerInch;
    const long long unroundedWidth = RoundHalfAway(widthCm * interlacingResolution / 2.54); // W0
    const double pixelsPerMm = unroundedWidth / (widthCm * 10);
    const double eyeDistance = static_cast<double>(RoundHalfAway(inputs.viewingDistance * pixelsPerMm));
    const double spacing = 2 * inputs.viewingDistance *
                           std::tan(std::atan(pitch / (2 * (inputs.thickness - inputs.radius)))) /
                           (inputs.views - 1);
    const std::vector<long long> eyes =
        EyePositions(inputs.views, unroundedWidth, RoundHalfAway(spacing * pixelsPerMm));
    const FineProfile profile = ComputeFineProfile(inputs, depthFactor * n);
    const double nu = inputs.refractiveIndex;
    const long long margin = geometry.margin;
    const long long widthAtR = geometry.canvasWidthAtR;
    const long long pictureWidth = widthAtR - 2 * margin;

    RayMap map;
    map.raysByEye.assign(inputs.views, {});
    // The eyes are traced apart (each on its own worker), then their landings counted.
    platform::ParallelFor(0, inputs.views, 1, [&](std::int64_t e) {
        std::vector<RayMap::Ray>& rays = map.raysByEye[e];
        for (long long a = margin; a < widthAtR - margin; a += n)
            for (int u = 0; u < n; ++u) {
                const int k = u * depthFactor; // profile point k + 1
                const long long x = u + a - margin;
                const LensEntry entry = EnterLens(std::atan2(static_cast<double>(eyes[e] - x), eyeDistance),
                                                  profile.slope[k], nu);
                if (!entry.passes) continue; // no light passes
                const long long shift = RoundHalfAway(std::sin(profile.slope[k] - entry.refracted) *
                                                      profile.height[k] * pixelsPerMm);
                // Rays are kept on the picture: a ray landing in a mark margin would
                // paint over the marks and, with copies, into the neighbouring copy.
                const long long landing = x + shift;
                if (landing < 0 || landing >= pictureWidth) continue;
                rays.push_back({a + u * depthFactor - margin, landing});
            }
    });
    // A column can be hit by up to N x n rays, so the count type must hold more than
    // a byte: a wrapped count would spoil the mean of the column.
    map.hits.assign(static_cast<size_t>(std::max(pictureWidth, 0LL)), 0);
    for (const std::vector<RayMap::Ray>& rays : map.raysByEye)
        for (const RayMap::Ray& ray : rays)
            ++map.hits[ray.landing];
    return map;
}

std::unique_ptr<Kernel3D> MakeLensTableKernel() {
    return std::make_unique<LensTableKernel>();
}
std::unique_ptr<Kernel3D> MakeRayTracedKernel() {
    return std::make_unique<RayTracedKernel>();
}

std::unique_ptr<Kernel3D> Make3DKernel(const JobOptions& options) {
    if (options.parallax3D) return MakeRayTracedKernel();
    return MakeLensTableKernel();
}

bool AcceptLensInputs(const LensInputs& inputs, UiService& ui) {
    const LensProblem problem = CheckLensInputs(inputs);
    if (problem == LensProblem::none) return true;
    ui.message(Str(LensProblemMessage(problem)));
    return false;
}

} // namespace lenticor
