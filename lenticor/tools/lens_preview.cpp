// SPDX-License-Identifier: MIT
// Rays from an eye through the lens sheet to the print, and the measures made of them.
#include "tools/lens_preview.h"

#include "core/canvas.h"
#include "core/flip_kernels.h"
#include "core/lens_model.h"
#include "platform/parallel_for.h"
#include "platform/replacement_file.h"
#include "tools/picture_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace lenticor {

namespace {

// Lengths in the layout and sheet are millimetres; resolutions and lens densities are per inch.
constexpr double kMmPerInch = 25.4;
constexpr std::uint8_t kPaper = 255; // what a ray that misses the print shows

// This rejects NaN, both infinities, zero and negative values.
bool finitePositive(double value) {
    return std::isfinite(value) && value > 0;
}

// One ray of an eye: where it meets the lens surface and where it lands on the print.
struct RayLanding {
    // false when EnterLens does not let the ray through the lens surface; the other members then
    // stay 0.
    bool passes = false;
    // Measured from the print's left edge.
    double landingMm = 0;
    // The transmission from EnterLens, used as the ray's share of light when columns are averaged.
    double weight = 0;
};

// The sheet's lenses: a lens edge on the first period of the print, one lens a pitch.
RayLanding traceRay(const PrintLayout& layout, const PreviewSheet& sheet, double eyeXmm, double eyeDistanceMm,
                    double surfaceXmm) {
    // Example: 60 lenses per inch gives a pitch of 25.4 / 60 ≈ 0.423 mm.
    const double pitch = kMmPerInch / sheet.lensesPerInch;
    const double rc = sheet.radius;
    // The lens grid is counted from interlacedLeftMm; floor gives negative indices for points left
    // of it, so the grid continues past the interlaced area.
    const double lens = std::floor((surfaceXmm - layout.interlacedLeftMm) / pitch);
    // The offset from the lens centre, in [-pitch/2, pitch/2).
    const double offset = surfaceXmm - (layout.interlacedLeftMm + (lens + 0.5) * pitch);
    // This is the surface height above the print. At the lens centre it equals the thickness. With
    // thickness 0.5, radius 0.3 and offset 0.2 it is 0.2 + √0.05 ≈ 0.424. The max keeps the root
    // defined when the offset exceeds the radius.
    const double height = (sheet.thickness - rc) + std::sqrt(std::max(rc * rc - offset * offset, 0.0));
    // The lens profile's slope is positive where the normal leans towards smaller columns.
    const double slope = std::asin(std::clamp(-offset / rc, -1.0, 1.0));
    // The angle from vertical of the direction from this surface point to the eye, measured from
    // the surface's own height.
    const double towardsEye = std::atan2(eyeXmm - surfaceXmm, eyeDistanceMm - height);
    const LensEntry entry = EnterLens(towardsEye, slope, sheet.refractiveIndex);
    RayLanding ray;
    if (!entry.passes) return ray;
    ray.passes = true;
    // slope - refracted is the refracted ray's angle from vertical. The ray falls through height
    // to reach the print.
    ray.landingMm = surfaceXmm + std::tan(slope - entry.refracted) * height;
    ray.weight = entry.transmission;
    return ray;
}

// Example: a 200 mm print seen at angle 0 puts the eye at 100 mm plus its own centre offset.
double eyeXmm(const EyePosition& eye, double printWidthMm) {
    return printWidthMm / 2 + eye.distanceMm * std::tan(eye.angle) + eye.centreOffsetMm;
}

// counts is a buffer reused across columns. A tie goes to the lowest view, because max_element
// returns the first maximum. The result is -1 when no ray of the column lies on a view.
int dominantView(const RayTrace& trace, int column, int views, std::vector<int>& counts) {
    counts.assign(static_cast<std::size_t>(std::max(views, 0)), 0);
    for (int r = 0; r < trace.raysPerColumn; ++r) {
        const int view = trace.viewOfRay[static_cast<std::size_t>(column) * trace.raysPerColumn + r];
        if (view >= 0 && view < views) ++counts[view];
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    if (most == counts.end() || *most == 0) return -1;
    return static_cast<int>(most - counts.begin());
}

// A tie goes to the lowest index. Empty or all-zero shares give -1.
int dominantOf(const std::vector<double>& shares) {
    const auto most = std::max_element(shares.begin(), shares.end());
    if (most == shares.end() || *most <= 0) return -1;
    return static_cast<int>(most - shares.begin());
}

} // namespace

int PrintLayout::viewAt(double xMm) const {
    const double atR = (xMm - interlacedLeftMm) * interlacingResolution / kMmPerInch;
    // The comparisons are negated so that NaN also gives -1, like any point outside the interlaced
    // area.
    if (!(xMm >= interlacedLeftMm) || !(xMm < interlacedLeftMm + interlacedWidthMm)) return -1;
    const long long column = static_cast<long long>(std::floor(atR));
    // column is never negative here. heldPositions repeats from copy to copy, which is why it is
    // indexed modulo its size.
    const long long position = heldPositions.empty()
                                   ? column % pixelsPerPeriod
                                   : heldPositions[static_cast<std::size_t>(column) % heldPositions.size()];
    // Period positions map to views in reverse. With 4 views and 8 pixels per period, position 0
    // gives view 3 and position 7 gives 3 - 28/8 = 0. The clamp keeps any held position inside the
    // view range.
    return std::clamp(views - 1 - static_cast<int>(position * views / pixelsPerPeriod), 0, views - 1);
}

// The strict comparison keeps the lower view when two angles are equally near.
int PrintLayout::intendedView(double angle) const {
    if (viewAngles.empty()) return -1;
    int nearest = 0;
    for (int v = 1; v < static_cast<int>(viewAngles.size()); ++v)
        if (std::abs(viewAngles[v] - angle) < std::abs(viewAngles[nearest] - angle)) nearest = v;
    return nearest;
}

// The eyes sit half the eye separation either side of the viewing line.
EyePosition LeftEye(double angle, double distanceMm) {
    return {angle, distanceMm, -kEyeSeparationMm / 2};
}

EyePosition RightEye(double angle, double distanceMm) {
    return {angle, distanceMm, kEyeSeparationMm / 2};
}

int PreviewProblemMessage(PreviewProblem problem) {
    switch (problem) {
    case PreviewProblem::none:
        return 0;
    case PreviewProblem::noPrint:
        return 980;
    case PreviewProblem::layout:
        return 981;
    case PreviewProblem::turnedStrips:
        return 982;
    case PreviewProblem::sheet:
        return 983;
    case PreviewProblem::lensNarrow:
        return 984;
    case PreviewProblem::eye:
        return 985;
    }
    // This is reached only by a value outside the named enumerators.
    return 0;
}

// Checks run in this order: layout, sheet, narrow lens, eye. The first problem found is returned.
// Requiring pixelsPerPeriod ≥ views gives each view at least one column per period.
PreviewProblem CheckPreview(const PrintLayout& layout, const PreviewSheet& sheet, const EyePosition& eye) {
    if (!finitePositive(layout.printResolution) || !finitePositive(layout.interlacingResolution) ||
        layout.views < 1 || layout.pixelsPerPeriod < layout.views ||
        !std::isfinite(layout.interlacedLeftMm) || !std::isfinite(layout.interlacedWidthMm))
        return PreviewProblem::layout;
    if (!finitePositive(sheet.lensesPerInch) || !finitePositive(sheet.radius) ||
        !finitePositive(sheet.thickness) || !std::isfinite(sheet.refractiveIndex) ||
        sheet.refractiveIndex <= 1)
        return PreviewProblem::sheet;
    // A radius below half the pitch cannot span a whole lens.
    if (sheet.radius < kMmPerInch / sheet.lensesPerInch / 2) return PreviewProblem::lensNarrow;
    // The eye must be farther from the print than the sheet is thick.
    if (!std::isfinite(eye.angle) || !std::isfinite(eye.centreOffsetMm) || !std::isfinite(eye.distanceMm) ||
        eye.distanceMm <= sheet.thickness)
        return PreviewProblem::eye;
    return PreviewProblem::none;
}

// The values follow PreviewSheet's member order: density, radius, thickness, index.
PreviewSheet PreviewSheetOf(const InterlaceJob& job) {
    return {job.lensesPerInch, job.lensRadius, job.thickness, job.refractiveIndex};
}

const InterlaceJob& FinalImageJobOf(const LenticorSession& session) {
    return session.finalImageRun ? session.finalImageRun->job : session.job;
}

// The default distance is used unless the job's distance is finite, positive and beyond the
// sheet's thickness.
double PreviewEyeDistanceOf(const InterlaceJob& job) {
    const bool usable =
        std::isfinite(job.viewingDistance) && job.viewingDistance > job.thickness && job.viewingDistance > 0;
    return usable ? job.viewingDistance : kDefaultEyeDistanceMm;
}

PrintLayout PrintLayoutOf(const LenticorSession& session, PreviewProblem* problem) {
    PrintLayout layout;
    // Without a print and its run, the default layout comes back with noPrint.
    if (!session.finalImage || !session.finalImageRun) {
        if (problem) *problem = PreviewProblem::noPrint;
        return layout;
    }
    const FinalImageRun& run = *session.finalImageRun;
    const InterlaceJob& job = run.job;
    layout.printResolution = job.printResolution;
    layout.interlacingResolution = job.interlacingResolution;
    layout.pixelsPerPeriod = job.pixelsPerPeriod;
    layout.views = job.views;
    // Only the run's minimum view sizes go into the canvas inputs.
    ViewList viewSizes;
    viewSizes.minViewWidth = run.minViewWidth;
    viewSizes.minViewHeight = run.minViewHeight;
    // Where the run put the periods: the canvas arithmetic of the job as it made the print.
    const CanvasGeometry geometry = ComputeCanvas(CanvasInputsOf(job, run.options, viewSizes));
    // The interlaced area keeps its default position and width unless the geometry is valid.
    // Example: marginLeft 10, R 600, P 1200 gives (9.5/600 + 0.5/1200) × 25.4 = 0.41275 mm.
    if (geometry.valid && finitePositive(job.interlacingResolution)) {
        // The final image samples the canvas at x R / P, so canvas column c is centred
        // c / R + 1 / (2P) from the print's left edge; its left edge lies half a column before.
        layout.interlacedLeftMm = ((geometry.marginLeft - 0.5) / job.interlacingResolution +
                                   (finitePositive(job.printResolution) ? 0.5 / job.printResolution : 0)) *
                                  kMmPerInch;
        // The width covers every copy across the canvas, not just one.
        layout.interlacedWidthMm = static_cast<double>(geometry.copyWidth() * geometry.copiesAcross) *
                                   kMmPerInch / job.interlacingResolution;
    }
    // For flip jobs with parallax correction, each copy column starts at c mod n. Each parallax
    // step then overwrites the n columns starting at its far and near columns, counted from the
    // copy's own start once the margin is removed.
    if (geometry.valid && job.modeFlip && run.options.flipParallaxCorrection && job.pixelsPerPeriod > 0) {
        const long long copyColumns = geometry.copyWidth();
        const int n = job.pixelsPerPeriod;
        layout.heldPositions.resize(static_cast<std::size_t>(std::max(copyColumns, 0LL)));
        for (long long c = 0; c < copyColumns; ++c)
            layout.heldPositions[c] = static_cast<int>(c % n);
        for (const ParallaxStep& step : FlipParallaxSteps(job, geometry))
            for (int i = 1; i <= n; ++i) {
                const long long far = step.farStart - geometry.margin + i - 1;
                const long long near = step.nearStart - geometry.margin + i - 1;
                // Table entries are 1-based. Far columns take table[i-1] - 1, and near columns
                // take the table read backwards, n - table[n-i]. With n 4 and table {1,2,3,4},
                // both get 0 to 3.
                if (far >= 0 && far < copyColumns) layout.heldPositions[far] = step.table[i - 1] - 1;
                if (near >= 0 && near < copyColumns) layout.heldPositions[near] = n - step.table[n - i];
            }
    }
    // When the lens inputs are refused, viewAngles stays empty and intendedView gives -1.
    LensInputs inputs = LensInputsOf(job);
    if (CheckLensInputs(inputs) == LensProblem::none)
        layout.viewAngles = ComputeLensValues(inputs).viewDirection;

    PreviewProblem found = PreviewProblem::none;
    // Rays are traced across the width only, so strips that run across or are rotated cannot be
    // shown.
    if (job.horizontalStrips || (job.modeFlip && run.options.horizontalOrientation) ||
        (job.rotateCanvas && job.rotationAngle != 0))
        found = PreviewProblem::turnedStrips;
    else
        found = CheckPreview(layout, PreviewSheetOf(job), EyePosition{});
    // The check used the job's sheet and a default eye, both of which the preview lets the person
    // change. Only layout and strip problems remain.
    if (found == PreviewProblem::sheet || found == PreviewProblem::lensNarrow || found == PreviewProblem::eye)
        found = PreviewProblem::none; // a sheet the person can still set in the preview
    if (problem) *problem = found;
    return layout;
}

RayTrace TraceEye(const PrintLayout& layout, const PreviewSheet& sheet, const EyePosition& eye,
                  double printWidthMm, const PreviewSampling& sampling, double columnWidthMm) {
    RayTrace trace;
    // The column width is the one given, or else the print pitch divided by at least one column
    // per lens.
    trace.columnWidthMm =
        columnWidthMm > 0 ? columnWidthMm : layout.pitchMm() / std::max(sampling.columnsPerLens, 1);
    trace.raysPerColumn = std::max(sampling.raysPerColumn, 1);
    trace.columns = static_cast<int>(std::ceil(printWidthMm / trace.columnWidthMm));
    const std::size_t rays = static_cast<std::size_t>(trace.columns) * trace.raysPerColumn;
    // A NaN landing, weight 0 and view -1 mark a ray that never reached the print; these stay when
    // the loop skips it.
    trace.landingMm.assign(rays, std::numeric_limits<float>::quiet_NaN());
    trace.weight.assign(rays, 0);
    trace.viewOfRay.assign(rays, -1);
    const double eyeX = eyeXmm(eye, printWidthMm);
    // Each column writes only its own slots, so the columns can run in parallel without locking.
    platform::ParallelFor(0, trace.columns, 1, [&](std::int64_t column) {
        for (int r = 0; r < trace.raysPerColumn; ++r) {
            // Rays sit evenly inside their column. With 4 rays they fall at 0.125, 0.375, 0.625
            // and 0.875 of its width.
            const double surfaceX = (column + (r + 0.5) / trace.raysPerColumn) * trace.columnWidthMm;
            const RayLanding ray = traceRay(layout, sheet, eyeX, eye.distanceMm, surfaceX);
            if (!ray.passes || !(ray.landingMm >= 0) || !(ray.landingMm < printWidthMm)) continue;
            const std::size_t at = static_cast<std::size_t>(column) * trace.raysPerColumn + r;
            trace.landingMm[at] = static_cast<float>(ray.landingMm);
            trace.weight[at] = static_cast<float>(ray.weight);
            // A landing outside the interlaced area still records its place, with view -1.
            trace.viewOfRay[at] = static_cast<std::int16_t>(layout.viewAt(ray.landingMm));
        }
    });
    return trace;
}

// Shares count rays, not weights, and are fractions of the rays that landed on a view. When none
// did, every share stays 0.
std::vector<double> ViewShares(const RayTrace& trace, int views) {
    std::vector<double> shares(static_cast<std::size_t>(std::max(views, 0)), 0.0);
    double total = 0;
    for (std::int16_t view : trace.viewOfRay)
        if (view >= 0 && view < views) {
            shares[view] += 1;
            total += 1;
        }
    if (total > 0)
        for (double& share : shares)
            share /= total;
    return shares;
}

double Crosstalk(const RayTrace& trace, int views, int view) {
    const std::vector<double> shares = ViewShares(trace, views);
    const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
    // Nothing landed, or the view is out of range (such as intendedView -1), counts as full
    // crosstalk. Rays without a view do not count either way.
    if (total <= 0 || view < 0 || view >= views) return 1;
    return 1 - shares[view];
}

std::vector<FlipChange> FlipAngles(const PrintLayout& layout, const PreviewSheet& sheet, double distanceMm,
                                   double printWidthMm, const AngleSweep& sweep) {
    std::vector<FlipChange> changes;
    // NaN or a non-positive step, or an empty range, gives no changes.
    if (!(sweep.step > 0) || !(sweep.to > sweep.from)) return changes;
    const PreviewSampling sampling{1, 8}; // the view seen most needs no finer rays
    int previous = -1;
    double previousAngle = sweep.from;
    // The sweep starts at from and reaches to only on an exact multiple. From -10 to 10 in steps
    // of 3 gives 6 steps: -10, -7, …, 8.
    const long long steps = static_cast<long long>(std::floor((sweep.to - sweep.from) / sweep.step));
    for (long long i = 0; i <= steps; ++i) {
        const double angle = sweep.from + i * sweep.step;
        const RayTrace trace = TraceEye(layout, sheet, {angle, distanceMm, 0}, printWidthMm, sampling);
        const int seen = dominantOf(ViewShares(trace, layout.views));
        // A change sits midway between this angle and the last angle where a view was seen. Angles
        // with no view are skipped and do not break the run.
        if (seen >= 0 && previous >= 0 && seen != previous)
            changes.push_back({(angle + previousAngle) / 2, previous, seen});
        if (seen >= 0) {
            previous = seen;
            previousAngle = angle;
        }
    }
    return changes;
}

std::optional<double> BandingPeriodMm(const PrintLayout& layout, const PreviewSheet& sheet,
                                      const EyePosition& eye, double printWidthMm) {
    const double sheetPitch = kMmPerInch / sheet.lensesPerInch;
    const double printPitch = layout.pitchMm();
    const PreviewSampling sampling{1, 16};
    // With the column width equal to the sheet pitch, each column is exactly one lens.
    const RayTrace trace = TraceEye(layout, sheet, eye, printWidthMm, sampling, sheetPitch);
    // Where the light of each lens lands, in periods of the print, unwrapped from lens to lens.
    std::vector<double> lensIndex;
    std::vector<double> phase;
    double unwrapped = 0;
    double last = std::numeric_limits<double>::quiet_NaN();
    for (int column = 0; column < trace.columns; ++column) {
        const double lensLeft = column * sheetPitch;
        // Lenses not wholly inside the interlaced area are left out of the fit.
        if (lensLeft < layout.interlacedLeftMm ||
            lensLeft + sheetPitch > layout.interlacedLeftMm + layout.interlacedWidthMm)
            continue;
        // The mean of a circular quantity: each ray's place in its period as an angle.
        double sine = 0;
        double cosine = 0;
        for (int r = 0; r < trace.raysPerColumn; ++r) {
            const float landing = trace.landingMm[static_cast<std::size_t>(column) * trace.raysPerColumn + r];
            if (std::isnan(landing)) continue;
            const double turn = 2 * M_PI * (landing - layout.interlacedLeftMm) / printPitch;
            sine += std::sin(turn);
            cosine += std::cos(turn);
        }
        // A lens with no landed ray is skipped. Opposed rays that cancel out exactly are skipped
        // too.
        if (sine == 0 && cosine == 0) continue;
        // The place within a period, in (-0.5, 0.5].
        const double place = std::atan2(sine, cosine) / (2 * M_PI);
        if (std::isnan(last))
            unwrapped = place;
        else
            unwrapped += std::remainder(place - last, 1.0);
        last = place;
        lensIndex.push_back(column);
        phase.push_back(unwrapped);
    }
    // The lens indices of a fit are distinct, so with two or more the variance is positive.
    if (lensIndex.size() < 2) return std::nullopt;
    // Least-squares drift in periods per lens.
    const double count = static_cast<double>(lensIndex.size());
    const double meanX = std::accumulate(lensIndex.begin(), lensIndex.end(), 0.0) / count;
    const double meanY = std::accumulate(phase.begin(), phase.end(), 0.0) / count;
    double covariance = 0;
    double variance = 0;
    for (std::size_t i = 0; i < lensIndex.size(); ++i) {
        covariance += (lensIndex[i] - meanX) * (phase[i] - meanY);
        variance += (lensIndex[i] - meanX) * (lensIndex[i] - meanX);
    }
    // The drift's direction is dropped; only its size sets the period.
    const double drift = std::abs(covariance / variance);
    // Example: a pitch of 0.423 mm and a drift of 0.01 periods per lens give 42.3 mm. A drift of 0
    // gives infinity, which is refused below.
    const double period = sheetPitch / drift;
    // Bands longer than 100 print widths are treated as no banding.
    if (!std::isfinite(period) || period > 100 * printWidthMm) return std::nullopt;
    return period;
}

// Any unusable input returns early and leaves the preview empty. Otherwise each preview row is the
// mean of a band of print rows one column width tall, so preview pixels are as tall as they are
// wide in millimetres.
LensPreview::LensPreview(FIBITMAP* print, const PrintLayout& layout, const PreviewSampling& sampling)
    : layout_(layout), sampling_(sampling) {
    const PictureRowReader reader(print, true);
    if (!reader.valid() || !finitePositive(layout.printResolution) || layout.pixelsPerPeriod <= 0 ||
        !finitePositive(layout.interlacingResolution))
        return;
    printColumns_ = reader.width();
    printWidthMm_ = printColumns_ * kMmPerInch / layout.printResolution;
    columnWidthMm_ = layout.pitchMm() / std::max(sampling.columnsPerLens, 1);
    columns_ = static_cast<int>(std::ceil(printWidthMm_ / columnWidthMm_));
    const double printRowsPerRow = columnWidthMm_ * layout.printResolution / kMmPerInch;
    // Example: columns of 0.106 mm at 600 dpi span 2.5 print rows, so a 1000-row print gives 400
    // rows. There is always at least 1.
    rows_ = std::max(1, static_cast<int>(std::lround(reader.height() / printRowsPerRow)));
    rowMeans_.assign(static_cast<std::size_t>(rows_) * printColumns_ * 3, 0);
    const std::size_t rowBytes = static_cast<std::size_t>(printColumns_) * 3;
    platform::ParallelFor(0, rows_, 1, [&](std::int64_t row) {
        // top is clamped to the last row, and end is always above top, so every band reads at
        // least one row.
        const int top = std::min(static_cast<int>(std::floor(row * printRowsPerRow)), reader.height() - 1);
        const int end =
            std::clamp(static_cast<int>(std::floor((row + 1) * printRowsPerRow)), top + 1, reader.height());
        PictureRows band;
        reader.read(top, end - top, band);
        std::vector<std::uint32_t> sums(rowBytes, 0);
        for (int y = 0; y < band.rows; ++y) {
            const std::uint8_t* bytes = band.row(y);
            for (std::size_t i = 0; i < rowBytes; ++i)
                sums[i] += bytes[i];
        }
        std::uint8_t* out = rowMeans_.data() + static_cast<std::size_t>(row) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i)
            out[i] = static_cast<std::uint8_t>((sums[i] + band.rows / 2) / std::max(band.rows, 1));
    });
}

EyePicture LensPreview::look(const PreviewSheet& sheet, const EyePosition& eye) const {
    EyePicture picture;
    // An empty preview gives a default picture with no pixels.
    if (empty()) return picture;
    const RayTrace trace = TraceEye(layout_, sheet, eye, printWidthMm_, sampling_, columnWidthMm_);
    picture.width = trace.columns;
    picture.height = rows_;
    // Every pixel starts as paper; a column whose total weight stays 0 keeps it.
    picture.rgb.assign(static_cast<std::size_t>(picture.width) * picture.height * 3, kPaper);
    picture.viewByColumn.assign(picture.width, -1);
    std::vector<int> counts;
    for (int column = 0; column < trace.columns; ++column)
        picture.viewByColumn[column] = dominantView(trace, column, layout_.views, counts);
    // The direction of this eye itself from the print's centre: a person's two eyes look
    // from two directions and are meant to see two views.
    picture.intendedView = layout_.intendedView(
        std::atan2(eye.distanceMm * std::tan(eye.angle) + eye.centreOffsetMm, eye.distanceMm));
    // Crosstalk is taken against the view this eye should see, while seenView is the view seen
    // most over all rays.
    picture.crosstalk = Crosstalk(trace, layout_.views, picture.intendedView);
    picture.seenView = dominantOf(ViewShares(trace, layout_.views));

    // Each column is the light-weighted mean of its rays; a ray off the print shows paper.
    const double pixelsPerMm = layout_.printResolution / kMmPerInch;
    const std::size_t rowBytes = static_cast<std::size_t>(printColumns_) * 3;
    platform::ParallelFor(0, rows_, 1, [&](std::int64_t row) {
        const std::uint8_t* source = rowMeans_.data() + static_cast<std::size_t>(row) * rowBytes;
        std::uint8_t* out = picture.rgb.data() + static_cast<std::size_t>(row) * picture.width * 3;
        for (int column = 0; column < trace.columns; ++column) {
            double sums[3] = {0, 0, 0};
            double total = 0;
            for (int r = 0; r < trace.raysPerColumn; ++r) {
                const std::size_t at = static_cast<std::size_t>(column) * trace.raysPerColumn + r;
                const float landing = trace.landingMm[at];
                // A ray that missed adds paper with a weight of 1. A landed ray adds its print
                // colour weighted by its transmission.
                if (std::isnan(landing)) {
                    for (double& sum : sums)
                        sum += kPaper;
                    total += 1;
                    continue;
                }
                const double weight = trace.weight[at];
                // The landing becomes a print column, clamped to the print's width.
                const int x = std::clamp(static_cast<int>(landing * pixelsPerMm), 0, printColumns_ - 1);
                for (int c = 0; c < 3; ++c)
                    sums[c] += weight * source[static_cast<std::size_t>(x) * 3 + c];
                total += weight;
            }
            if (total <= 0) continue;
            for (int c = 0; c < 3; ++c)
                out[column * 3 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(sums[c] / total), 0L, 255L));
        }
    });
    return picture;
}

bool WriteEyePicture(const EyePicture& picture, const std::filesystem::path& path) {
    // The result is false for an empty picture, and also when allocation, PNG encoding, taking the
    // memory or writing the file fails.
    if (picture.width <= 0 || picture.height <= 0) return false;
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(picture.width, picture.height, 24));
    if (!bitmap) return false;
    for (int y = 0; y < picture.height; ++y) {
        // FreeImage keeps rows from the bottom and pixels as B, G, R.
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), picture.height - 1 - y);
        const std::uint8_t* source = picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3;
        for (int x = 0; x < picture.width; ++x) {
            row[x * 3 + FI_RGBA_RED] = source[x * 3];
            row[x * 3 + FI_RGBA_GREEN] = source[x * 3 + 1];
            row[x * 3 + FI_RGBA_BLUE] = source[x * 3 + 2];
        }
    }
    platform::FreeImageMemory memory(FreeImage_OpenMemory());
    if (!memory || !FreeImage_SaveToMemory(FIF_PNG, bitmap.get(), memory.get(), PNG_DEFAULT)) return false;
    BYTE* bytes = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.get(), &bytes, &size)) return false;
    // The encoded bytes are copied into the string before the memory stream is released.
    return platform::writeFileAtomically(path, std::string(reinterpret_cast<const char*>(bytes), size));
}

} // namespace lenticor
