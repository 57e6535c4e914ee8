// SPDX-License-Identifier: MIT
#include "engine/depth.h"

#include "engine/transparency.h"

#include <algorithm>
#include <cmath>

namespace lumivex {

int depthValueOfByte(int g, bool scaled, int back, int forward) {
    // Out-of-range bytes are clamped first, so both results stay inside 0 .. 2550.
    g = std::clamp(g, 0, 255);
    if (!scaled) return 10 * g;
    back = std::clamp(back, 0, kMaxLayerDepth);
    forward = std::clamp(forward, 0, kMaxLayerDepth);
    // Back and forward are clamped to 0 .. 1000 and the result spans back x 2.55 .. forward x
    // 2.55: back 200, forward 800 gives 510 at g 0 and (51000 + 600 x 255) / 100 = 2040 at g 255.
    return std::clamp((back * 255 + (forward - back) * g) / 100, 0, kMaxPixelDepth);
}

Geometry3D compute3DGeometry(const Geometry3DInput& input) {
    Geometry3D g;
    JobGeometry& job = g.job;
    g.views = input.views;
    // A negative separator count counts as none, so there is always at least one set.
    g.sets = std::max(0, input.imageSetSeparators) + 1;
    g.lineScreen = input.lineScreen;
    g.resample = input.resample;
    job.N = g.views * g.sets;
    job.B = std::max(1, input.boost);
    // Without resampling every picture of a lenticule gets one pixel per lenticule: 5 views at
    // line screen 40 with one set give 200 pixels per unit.
    job.resolution = input.resample ? input.resampleResolution : input.views * input.lineScreen;
    if (!input.resample) job.resolution *= g.sets;
    const double B = job.B;
    const double R = job.resolution;
    // Shifts are half the parallax length at the boosted resolution: forward 1 at R 200 and B 1
    // gives 100 pixels.
    job.frontShift = roundHalf(B * input.forward * R * 0.5);
    job.rearShift = roundHalf(B * input.rear * R * 0.5);
    job.maxShift = std::max(job.frontShift, job.rearShift);
    job.scaleW = roundHalf(B * input.width * R);
    job.scaleH = job.heightPx = roundHalf(B * input.height * R);
    job.widthPx = job.scaleW;
    if (!input.viewFiles) {
        if (input.resample) {
            const double L = input.lineScreen;
            // Cut to whole lenticules of the line screen first: width 8.03 at L 40 keeps
            // floor(321.2) / 40 = 8.025 units.
            job.widthPx = roundHalf(std::floor(input.width * L) / L * B * R);
        } else {
            const std::int64_t lenticule = static_cast<std::int64_t>(job.N) * job.B;
            // Rounded down to whole lenticules of N x B pixels: scaleW 1603 with N x B = 5 gives
            // 1600.
            if (lenticule > 0) job.widthPx = lenticule * (job.scaleW / lenticule);
        }
    }
    // The actual sizes follow the final pixel sizes; with R at 0 they keep their defaults instead
    // of dividing by zero.
    if (R > 0) {
        job.actualW = static_cast<double>(job.widthPx) / R / B;
        job.actualH = static_cast<double>(job.heightPx) / R / B;
    }
    return g;
}

// Shifts are at most kMaxPictureSide (runs refuse larger ones): the products below are
// taken in 64 bits and the results fit an int.
int rearParallax(const Geometry3D& geometry, int view) {
    if (geometry.views < 2) return 0;
    const std::int64_t shift = geometry.job.rearShift;
    // Runs from -shift at view 0 to +shift at view V - 1, dividing toward zero: shift 100 with 5
    // views gives -100, -50, 0, 50, 100.
    return static_cast<int>((view * shift * 2) / (geometry.views - 1) - shift);
}

int forwardParallax(const Geometry3D& geometry, int view) {
    if (geometry.views < 2) return 0;
    const std::int64_t shift = geometry.job.frontShift;
    // The mirror of the rear parallax: +shift at view 0 down to -shift at the last view.
    return static_cast<int>(shift - (view * shift * 2) / (geometry.views - 1));
}

int layerOffset(const Geometry3D& geometry, int view, int depth, bool zeroLock) {
    if (zeroLock) return static_cast<int>(geometry.job.maxShift);
    const std::int64_t f = rearParallax(geometry, view);
    const std::int64_t r = forwardParallax(geometry, view);
    // Depth 0 takes maxShift plus the rear parallax and depth 1000 maxShift plus the forward
    // parallax; for views 0 .. V - 1 neither parallax exceeds maxShift in size, so the offset is
    // never negative.
    return static_cast<int>(geometry.job.maxShift + f + (r - f) * depth / kMaxLayerDepth);
}

std::int64_t shiftedSourceColumn(const Geometry3D& geometry, std::int64_t x, int offset, std::int64_t wm) {
    const std::int64_t denominator = std::max<std::int64_t>(1, geometry.shiftedWidthMax());
    // Maps the shifted space 0 .. scaleW + 2 maxShift - 1 onto source columns 0 .. wm; the
    // denominator is kept at 1 or more.
    return std::clamp<std::int64_t>(((x + offset) * wm) / denominator, 0, wm);
}

std::int64_t sourceRowOf(const Geometry3D& geometry, std::int64_t y, std::int64_t hm) {
    const std::int64_t denominator = std::max<std::int64_t>(1, geometry.job.scaleH - 1);
    // Maps output rows 0 .. scaleH - 1 onto source rows 0 .. hm, with the same guard against a
    // zero denominator.
    return std::clamp<std::int64_t>((y * hm) / denominator, 0, hm);
}

std::int64_t SplatPlacement::destination(std::int64_t j, int depth) const {
    const std::int64_t wm = std::max<std::int64_t>(1, sourceWidthMax);
    // Undoes the scaling of shiftedSourceColumn, then removes maxShift and the depth's share of
    // the rear-to-forward parallax on the 0 .. 2550 scale; the result may fall outside the row.
    return (j * shiftedWidthMax) / wm - maxShift - rear -
           (static_cast<std::int64_t>(forward - rear) * depth) / kMaxPixelDepth;
}

SplatPlacement splatPlacement(const Geometry3D& geometry, int view, std::int64_t sourceWidthMax) {
    SplatPlacement placement;
    placement.shiftedWidthMax = geometry.shiftedWidthMax();
    placement.sourceWidthMax = sourceWidthMax;
    placement.maxShift = static_cast<int>(geometry.job.maxShift);
    placement.rear = rearParallax(geometry, view);
    placement.forward = forwardParallax(geometry, view);
    return placement;
}

void DepthRowBuffer::resize(std::int64_t width) {
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(0, width));
    // A negative width gives an empty row; every array is zeroed again.
    colour_.assign(size, 0);
    depth_.assign(size, 0);
    weight_.assign(size, 0);
    filled_.assign(size, 0);
}

void DepthRowBuffer::clear() {
    // Only the flags are reset: stale colours and depths are harmless because `write` ignores the
    // depth of an unfilled column.
    std::fill(filled_.begin(), filled_.end(), std::uint8_t{0});
}

void DepthRowBuffer::write(std::int64_t x, std::uint32_t colour, int depth, std::uint8_t weight) {
    if (x < 0 || x >= width()) return;
    const auto i = static_cast<std::size_t>(x);
    // An equal depth overwrites, so of two pixels at the same depth the later one shows.
    if (filled_[i] && depth < depth_[i]) return;
    colour_[i] = colour;
    depth_[i] = depth;
    weight_[i] = weight;
    filled_[i] = 1;
}

std::uint32_t DepthRowBuffer::mergedOver(std::int64_t x, std::uint32_t below) const {
    if (x < 0 || x >= width() || !filled(x)) return below;
    const std::uint8_t w = weight(x);
    // Weight 0 is opaque and replaces `below` outright.
    return w > 0 ? blendPixels(below, colour(x), w) : colour(x);
}

void splatRow(const std::vector<SplatSample>& samples, const SplatPlacement& placement,
              DepthRowBuffer& buffer) {
    bool inRun = false;
    std::int64_t previousX = 0;
    SplatSample previous;
    for (std::size_t j = 0; j < samples.size(); ++j) {
        const SplatSample& sample = samples[j];
        if (!sample.present) {
            inRun = false;
            continue;
        }
        const std::int64_t x = placement.destination(static_cast<std::int64_t>(j), sample.depth);
        // Only consecutive present pixels that land on different columns leave a gap to fill.
        if (inRun && x != previousX) {
            // Fill the gap the depth change opened; only columns inside the row are visited.
            const std::int64_t middle = (previousX + x) / 2;
            const std::int64_t low = std::max<std::int64_t>(std::min(previousX, x) + 1, 0);
            const std::int64_t high = std::min<std::int64_t>(std::max(previousX, x) - 1, buffer.width() - 1);
            for (std::int64_t c = low; c <= high; ++c) {
                // With previousX 10 and x 16 the middle is 13: columns 11 and 12 take the earlier
                // pixel and 13 .. 15 the later; going leftward from 16 to 10, 14 and 15 take the
                // earlier one.
                const bool nearerPrevious = previousX < x ? c < middle : c > middle;
                const SplatSample& fill = nearerPrevious ? previous : sample;
                // Gap pixels go through the same depth test, so they never hide nearer pixels
                // already written.
                buffer.write(c, fill.colour, fill.depth, fill.weight);
            }
        }
        buffer.write(x, sample.colour, sample.depth, sample.weight);
        inRun = true;
        previousX = x;
        previous = sample;
    }
}

} // namespace lumivex
