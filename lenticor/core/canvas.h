// SPDX-License-Identifier: MIT
// Pixel views and the canvas arithmetic shared by the size display, the limit
// check and every kernel: the canvas at the interlacing resolution R, the mark
// margins, the grid of copies, the scales to the print resolution, the final size
// and its rotated bounding box.
//
// Coordinates: x counts columns from the left; y is the scanline index, so y = 0
// is the bottom row of the picture as displayed and the margin at small y (Mb)
// lies along the bottom edge.
#pragma once

#include "core/job_records.h"

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lenticor {

/// Bytes of one bitmap: `channels` bytes per pixel in FreeImage memory order
/// (blue, green, red, alpha; C, M, Y, K for CMYK), rows `pitch` bytes apart.
struct PixelView {
    std::uint8_t* bits = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;
    int channels = 1;

    std::uint8_t* pixel(long long x, long long y) const {
        return bits + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * channels;
    }
    bool contains(long long x, long long y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

/// View of an 8-, 24- or 32-bit FreeImage bitmap (channels = bits per pixel / 8).
PixelView ViewOf(FIBITMAP* bitmap);

/// Round half away from zero, the rounding of the whole engine.
long long RoundHalfAway(double value);

/// A pixel value of up to four channels.
struct Sample {
    std::uint8_t channel[4] = {0, 0, 0, 0};
};

/// The two view pixels a linear sample blends along one axis. Kernels find them
/// once per strip position and reuse them on every line.
struct LinearTap {
    long long first = 0;  ///< lower neighbour, floor(position / scale)
    long long second = 0; ///< upper neighbour, ceil(position / scale)
    double weight = 0;    ///< weight of the upper neighbour
    bool inside = false;  ///< false when a neighbour is not below `bound`: the sample is paper
};

/// Tap of view position `position` / `scale`, both neighbours below `bound`.
LinearTap LinearTapAt(double position, double scale, long long bound);

/// Blends two pixels channel by channel: round(first (1 - weight) + second weight).
/// Inline: kernels call it once per pixel.
inline Sample BlendPixels(const std::uint8_t* first, const std::uint8_t* second, double weight,
                          int channels) {
    Sample out;
    for (int c = 0; c < channels; ++c) {
        const double value = first[c] * (1.0 - weight) + second[c] * weight;
        out.channel[c] = static_cast<std::uint8_t>(value + 0.5); // non-negative: half away from zero
    }
    return out;
}

/// Every channel `paper`.
Sample PaperSample(std::uint8_t paper);

/// Linear sample of `view` along its rows at view column position x / scale, row y:
/// the two neighbouring columns weighted by distance; a position whose columns are
/// not both below `boundWidth` gives `paper` in every channel.
Sample SampleAlongX(const PixelView& view, double x, long long y, double scale, int boundWidth,
                    std::uint8_t paper);
/// The same down the columns: view row y / scale of column x, bounded by `boundHeight`.
Sample SampleAlongY(const PixelView& view, long long x, double y, double scale, int boundHeight,
                    std::uint8_t paper);

/// Limit code of the final size by job depth.
enum class LimitCode { grey = 1, rgb = 2, cmyk = 3, fits = 10 };

/// Inputs of the canvas arithmetic, gathered from the job, the options and the views.
struct CanvasInputs {
    double widthCm = 0;               ///< W
    double heightCm = 0;              ///< H
    double interlacingResolution = 0; ///< R
    double printResolution = 0;       ///< P
    int pixelsPerPeriod = 0;          ///< n
    int depth = 0;                    ///< d
    int minViewWidth = 0;             ///< vw
    int minViewHeight = 0;            ///< vh
    bool horizontalStrips = false;    ///< h
    bool alignmentMarks = false;
    double topMarkSize = 0, bottomMarkSize = 0, leftMarkSize = 0, rightMarkSize = 0; ///< cm
    int copiesAcross = 1; ///< nh (values below 1 count as 1)
    int copiesDown = 1;   ///< nv (values below 1 count as 1)
    bool rotateCanvas = false;
    double rotationAngle = 0; ///< degrees
    int colorDepth = 8;       ///< 8, 24 or 32
};

/// Gathers the inputs of the arithmetic from the session.
CanvasInputs CanvasInputsOf(const InterlaceJob& job, const JobOptions& options, const ViewList& views);

/// Where copy (across, down) of the picture lies: canvas-at-R point (x, y) of the
/// picture goes to (x + offsetX, y + offsetY) of the interlace canvas.
struct CopyOrigin {
    long long offsetX = 0;
    long long offsetY = 0;
};

/// Results of the canvas arithmetic.
struct CanvasGeometry {
    bool valid = false;            ///< false when the inputs give no picture (see problem)
    long long canvasWidthAtR = 0;  ///< W_R, one copy before m is cut
    long long canvasHeightAtR = 0; ///< H_R
    long long margin = 0;          ///< m = d x n
    double viewScale = 0;          ///< s, view pixels to canvas pixels along the strips
    long long marginBottom = 0, marginTop = 0, marginLeft = 0, marginRight = 0; ///< Mb, Mt, Ml, Mr
    int copiesAcross = 1, copiesDown = 1;                                       ///< nh, nv as used
    bool horizontalStrips = false;
    long long bitmapWidth = 0; ///< whole interlace canvas
    long long bitmapHeight = 0;
    double scaleX = 0, scaleY = 0; ///< sx, sy to the print resolution
    long long finalWidth = 0;      ///< Wf, after rotation when the canvas is rotated
    long long finalHeight = 0;     ///< Hf
    double labelWidthCm = 0;       ///< Wf x 2.54 / P
    double labelHeightCm = 0;      ///< Hf x 2.54 / P
    LimitCode limit = LimitCode::fits;

    /// Offsets of copy (across, down); across from the left, down from row 0.
    CopyOrigin copyOrigin(int across, int down) const;
    /// Size of one copy in the bitmap (margin m cut in the strip direction).
    long long copyWidth() const;
    long long copyHeight() const;
};

/// Runs the canvas arithmetic. Sizes, resolutions and view sizes that are zero,
/// negative or not finite give valid = false.
CanvasGeometry ComputeCanvas(const CanvasInputs& inputs);

/// Folds an angle the way the canvas rotation does: first an angle above 90 becomes
/// 90 - A, then one below -90 becomes -90 - A (so 100 gives -10, 300 gives 120).
double FoldAngle(double degrees);

/// Bounding box of a `width` x `height` picture rotated by `degrees` (folded).
void RotatedSize(long long width, long long height, double degrees, long long& rotatedWidth,
                 long long& rotatedHeight);

/// Suggested rotation angle in degrees for print resolution P and interlacing
/// resolution R; 0 when either is 0.
double SuggestedAngle(double printResolution, double interlacingResolution);

/// Writes one canvas-at-R pixel into every copy of the picture. Built once per run;
/// cheap to share between the workers of a parallel loop (read-only).
class CopyWriter {
public:
    CopyWriter(const PixelView& canvas, const CanvasGeometry& geometry);
    /// Writes `value` (canvas.channels bytes) at canvas-at-R point (x, y) of every copy.
    void put(long long x, long long y, const std::uint8_t* value) const;
    /// Pointer to canvas-at-R point (x, y) in copy (0, 0).
    std::uint8_t* firstCopy(long long x, long long y) const;
    /// Writes `value` at `target`, a pixel of copy (0, 0), and at the same place in every other copy.
    /// Inline: kernels call it once per pixel.
    void putAtPixel(std::uint8_t* target, const std::uint8_t* value) const {
        const int channels = canvas_.channels;
        for (int c = 0; c < channels; ++c)
            target[c] = value[c];
        for (const std::ptrdiff_t offset : copyOffsets_)
            for (int c = 0; c < channels; ++c)
                target[offset + c] = value[c];
    }
    /// Copies the pixel of copy (0, 0) at (x, y) into every other copy.
    void spread(long long x, long long y) const;
    const PixelView& canvas() const { return canvas_; }
    /// Byte offsets of every copy but the first from copy (0, 0).
    const std::vector<std::ptrdiff_t>& copyOffsets() const { return copyOffsets_; }

private:
    PixelView canvas_;
    CopyOrigin first_;
    std::vector<std::ptrdiff_t> copyOffsets_; // byte offsets of every copy from copy (0, 0)
};

} // namespace lenticor
