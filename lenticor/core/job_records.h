// SPDX-License-Identifier: MIT
// The records of the interlacing job: views, lens sheets and image types, the job
// record with its derived sizes and paper/ink values, the job-wide options read by
// the kernels, and the facts kept for the view list. Plain data; the operations that
// keep it consistent are in interlace_job.h.
#pragma once

#include "platform/freeimage_handles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lenticor {

/// One view of the view list.
struct bitmapdata {
    std::int32_t width = 0;              ///< width of the view file in pixels
    std::int32_t height = 0;             ///< height of the view file in pixels
    std::string path;                    ///< full path of the view file
    std::string fileName;                ///< last component of the path, shown in lists
    platform::FreeImageBitmap thumbnail; ///< 8-bit grey copy scaled to fit the preview pane
    std::uint8_t selected = 0;           ///< selection mark of the queue editor; 0 when added
};

/// A lens sheet of the sheet database.
struct lentSheet {
    std::int32_t id = 0;
    std::string name;
    double lpi = 0;       ///< lenses per inch
    double radius = 0;    ///< curvature radius of a lens, mm
    double thickness = 0; ///< thickness of the sheet, mm
    double refractiveIndex = 0;
};

/// An image type of the image-type database.
struct imgType {
    std::int32_t id = 0;
    std::string name;
    std::int32_t views = 0;           ///< N, number of views
    std::int32_t pixelsPerPeriod = 0; ///< n, pixels under one lens
    double viewsDistance = 0;         ///< distance between views, mm
    double viewingDistance = 0;       ///< viewing distance, mm
    std::int32_t depth = 0;           ///< d, a count of periods cut from each side
};

/// No view yet: the minimum view size starts (and is reset to) this value.
inline constexpr std::int32_t kNoViewSize = 1000000000;

/// Interpolation of the final resampling (list 1148).
enum class Interpolation : std::int32_t { bicubic = 0, bilinear = 1, byNeighbor = 2 };

/// The job record. Sizes in pixels, lengths as noted.
struct InterlaceJob {
    double printResolution = 0; ///< P, dots per inch of the final image
    std::int32_t imageTypeId = 1;
    std::int32_t sheetId = 1;
    std::int32_t bitmapWidth = 0; ///< interlace canvas with marks and copies
    std::int32_t bitmapHeight = 0;
    std::int32_t horizontalStrips = 0; ///< 1 only in flip mode with horizontal orientation
    std::int32_t mode3D = 1;           ///< exactly one of mode3D and modeFlip is 1
    std::int32_t modeFlip = 0;
    std::int32_t inkSign = -1; ///< +1 for CMYK jobs
    std::int32_t inkValue = 0;
    std::int32_t paperValue = 255;
    std::int32_t channelCount = 1; ///< 1, 3 or 4
    double lensRadius = 0;         ///< mm, from the sheet
    double thickness = 0;          ///< mm
    double refractiveIndex = 0;
    double outputWidthMm = 0;        ///< set by the ray-traced 3D kernel
    std::int32_t canvasWidthAtR = 0; ///< one copy at R before the margin m is cut
    std::int32_t canvasHeightAtR = 0;
    std::int32_t alignmentMarks = 1;  ///< check box "Alignment marks"
    double viewsDistance = 0;         ///< mm, from the image type
    double viewingDistance = 0;       ///< mm
    double lensApertureWidth = 0;     ///< mm, recomputed on every sheet or type selection
    double interlacingResolution = 0; ///< R = lenses per inch x n
    double lensesPerInch = 0;
    std::int32_t views = -1;          ///< N; -1 until a type is selected
    std::int32_t pixelsPerPeriod = 0; ///< n
    std::int32_t depth = 0;           ///< d, periods
    std::int32_t margin = 0;          ///< m = d x n
    std::int32_t marginBottom = 0;    ///< Mb, rows at small y (bottom edge as displayed)
    std::int32_t marginTop = 0;       ///< Mt, rows at large y
    std::int32_t marginLeft = 0;      ///< Ml
    std::int32_t marginRight = 0;     ///< Mr
    std::int32_t rotateCanvas = 0;    ///< check box "Rotate canvas"
    double rotationAngle = 0;         ///< edit "Angle, deg."
    std::int32_t outputTypeIndex = 2; ///< 0 "BMP", 1 "PNG", 2 "TIF"
    Interpolation interpolation = Interpolation::bicubic;
    double widthCm = 0;  ///< width edit 1046, cm
    double heightCm = 0; ///< height edit 1052, cm
};

/// Options shared by the whole program, set by the settings, marks and nesting
/// dialogs and by project files; read by the kernels.
struct JobOptions {
    double topMarkSize = 1;                 ///< cm, marks along the top edge as displayed (large y)
    double bottomMarkSize = 1;              ///< cm, marks along the bottom edge (small y)
    double leftMarkSize = 1;                ///< cm
    double rightMarkSize = 1;               ///< cm
    std::int32_t markType = 0;              ///< 0, 1 or 2
    std::int32_t copiesAcross = 1;          ///< nh, copies side by side
    std::int32_t copiesDown = 1;            ///< nv, copies one above the other
    std::int32_t parallax3D = 0;            ///< selects the ray-traced 3D kernel
    double exposure = 0;                    ///< computed on sheet or type selection
    std::int32_t horizontalOrientation = 0; ///< flip strips run horizontally
    std::int32_t mirrorStrips = 1;
    std::int32_t flipParallaxCorrection = 1;
    std::int32_t intensityCorrection = 1;
    std::int32_t intensityLevel = 2; ///< 0 light, 1 medium, 2 strong, 3 maximum
    std::int32_t blankRed = 255;
    std::int32_t blankGreen = 255;
    std::int32_t blankBlue = 255;
    std::int32_t blankAlpha = 255;
};

/// The box a view's thumbnail is scaled to fit: the preview pane's size, given by the window.
struct ThumbnailBox {
    int width = 256;
    int height = 256;
};

/// The view list and the facts kept for it.
struct ViewList {
    std::vector<bitmapdata> views;
    std::int32_t minViewWidth = kNoViewSize;          ///< vw
    std::int32_t minViewHeight = kNoViewSize;         ///< vh
    std::int32_t colorDepth = 0;                      ///< 0 before any view, then 8, 24 or 32
    FREE_IMAGE_COLOR_TYPE colorType = FIC_MINISBLACK; ///< of the most recently added view
    platform::FreeImageBitmap iccCarrier;             ///< 1x1 bitmap holding the last view's ICC profile
    std::int32_t viewDpi = 72;                        ///< resolution of the most recently added view
    std::int32_t viewPixelsPerMetre = 2835;
    ThumbnailBox thumbnailBox; ///< thumbnails of views added to this list fit this box
    /// True once a view has set the minimum view size.
    bool hasViews() const { return minViewWidth < kNoViewSize && minViewHeight < kNoViewSize; }
    /// Physical size of the smallest view in cm at the last view's resolution (0 without views).
    double physicalWidthCm() const { return hasViews() ? minViewWidth * 100.0 / viewPixelsPerMetre : 0.0; }
    double physicalHeightCm() const { return hasViews() ? minViewHeight * 100.0 / viewPixelsPerMetre : 0.0; }
    /// True for a 32-bit CMYK job.
    bool isCmyk() const { return colorDepth == 32 && colorType == FIC_CMYK; }
};

/// The interlacing run that made the final image, as its job, options and smallest
/// view were then: what reads the print's strips is not misled by edits made since.
struct FinalImageRun {
    InterlaceJob job;
    JobOptions options;
    std::int32_t minViewWidth = 0;
    std::int32_t minViewHeight = 0;
};

/// Everything the main window owns for interlacing: the job, the options, the
/// views and the final image of the last run (kept for printing).
struct LenticorSession {
    InterlaceJob job;
    JobOptions options;
    ViewList viewList;
    platform::FreeImageBitmap finalImage;
    std::optional<FinalImageRun> finalImageRun; ///< unset without a final image or after a barrier screen
    int printPosition = 0; ///< 0 (top left) to 8 (bottom right); kept for the program run, not saved
};

} // namespace lenticor
