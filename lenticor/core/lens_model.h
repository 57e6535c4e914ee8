// SPDX-License-Identifier: MIT
// The cylindrical-lens model of a 3D job: the lens values of a sheet and an image
// type, the light table of each view, the exposure, and the fine profile and eye
// geometry of the ray-traced kernel. Everything here is a pure function of its
// inputs; lengths are in millimetres, angles in radians.
#pragma once

#include "core/job_records.h"

#include <cstddef>
#include <vector>

namespace lenticor {

/// The sheet and image-type values the lens model reads.
struct LensInputs {
    double lensesPerInch = 0;   ///< lenses per inch of the sheet
    double radius = 0;          ///< curvature radius of a lens, mm
    double thickness = 0;       ///< thickness of the sheet, mm
    double refractiveIndex = 0; ///< refractive index of the sheet material
    double viewsDistance = 0;   ///< distance between neighbouring eye positions, mm
    double viewingDistance = 0; ///< distance of the viewer from the print, mm
    int views = 0;              ///< N, number of views
    int pixelsPerPeriod = 0;    ///< n, pixels under one lens
};

/// The lens-model inputs of the job's sheet and image type.
LensInputs LensInputsOf(const InterlaceJob& job);

/// Why a sheet and image type cannot drive the lens model.
enum class LensProblem {
    none,
    lensesPerInch,    ///< lenses per inch not above 0: no pitch
    radius,           ///< radius not above 0
    thickness,        ///< sheet not thicker than the lens radius: no aperture angle
    refractiveIndex,  ///< index not above 1: the lens does not refract
    viewCount,        ///< fewer than 2 views: no spacing between eye positions
    pixelsPerPeriod,  ///< fewer than 2 pixels per period
    viewsAbovePixels, ///< more views than pixels per period: a view would get no pixel
    viewingDistance,  ///< viewing distance or views distance negative, or any value not finite
    tooManyPixels,    ///< more than kMaxLensPixelsPerPeriod pixels per period
};

/// Largest n the lens model takes: its light tables hold n x n weights per view and
/// the exposure sums N of them, a cost that grows with n cubed.
inline constexpr int kMaxLensPixelsPerPeriod = 255;

/// Checks the inputs before anything divides by them. Returns the first problem found.
LensProblem CheckLensInputs(const LensInputs& inputs);

/// Number of the message that explains a problem in the string table (0 for none).
int LensProblemMessage(LensProblem problem);

/// Lens values of one sheet and image type.
struct LensValues {
    double pitch = 0;                    ///< p = 25.4 / lpi
    double halfApertureAngle = 0;        ///< th = atan(p / (2 (t - rc)))
    double apertureWidth = 0;            ///< a = 2 rc sin(th)
    double viewSpacing = 0;              ///< Pv limited to 2 Dv tan(th) / (N - 1)
    double spread = 0;                   ///< c0 = rc 2.4 / (n t)
    std::vector<double> profilePosition; ///< x(k), k = 1..n at index k - 1; point 1 on the positive side
    std::vector<double> profileSlope;    ///< ang(k) = asin(x(k) / rc)
    std::vector<double> profileHeight;   ///< ht(k), height of the lens surface above the print
    std::vector<double> viewDirection;   ///< dir(i), i = 1..N at index i - 1
};

/// Computes the lens values. The inputs must pass CheckLensInputs.
LensValues ComputeLensValues(const LensInputs& inputs);

/// Lens aperture width a = 2 rc sin(th) of the sheet alone, in mm, whatever the image
/// type (the flip parallax pass reads it for types the 3D model refuses); 0 when the
/// sheet has no aperture angle (lpi or radius not above 0, sheet not thicker than the
/// radius, values not finite).
double SheetApertureWidth(const LensInputs& inputs);

/// The light table T_v of one view: n x n weights, row r for lens point r + 1,
/// column g for the position g + 1 across the pitch.
class LightTable {
public:
    LightTable(int pixelsPerPeriod, std::vector<double> weights)
        : size_(pixelsPerPeriod), weights_(std::move(weights)) {}
    /// T_v(r, g).
    double at(int row, int column) const { return weights_[static_cast<std::size_t>(row) * size_ + column]; }
    /// Row r as n contiguous weights.
    const double* row(int row) const { return weights_.data() + static_cast<std::size_t>(row) * size_; }
    int size() const { return size_; }
    /// Sum of every weight.
    double sum() const;

private:
    int size_;
    std::vector<double> weights_;
};

/// Builds T_v for view v (0..N-1). The inputs must pass CheckLensInputs.
LightTable BuildLightTable(const LensInputs& inputs, const LensValues& lens, int view);

/// Exposure E = N n / S, S the sum of every light table. Returns 0 when the inputs
/// fail CheckLensInputs or S is not a positive finite number, so a caller never
/// divides by zero; a 3D run refuses an exposure that is not positive and finite.
double ComputeExposure(const LensInputs& inputs);

/// Lens profile with K points over the whole pitch, used by the ray-traced kernel.
struct FineProfile {
    std::vector<double> slope;  ///< ang(k), k = 1..K at index k - 1
    std::vector<double> height; ///< ht(k)
};

/// Why a fine profile cannot be built besides the problems of CheckLensInputs.
enum class FineProfileProblem { none, tooManyPoints, lensNarrowerThanPitch };

/// Largest K = (2d + 1) n the ray-traced kernel accepts.
inline constexpr int kMaxFineProfilePoints = 250;

/// Checks K and that the lens arc spans every point of the pitch (|x(k)| <= rc).
FineProfileProblem CheckFineProfile(const LensInputs& inputs, int points);

/// Builds the fine profile of K points. The inputs must pass both checks.
FineProfile ComputeFineProfile(const LensInputs& inputs, int points);

/// Eye positions in canvas columns of the ray-traced kernel, for i = 1..N at index
/// i - 1: centred on round(W0 / 2) and `spacing` columns apart.
std::vector<long long> EyePositions(int views, long long canvasWidth, long long spacing);

/// Light a ray keeps when it enters the lens at incidence `incidence` and leaves
/// refracted at `refracted` (Fresnel, mean of both polarisations).
double FresnelTransmission(double incidence, double refracted, double refractiveIndex);

/// A ray from an eye entering the curved lens surface.
struct LensEntry {
    bool passes = false;     ///< false when the ray grazes the surface or no light passes
    double refracted = 0;    ///< angle to the surface normal inside the sheet
    double transmission = 0; ///< FresnelTransmission of the entry
};

/// Refraction where a ray meets the lens surface. `eyeDirection` is the angle from the
/// vertical of the way back to the eye, positive towards larger columns; `surfaceSlope`
/// is ang(k) of the profile, positive where the normal leans towards smaller columns.
/// Inside the sheet the ray runs at `surfaceSlope - refracted` from the vertical
/// (positive: towards larger columns as it goes down).
LensEntry EnterLens(double eyeDirection, double surfaceSlope, double refractiveIndex);

} // namespace lenticor
