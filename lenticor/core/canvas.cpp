// SPDX-License-Identifier: MIT
// Canvas arithmetic, copies and the linear samplers of the kernels.
#include "core/canvas.h"

#include <algorithm>
#include <cmath>

namespace lenticor {
namespace {

// The engine's own value of pi; the angle and bounding-box rules are defined with it.
constexpr double kPi = 3.14159265;
// Half of kPi, written to the same precision.
constexpr double kHalfPi = 1.570796325;

bool positiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// A margin in the direction that keeps view pixels: the size in cm at the view
// scale, at least one pixel for any positive size.
long long viewDirectionMargin(double sizeCm, double viewScale, double resolution) {
    // The negated test also sends NaN to 0.
    if (!(sizeCm > 0)) return 0;
    // Example: 1 cm at view scale 2 and R = 300 gives truncated(59.06) = 59 pixels. A tiny size
    // that truncates to 0 is raised to 1.
    const long long pixels = static_cast<long long>(sizeCm / (2.54 * viewScale) * resolution);
    return std::max<long long>(pixels, 1);
}

// A margin across the strips: a whole number of periods, so period boundaries
// stay at multiples of n from the canvas edge.
long long stripDirectionMargin(double sizeCm, double resolution, long long pixelsPerPeriod) {
    if (!(sizeCm > 0)) return 0;
    const long long pixels = static_cast<long long>(sizeCm / 2.54 * resolution);
    // Rounds down to a multiple of n: with n = 8, 100 pixels become 96. A margin under one period
    // becomes 0.
    return pixelsPerPeriod * (pixels / pixelsPerPeriod);
}

double reduceAngle(double angle) {
    while (angle > kPi)
        angle -= kHalfPi;
    return angle;
}

} // namespace

// A null bitmap gives an empty view with null bits and zero sizes.
PixelView ViewOf(FIBITMAP* bitmap) {
    PixelView view;
    if (!bitmap) return view;
    view.bits = FreeImage_GetBits(bitmap);
    view.pitch = static_cast<std::ptrdiff_t>(FreeImage_GetPitch(bitmap));
    view.width = static_cast<int>(FreeImage_GetWidth(bitmap));
    view.height = static_cast<int>(FreeImage_GetHeight(bitmap));
    // Fewer than 8 bits per pixel would give 0 channels, so at least one is kept.
    view.channels = std::max(1, static_cast<int>(FreeImage_GetBPP(bitmap)) / 8);
    return view;
}

// Example: 2.5 gives 3, -2.5 gives -3 and 2.49 gives 2. NaN and infinities give 0.
long long RoundHalfAway(double value) {
    if (!std::isfinite(value)) return 0;
    const double whole = std::trunc(value);
    const double fraction = value - whole;
    if (fraction >= 0.5) return static_cast<long long>(whole) + 1;
    if (fraction <= -0.5) return static_cast<long long>(whole) - 1;
    return static_cast<long long>(whole);
}

// Example: position 7 and scale 2 give u = 3.5, neighbours 3 and 4, and weight 0.5. At a whole u
// both neighbours are the same pixel and the weight is 0.
LinearTap LinearTapAt(double position, double scale, long long bound) {
    LinearTap tap;
    const double u = position / scale;
    const double lower = std::floor(u);
    const double upper = std::ceil(u);
    // Both neighbours must lie in [0, bound). A negative u, or a fractional u past the last pixel,
    // makes the sample paper.
    tap.inside = lower >= 0 && upper < static_cast<double>(bound);
    if (!tap.inside) return tap;
    tap.first = static_cast<long long>(lower);
    tap.second = static_cast<long long>(upper);
    tap.weight = u - lower;
    return tap;
}

Sample PaperSample(std::uint8_t paper) {
    Sample out;
    for (auto& c : out.channel)
        c = paper;
    return out;
}

Sample SampleAlongX(const PixelView& view, double x, long long y, double scale, int boundWidth,
                    std::uint8_t paper) {
    // The bound is the smaller of the caller's width and the view's, so a larger caller bound
    // never reads outside the bitmap.
    const LinearTap tap = LinearTapAt(x, scale, std::min<long long>(boundWidth, view.width));
    if (!tap.inside || y < 0 || y >= view.height) return PaperSample(paper);
    return BlendPixels(view.pixel(tap.first, y), view.pixel(tap.second, y), tap.weight, view.channels);
}

Sample SampleAlongY(const PixelView& view, long long x, double y, double scale, int boundHeight,
                    std::uint8_t paper) {
    const LinearTap tap = LinearTapAt(y, scale, std::min<long long>(boundHeight, view.height));
    if (!tap.inside || x < 0 || x >= view.width) return PaperSample(paper);
    return BlendPixels(view.pixel(x, tap.first), view.pixel(x, tap.second), tap.weight, view.channels);
}

CanvasInputs CanvasInputsOf(const InterlaceJob& job, const JobOptions& options, const ViewList& views) {
    CanvasInputs in;
    in.widthCm = job.widthCm;
    in.heightCm = job.heightCm;
    in.interlacingResolution = job.interlacingResolution;
    in.printResolution = job.printResolution;
    in.pixelsPerPeriod = job.pixelsPerPeriod;
    in.depth = job.depth;
    in.minViewWidth = views.minViewWidth;
    in.minViewHeight = views.minViewHeight;
    // Strips run horizontally only when both the job's flip mode and the options' orientation are
    // set.
    in.horizontalStrips = job.modeFlip != 0 && options.horizontalOrientation != 0;
    in.alignmentMarks = job.alignmentMarks != 0;
    in.topMarkSize = options.topMarkSize;
    in.bottomMarkSize = options.bottomMarkSize;
    in.leftMarkSize = options.leftMarkSize;
    in.rightMarkSize = options.rightMarkSize;
    in.copiesAcross = options.copiesAcross;
    in.copiesDown = options.copiesDown;
    in.rotateCanvas = job.rotateCanvas != 0;
    in.rotationAngle = job.rotationAngle;
    // A colour depth of 0 counts as 8.
    in.colorDepth = views.colorDepth == 0 ? 8 : views.colorDepth;
    return in;
}

CanvasGeometry ComputeCanvas(const CanvasInputs& in) {
    CanvasGeometry g;
    g.horizontalStrips = in.horizontalStrips;
    // Copy counts below 1 count as 1 even in an invalid geometry, so every result has at least one
    // copy.
    g.copiesAcross = std::max(1, in.copiesAcross);
    g.copiesDown = std::max(1, in.copiesDown);
    const double resolution = in.interlacingResolution;
    const long long n = in.pixelsPerPeriod;
    if (!positiveFinite(in.widthCm) || !positiveFinite(in.heightCm) || !positiveFinite(resolution) ||
        n <= 0 || in.depth < 0 || in.minViewWidth <= 0 || in.minViewHeight <= 0 ||
        in.minViewWidth >= kNoViewSize || in.minViewHeight >= kNoViewSize)
        return g;

    // Example: d = 2 and n = 10 give m = 20 pixels cut from each end of every copy in the strip
    // direction.
    g.margin = static_cast<long long>(in.depth) * n;
    const bool h = in.horizontalStrips;
    if (!h) {
        // The strip direction is rounded down to whole periods. W = 10 cm, R = 300 and n = 8 give
        // round(1181.1) = 1181, then 8 x 147 = 1176.
        g.canvasWidthAtR = n * (RoundHalfAway(in.widthCm * resolution / 2.54) / n);
        g.canvasHeightAtR = in.minViewHeight;
        // Example: H = 10 cm, R = 300 and vh = 600 give a view scale of 1181.1 / 600, about 1.97.
        g.viewScale = in.heightCm * resolution / 2.54 / in.minViewHeight;
    } else {
        g.canvasWidthAtR = in.minViewWidth;
        g.canvasHeightAtR = n * (RoundHalfAway(in.heightCm * resolution / 2.54) / n);
        g.viewScale = in.widthCm * resolution / 2.54 / in.minViewWidth;
    }

    if (in.alignmentMarks) {
        auto clearSize = [](double cm) { return cm > 0 ? cm : 0.0; }; // a negative size draws no marks
        const double bottom = clearSize(in.bottomMarkSize), top = clearSize(in.topMarkSize);
        const double left = clearSize(in.leftMarkSize), right = clearSize(in.rightMarkSize);
        if (!h) {
            g.marginBottom = viewDirectionMargin(bottom, g.viewScale, resolution);
            g.marginTop = viewDirectionMargin(top, g.viewScale, resolution);
            g.marginLeft = stripDirectionMargin(left, resolution, n);
            g.marginRight = stripDirectionMargin(right, resolution, n);
        } else {
            g.marginLeft = viewDirectionMargin(left, g.viewScale, resolution);
            g.marginRight = viewDirectionMargin(right, g.viewScale, resolution);
            g.marginBottom = stripDirectionMargin(bottom, resolution, n);
            g.marginTop = stripDirectionMargin(top, resolution, n);
        }
    }

    // Computed before the copy check, so the bitmap size is filled even when the margin leaves no
    // picture.
    g.bitmapWidth = g.copyWidth() * g.copiesAcross + g.marginLeft + g.marginRight;
    g.bitmapHeight = g.copyHeight() * g.copiesDown + g.marginBottom + g.marginTop;
    if (g.copyWidth() <= 0 || g.copyHeight() <= 0) return g; // the margin m eats the whole picture

    const double print = in.printResolution;
    if (!positiveFinite(print)) {
        g.valid = true; // sizes at R are known; there is no final image yet
        return g;
    }
    if (!h) {
        g.scaleX = print / resolution;
        // The view direction scales from view pixels straight to the print. H = 10 cm, P = 1200
        // and vh = 600 give round(4724.4) / 600 = 7.874. The strip direction uses P / R.
        g.scaleY = static_cast<double>(RoundHalfAway(in.heightCm * print / 2.54)) / in.minViewHeight;
    } else {
        g.scaleX = static_cast<double>(RoundHalfAway(in.widthCm * print / 2.54)) / in.minViewWidth;
        g.scaleY = print / resolution;
    }
    g.finalWidth = RoundHalfAway(g.bitmapWidth * g.scaleX);
    g.finalHeight = RoundHalfAway(g.bitmapHeight * g.scaleY);
    if (in.rotateCanvas && in.rotationAngle != 0)
        RotatedSize(g.finalWidth, g.finalHeight, in.rotationAngle, g.finalWidth, g.finalHeight);
    // Taken after rotation, so the labels give the bounding box in cm at P.
    g.labelWidthCm = g.finalWidth * 2.54 / print;
    g.labelHeightCm = g.finalHeight * 2.54 / print;

    const double pixels = static_cast<double>(g.finalWidth) * static_cast<double>(g.finalHeight);
    // Products in double avoid overflow. A colour depth other than 8, 24 or 32 always fits.
    if (in.colorDepth == 8 && pixels > 4296000000.0)
        g.limit = LimitCode::grey;
    else if (in.colorDepth == 24 && pixels > 1432000000.0)
        g.limit = LimitCode::rgb;
    else if (in.colorDepth == 32 && pixels > 1074000000.0)
        g.limit = LimitCode::cmyk;
    else
        g.limit = LimitCode::fits;
    g.valid = true;
    return g;
}

long long CanvasGeometry::copyWidth() const {
    return horizontalStrips ? canvasWidthAtR : canvasWidthAtR - 2 * margin;
}

long long CanvasGeometry::copyHeight() const {
    return horizontalStrips ? canvasHeightAtR - 2 * margin : canvasHeightAtR;
}

CopyOrigin CanvasGeometry::copyOrigin(int across, int down) const {
    // The margin m is cut from both ends of every copy in the strip direction.
    CopyOrigin origin;
    // Example: m = 20, Ml = 0 and copy width 1136 put copy 0 at x = -20, so canvas-at-R x = 20
    // lands on column 0. Copy 1 starts at 1116.
    origin.offsetX = copyWidth() * across + marginLeft - (horizontalStrips ? 0 : margin);
    origin.offsetY = copyHeight() * down + marginBottom - (horizontalStrips ? margin : 0);
    return origin;
}

double FoldAngle(double degrees) {
    // A non-finite angle folds to 0.
    if (!std::isfinite(degrees)) return 0;
    while (degrees > 90)
        degrees = 90 - degrees;
    while (degrees < -90)
        degrees = -90 - degrees;
    return degrees;
}

void RotatedSize(long long width, long long height, double degrees, long long& rotatedWidth,
                 long long& rotatedHeight) {
    // Only the size of the folded angle counts, so -30 and 30 give the same box.
    const double turn = std::fabs(FoldAngle(degrees) * kPi / 180);
    const double w = static_cast<double>(width), hgt = static_cast<double>(height);
    const double diagonal = std::sqrt(w * w + hgt * hgt);
    const double widthAngle = reduceAngle(std::atan2(w, hgt) + turn);
    const double heightAngle = reduceAngle(std::atan2(hgt, w) + turn);
    // Each side is the diagonal times the sine of its corner angle plus the turn, rounded half up.
    // Example: 300 x 400 at 0 degrees gives diagonal 500, and sin(atan2(300, 400)) = 0.6 gives 300
    // back.
    rotatedWidth = static_cast<long long>(std::sin(widthAngle) * diagonal + 0.5);
    rotatedHeight = static_cast<long long>(std::sin(heightAngle) * diagonal + 0.5);
}

// Example: P = 1200 and R = 300 give k = 4, q = 300 and acos(1) = 0. P = 1000 and R = 300 give k =
// 3, q = 333.3 and acos(0.9), about 25.8 degrees.
double SuggestedAngle(double printResolution, double interlacingResolution) {
    // Returns 0 when either resolution is non-positive or not finite.
    if (!positiveFinite(printResolution) || !positiveFinite(interlacingResolution)) return 0;
    const double big = std::max(printResolution, interlacingResolution);
    const double small = std::min(printResolution, interlacingResolution);
    const double k = std::trunc(big / small);
    const double q = big / k;
    return std::acos(std::min(q, small) / std::max(q, small)) * 180 / kPi;
}

// Each offset is the row difference times pitch plus the column difference times channels,
// computed once. Copy (0, 0) is skipped because callers write it directly.
CopyWriter::CopyWriter(const PixelView& canvas, const CanvasGeometry& geometry)
    : canvas_(canvas), first_(geometry.copyOrigin(0, 0)) {
    for (int down = 0; down < geometry.copiesDown; ++down)
        for (int across = 0; across < geometry.copiesAcross; ++across) {
            if (across == 0 && down == 0) continue;
            const CopyOrigin origin = geometry.copyOrigin(across, down);
            copyOffsets_.push_back(
                static_cast<std::ptrdiff_t>(origin.offsetY - first_.offsetY) * canvas.pitch +
                static_cast<std::ptrdiff_t>(origin.offsetX - first_.offsetX) * canvas.channels);
        }
}

std::uint8_t* CopyWriter::firstCopy(long long x, long long y) const {
    return canvas_.pixel(x + first_.offsetX, y + first_.offsetY);
}

void CopyWriter::put(long long x, long long y, const std::uint8_t* value) const {
    putAtPixel(firstCopy(x, y), value);
}

// Source and target are the same pixel of copy (0, 0). Its bytes go to each stored offset, and
// copy (0, 0) itself is left unchanged.
void CopyWriter::spread(long long x, long long y) const {
    const std::uint8_t* source = firstCopy(x, y);
    std::uint8_t* target = firstCopy(x, y);
    for (const std::ptrdiff_t offset : copyOffsets_)
        for (int c = 0; c < canvas_.channels; ++c)
            target[offset + c] = source[c];
}

} // namespace lenticor
