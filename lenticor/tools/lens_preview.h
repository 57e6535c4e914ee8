// SPDX-License-Identifier: MIT
// What a viewer sees through the lens sheet laid on a print. Rays run from an eye
// through the cylindrical surface of every lens (refracted as the 3D kernels refract
// them), straight through the sheet to the print behind it, and sample the print where
// they land. The lenses lie where the sheet puts them: a lens edge on the first period
// of the print, then one lens every pitch of the sheet, so a sheet whose pitch differs
// from the print's drifts across it as it would on the table.
//
// Lengths are in millimetres along the print from its left edge, angles in radians,
// positive towards the right of the print. Rows of pictures run from the top.
#pragma once

#include "core/job_records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace lenticor {

/// The lens sheet a print is seen through.
struct PreviewSheet {
    double lensesPerInch = 0;
    double radius = 0;    ///< curvature radius of a lens, mm
    double thickness = 0; ///< from the lens tops to the print, mm
    double refractiveIndex = 0;
};

/// How the print was made: its size, and which view each part of it holds.
struct PrintLayout {
    double printResolution = 0;       ///< P, pixels per inch of the print
    double interlacingResolution = 0; ///< R = lenses per inch x n the print was made for
    int pixelsPerPeriod = 0;          ///< n
    int views = 0;                    ///< N
    double interlacedLeftMm = 0;      ///< where the first period starts
    double interlacedWidthMm = 0;     ///< the periods of every copy side by side
    std::vector<double> viewAngles;   ///< the direction each view was made for (view 0 first)
    /// Per column at R of one copy: the period position whose pixel the column holds once
    /// the flip parallax pass has moved strips; empty when every strip is in its place.
    std::vector<int> heldPositions;

    /// The view the print holds at `xMm`: each view owns n / N positions of a period,
    /// view 0 the last ones, as moved by the parallax pass; -1 outside the interlaced
    /// part (the margins and marks).
    int viewAt(double xMm) const;
    /// The view made for the direction nearest `angle`; -1 without view directions.
    int intendedView(double angle) const;
    /// The lens pitch the print was made for, mm.
    double pitchMm() const { return 25.4 * pixelsPerPeriod / interlacingResolution; }
};

/// Where an eye looks from.
struct EyePosition {
    double angle = 0;          ///< from the centre of the print, positive to its right
    double distanceMm = 600;   ///< from the print
    double centreOffsetMm = 0; ///< sideways from that line (one eye of a pair)
};

/// The distance between a person's eyes.
inline constexpr double kEyeSeparationMm = 65;
/// Where a person looks from when the image type names no usable viewing distance.
inline constexpr double kDefaultEyeDistanceMm = 600;

/// The left or the right eye of a person looking along `angle` from `distanceMm`.
EyePosition LeftEye(double angle, double distanceMm);
EyePosition RightEye(double angle, double distanceMm);

/// How finely the eye's picture samples the sheet.
struct PreviewSampling {
    int columnsPerLens = 2; ///< columns of the eye's picture across one lens
    int raysPerColumn = 8;  ///< rays traced across the width of one column
};

/// Why a print and a sheet cannot be simulated.
enum class PreviewProblem {
    none,
    noPrint,      ///< no final image yet
    layout,       ///< the print's resolution, views or period are not usable
    turnedStrips, ///< horizontal strips or a rotated canvas: the strips do not run down the print
    sheet,        ///< a sheet value not above 0 (the index not above 1), or not finite
    lensNarrow,   ///< the lens radius is smaller than half the pitch: no lens spans its pitch
    eye,          ///< the eye distance is not above the sheet thickness
};

/// Number of the message that explains a problem in the string table (0 for none).
int PreviewProblemMessage(PreviewProblem problem);

/// Checks a layout, a sheet and an eye before anything is traced.
PreviewProblem CheckPreview(const PrintLayout& layout, const PreviewSheet& sheet, const EyePosition& eye);

/// The sheet of the job.
PreviewSheet PreviewSheetOf(const InterlaceJob& job);
/// The job of the run that made the final image; the session's own without one.
const InterlaceJob& FinalImageJobOf(const LenticorSession& session);
/// The image type's viewing distance when the eye would be outside the sheet there,
/// else kDefaultEyeDistanceMm.
double PreviewEyeDistanceOf(const InterlaceJob& job);
/// The layout of the final image from the run that made it; `problem` tells why it
/// cannot be looked at (no final image, a barrier screen, strips across the print).
PrintLayout PrintLayoutOf(const LenticorSession& session, PreviewProblem* problem = nullptr);

/// Where the rays of one eye land, per column of its picture.
struct RayTrace {
    int columns = 0;
    int raysPerColumn = 0;
    double columnWidthMm = 0;
    std::vector<float> landingMm;        ///< columns x raysPerColumn; NaN for a ray that misses the print
    std::vector<float> weight;           ///< the light each ray keeps (0 for a miss)
    std::vector<std::int16_t> viewOfRay; ///< the view each ray lands on, -1 outside the views
};

/// Traces the rays of `eye` over a print `printWidthMm` wide. The inputs must pass CheckPreview.
/// Columns are `columnWidthMm` wide (0: the print's pitch / columnsPerLens).
RayTrace TraceEye(const PrintLayout& layout, const PreviewSheet& sheet, const EyePosition& eye,
                  double printWidthMm, const PreviewSampling& sampling = {}, double columnWidthMm = 0);

/// The part of the rays that land on each view (index: view), of all rays that land on
/// a view at all; all 0 when none does.
std::vector<double> ViewShares(const RayTrace& trace, int views);

/// One minus the share of `view` among the rays that land on a view: the part of the
/// eye's picture that comes from the other views. 1 when no ray lands on a view.
double Crosstalk(const RayTrace& trace, int views, int view);

/// The angle sweep of FlipAngles.
struct AngleSweep {
    double from = -0.6;
    double to = 0.6;
    double step = 0.002;
};

/// One change of the view a person sees most of.
struct FlipChange {
    double angle = 0; ///< midway between the last angle of one view and the first of the next
    int fromView = -1;
    int toView = -1;
};

/// The angles at which the view seen over most of the print changes, for an eye at
/// `distanceMm` sweeping `sweep`.
std::vector<FlipChange> FlipAngles(const PrintLayout& layout, const PreviewSheet& sheet, double distanceMm,
                                   double printWidthMm, const AngleSweep& sweep = {});

/// The banding a pitch mismatch makes: the distance over which the lenses drift by one
/// period of the print, in mm, measured from where the light of each lens lands for
/// `eye`. nullopt when they drift by less than a period over a hundred times the print.
std::optional<double> BandingPeriodMm(const PrintLayout& layout, const PreviewSheet& sheet,
                                      const EyePosition& eye, double printWidthMm);

/// The picture one eye sees: RGB rows from the top, and the view each column shows most.
struct EyePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; ///< width x height x 3
    std::vector<int> viewByColumn; ///< -1 where no ray of the column lands on a view
    double crosstalk = 1;          ///< Crosstalk for the view made for this eye's direction
    int intendedView = -1;
    int seenView = -1; ///< the view most rays land on (-1: none)
};

/// A print prepared for looking at: its rows already averaged to the rows of the eye's
/// pictures, so each picture only follows its rays.
class LensPreview {
public:
    /// Reads `print` (made as `layout` says, the caller's, not kept). An unreadable
    /// print gives an empty preview.
    /// The pictures' columns are 1 / columnsPerLens of the print's own lens pitch wide
    /// and their pixels square.
    LensPreview(FIBITMAP* print, const PrintLayout& layout, const PreviewSampling& sampling = {});

    bool empty() const { return columns_ == 0; }
    double printWidthMm() const { return printWidthMm_; }
    const PrintLayout& layout() const { return layout_; }

    /// The picture `eye` sees through `sheet`. The inputs must pass CheckPreview.
    EyePicture look(const PreviewSheet& sheet, const EyePosition& eye) const;

private:
    PrintLayout layout_;
    PreviewSampling sampling_;
    double printWidthMm_ = 0;
    int printColumns_ = 0;
    double columnWidthMm_ = 0;
    int columns_ = 0; ///< of the eye's pictures
    int rows_ = 0;
    std::vector<std::uint8_t> rowMeans_; ///< rows_ x printColumns_ x 3
};

/// Writes an eye's picture as PNG through a temporary file; false (nothing replaced) on failure.
bool WriteEyePicture(const EyePicture& picture, const std::filesystem::path& path);

} // namespace lenticor
