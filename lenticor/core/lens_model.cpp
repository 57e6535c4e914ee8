// SPDX-License-Identifier: MIT
// Lens values, light tables, exposure and the ray-traced kernel's lens geometry.
#include "core/lens_model.h"

#include <cmath>
#include <numeric>

namespace lenticor {

namespace {

// One inch in millimetres; the pitch is p = 25.4 / lpi, so 60 lpi gives about 0.4233 mm.
constexpr double kMillimetresPerInch = 25.4;
// The exit angle given to rays the lens reflects totally; steeper incidences miss the lens.
constexpr double kTotalReflectionAngle = 1.57;
// Samples of the Gaussian across the angle interval of one light-table entry.
constexpr int kSpreadSamples = 20;

// Only the six double inputs are tested; views and pixelsPerPeriod are ints and cannot be
// non-finite.
bool allFinite(const LensInputs& in) {
    return std::isfinite(in.lensesPerInch) && std::isfinite(in.radius) && std::isfinite(in.thickness) &&
           std::isfinite(in.refractiveIndex) && std::isfinite(in.viewsDistance) &&
           std::isfinite(in.viewingDistance);
}

// th = atan(p / (2 (t - rc))), the half aperture angle of a lens.
double halfApertureAngle(double pitch, double thickness, double radius) {
    // Needs t > rc: at t == rc the divisor is zero, and below it the angle turns negative.
    // CheckLensInputs and SheetApertureWidth both refuse such sheets before calling.
    return std::atan(pitch / (2 * (thickness - radius)));
}

} // namespace

LensInputs LensInputsOf(const InterlaceJob& job) {
    LensInputs inputs;
    inputs.lensesPerInch = job.lensesPerInch;
    inputs.radius = job.lensRadius;
    inputs.thickness = job.thickness;
    inputs.refractiveIndex = job.refractiveIndex;
    inputs.viewsDistance = job.viewsDistance;
    inputs.viewingDistance = job.viewingDistance;
    inputs.views = job.views;
    inputs.pixelsPerPeriod = job.pixelsPerPeriod;
    return inputs;
}

LensProblem CheckLensInputs(const LensInputs& in) {
    // The finiteness test runs first, so any NaN or infinity is reported as a viewingDistance
    // problem whatever field holds it. Later tests return in order, so only the first problem is
    // reported.
    if (!allFinite(in) || in.viewingDistance < 0 || in.viewsDistance < 0) return LensProblem::viewingDistance;
    if (in.lensesPerInch <= 0) return LensProblem::lensesPerInch;
    if (in.radius <= 0) return LensProblem::radius;
    if (in.thickness <= in.radius) return LensProblem::thickness;
    if (in.refractiveIndex <= 1) return LensProblem::refractiveIndex;
    if (in.views < 2) return LensProblem::viewCount;
    if (in.pixelsPerPeriod < 2) return LensProblem::pixelsPerPeriod;
    // Each view needs at least one of the n pixels of a period.
    if (in.views > in.pixelsPerPeriod) return LensProblem::viewsAbovePixels;
    if (in.pixelsPerPeriod > kMaxLensPixelsPerPeriod) return LensProblem::tooManyPixels;
    return LensProblem::none;
}

int LensProblemMessage(LensProblem problem) {
    switch (problem) {
    case LensProblem::none:
        return 0;
    case LensProblem::lensesPerInch:
        return 921;
    case LensProblem::radius:
        return 922;
    case LensProblem::thickness:
        return 923;
    case LensProblem::refractiveIndex:
        return 924;
    case LensProblem::viewCount:
        return 925;
    case LensProblem::pixelsPerPeriod:
        return 926;
    case LensProblem::viewsAbovePixels:
        return 927;
    case LensProblem::viewingDistance:
        return 928;
    case LensProblem::tooManyPixels:
        return 931;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

LensValues ComputeLensValues(const LensInputs& in) {
    LensValues lens;
    const double rc = in.radius;
    const double t = in.thickness;
    const int n = in.pixelsPerPeriod;
    const int views = in.views;
    lens.pitch = kMillimetresPerInch / in.lensesPerInch;
    lens.halfApertureAngle = halfApertureAngle(lens.pitch, t, rc);
    lens.apertureWidth = 2 * rc * std::sin(lens.halfApertureAngle);
    // The widest spacing fans the N eyes across the lens's full viewing cone 2 Dv tan(th) at
    // distance Dv. For example, Dv = 500, tan(th) = 0.1 and N = 4 give 2·500·0.1/3 ≈ 33.3 mm, so a
    // requested 40 mm is cut to 33.3. N ≥ 2 keeps the divisor non-zero.
    const double widestSpacing = 2 * in.viewingDistance * std::tan(lens.halfApertureAngle) / (views - 1);
    lens.viewSpacing = in.viewsDistance > widestSpacing ? widestSpacing : in.viewsDistance;
    lens.spread = rc * 2.4 / (n * t);

    lens.profilePosition.resize(n);
    lens.profileSlope.resize(n);
    lens.profileHeight.resize(n);
    for (int k = 1; k <= n; ++k) {
        // Spreads n points evenly over the aperture, centred on the lens axis, with point 1 on the
        // positive side. For n = 4 and a = 0.4 this gives 0.15, 0.05, -0.05 and -0.15. Every |x|
        // stays below a/2 = rc sin(th) ≤ rc, so asin and sqrt stay defined.
        const double x = ((n + 1) / 2.0 - k) * lens.apertureWidth / n;
        lens.profilePosition[k - 1] = x;
        lens.profileSlope[k - 1] = std::asin(x / rc);
        // The circle's centre sits t - rc above the print, so the surface height is that plus the
        // circle's half-chord.
        lens.profileHeight[k - 1] = (t - rc) + std::sqrt(rc * rc - x * x);
    }
    lens.viewDirection.resize(views);
    for (int i = 1; i <= views; ++i)
        lens.viewDirection[i - 1] =
            std::atan2((i - (views + 1) / 2.0) * lens.viewSpacing, in.viewingDistance);
    return lens;
}

double SheetApertureWidth(const LensInputs& in) {
    const bool finite =
        std::isfinite(in.lensesPerInch) && std::isfinite(in.radius) && std::isfinite(in.thickness);
    if (!finite || in.lensesPerInch <= 0 || in.radius <= 0 || in.thickness <= in.radius) return 0;
    return 2 * in.radius *
           std::sin(halfApertureAngle(kMillimetresPerInch / in.lensesPerInch, in.thickness, in.radius));
}

double LightTable::sum() const {
    return std::accumulate(weights_.begin(), weights_.end(), 0.0);
}

LightTable BuildLightTable(const LensInputs& in, const LensValues& lens, int view) {
    const int n = in.pixelsPerPeriod;
    const double a = lens.apertureWidth;
    const double p = lens.pitch;
    const double c0 = lens.spread;
    const double direction = lens.viewDirection[view];
    std::vector<double> weights(static_cast<size_t>(n) * n);
    for (int r = 0; r < n; ++r) {
        const double slope = lens.profileSlope[r];
        const double height = lens.profileHeight[r];
        for (int g = 0; g < n; ++g) {
            // Lens point k = r + 1 and pitch position j = g + 1.
            const double lateral = (r * a - g * p) / (n - 1) + (p - a) / 2;
            // This is Snell's law at the surface: the index times the sine of the inner ray's
            // angle, taken against the tilted surface normal.
            const double sine = in.refractiveIndex * std::sin(std::atan2(lateral, height) + slope);
            // When |sine| ≥ 1 there is no refracted ray, and the fixed total-reflection angle is
            // used instead.
            const double exitAngle = std::abs(sine) < 1 ? std::asin(sine) - slope : kTotalReflectionAngle;
            const double w = exitAngle - direction - c0;
            double total = 0;
            for (int l = 0; l < kSpreadSamples; ++l) {
                // z runs from w/c0 to w/c0 + 2. When the exit angle equals the view direction, w =
                // -c0, so z spans -1..1 and the weight is largest.
                const double z = (l * 2 * c0 / (kSpreadSamples - 1) + w) / c0;
                total += std::exp(-z * z);
            }
            // This is the mean of the samples, so each weight lies in (0, 1]. The weights are
            // stored row-major, one row per lens point.
            weights[static_cast<size_t>(r) * n + g] = total / kSpreadSamples;
        }
    }
    return LightTable(n, std::move(weights));
}

double ComputeExposure(const LensInputs& in) {
    // Inputs are checked before ComputeLensValues and BuildLightTable can divide by them.
    if (CheckLensInputs(in) != LensProblem::none) return 0;
    const LensValues lens = ComputeLensValues(in);
    double total = 0;
    for (int v = 0; v < in.views; ++v)
        total += BuildLightTable(in, lens, v).sum();
    // !(total > 0) also rejects NaN.
    if (!(total > 0) || !std::isfinite(total)) return 0;
    // For example, N = 4, n = 8 and S = 16 give E = 2.
    const double exposure = static_cast<double>(in.views) * in.pixelsPerPeriod / total;
    return std::isfinite(exposure) ? exposure : 0;
}

FineProfileProblem CheckFineProfile(const LensInputs& in, int points) {
    // The lens inputs themselves are not checked here; the caller must run CheckLensInputs first,
    // because lensesPerInch divides.
    if (points > kMaxFineProfilePoints) return FineProfileProblem::tooManyPoints;
    const double pitch = kMillimetresPerInch / in.lensesPerInch;
    // The outermost points sit (K - 1) / (2K) of a pitch from the lens axis.
    const double outermost = (points - 1) * pitch / (2.0 * points);
    if (outermost > in.radius) return FineProfileProblem::lensNarrowerThanPitch;
    return FineProfileProblem::none;
}

FineProfile ComputeFineProfile(const LensInputs& in, int points) {
    FineProfile profile;
    const double rc = in.radius;
    const double pitch = kMillimetresPerInch / in.lensesPerInch;
    profile.slope.resize(points);
    profile.height.resize(points);
    for (int k = 1; k <= points; ++k) {
        // Unlike ComputeLensValues, the points cover the whole pitch rather than the aperture,
        // pitch / K apart.
        const double x = ((points + 1) / 2.0 - k) * pitch / points;
        profile.slope[k - 1] = std::asin(x / rc);
        profile.height[k - 1] = (in.thickness - rc) + std::sqrt(rc * rc - x * x);
    }
    return profile;
}

std::vector<long long> EyePositions(int views, long long canvasWidth, long long spacing) {
    std::vector<long long> eyes(views);
    // llround rounds halves away from zero, so a width of 1001 gives centre 501.
    const long long centre = std::llround(canvasWidth / 2.0);
    for (int i = 1; i <= views; ++i) {
        // Odd N puts the middle eye on the centre: N = 3, spacing 10 and centre 500 give 490, 500,
        // 510. Even N straddles it by half a spacing: N = 4 gives 485, 495, 505, 515.
        if (views % 2 == 1)
            eyes[i - 1] = centre + (i - (views + 1) / 2) * spacing;
        else
            eyes[i - 1] = centre - std::llround(spacing / 2.0) + (i - views / 2) * spacing;
    }
    return eyes;
}

double FresnelTransmission(double incidence, double refracted, double nu) {
    const double cosIn = std::cos(incidence);
    const double cosOut = std::cos(refracted);
    const double perpendicular = (1 / cosIn - nu / cosOut) / (nu / cosOut + 1 / cosIn);
    const double parallel = (cosIn - nu * cosOut) / (nu * cosOut + cosIn);
    // Transmission is one less the mean of the squared reflection amplitudes. At normal incidence
    // with nu = 1.5 both amplitudes are -0.2, so it is 0.96.
    return 1 - (perpendicular * perpendicular + parallel * parallel) / 2;
}

LensEntry EnterLens(double eyeDirection, double surfaceSlope, double nu) {
    LensEntry entry;
    const double incidence = eyeDirection + surfaceSlope;
    // The negated test also rejects a NaN incidence. The entry then keeps passes = false.
    if (!(std::abs(incidence) <= kTotalReflectionAngle)) return entry;
    // With nu > 1 the argument of asin stays within -1..1.
    entry.refracted = std::asin(std::sin(incidence) / nu);
    entry.transmission = FresnelTransmission(incidence, entry.refracted, nu);
    entry.passes = entry.transmission != 0;
    return entry;
}

} // namespace lenticor
