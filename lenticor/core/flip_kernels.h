// SPDX-License-Identifier: MIT
// Flip interlacing: each view owns a run of c = n / N positions of every lens
// period (the first view at the end with the larger coordinate), read from the
// view with linear sampling, optionally mirrored; the intensity-corrected variant
// narrows the strips of dark views and fills them with the blank colour; the
// parallax pass then reorders the periods towards the edges of the print.
#pragma once

#include "core/interlace_kernel.h"

#include <memory>
#include <vector>

namespace lenticor {

class UiService;

/// Per-run constants of a flip job.
struct FlipLayout {
    int views = 0;            ///< N
    int pixelsPerPeriod = 0;  ///< n
    int pixelsPerView = 0;    ///< c = n / N
    int depthFactor = 1;      ///< k = 2d + 1
    double samplingScale = 1; ///< s' = s / k
    int mirrorBase = 0;       ///< c x N with mirrored strips, else 0
    int direction = 1;        ///< -1 with mirrored strips
    bool horizontal = false;

    /// First position of view v in a period, lo(v) = (N - 1 - v) c.
    int firstPosition(int view) const { return (views - 1 - view) * pixelsPerView; }
    /// One past its last position, hi(v) = (N - v) c.
    int endPosition(int view) const { return (views - view) * pixelsPerView; }
};

/// Builds the layout from the job, the options and the run's geometry.
FlipLayout MakeFlipLayout(const InterlaceJob& job, const JobOptions& options, const CanvasGeometry& geometry);

/// Intensity factor of a level: 1, 1.66, 2.33 or 3 (levels outside 0..3 are clamped).
double IntensityFactor(int level);

/// Blank colour in FreeImage channel order; CMYK jobs get it converted to C, M, Y, K.
Sample BlankColour(const JobOptions& options, bool cmyk);

/// Weight of a sample for the intensity correction: 1 for white, N / (N + f) for black.
double IntensityWeight(const Sample& sample, int colorDepth, bool cmyk, int views, double factor);

/// Everything a flip kernel reads besides the view.
struct FlipContext {
    FlipLayout layout;
    CanvasGeometry geometry;
    int boundWidth = 0;  ///< vw
    int boundHeight = 0; ///< vh
    std::uint8_t paper = 255;
    bool intensity = false; ///< intensity-corrected variant
    double factor = 1;      ///< f
    Sample blank;
    int colorDepth = 8;
    bool cmyk = false;
};

/// The flip constants of a run of `session` with the run's geometry: layout, view
/// bounds, paper value, depth, blank colour and the intensity options as set.
FlipContext MakeFlipContext(const LenticorSession& session, const CanvasGeometry& geometry,
                            std::uint8_t paper);

/// Fills the strips of view `viewIndex` into every copy, one parallel loop over the periods.
void FlipInterlaceView(const FlipContext& context, const CopyWriter& writer, const PixelView& view,
                       int viewIndex);

/// Table of the parallax pass for lens angle `lensAngle` and period angle
/// `periodAngle`: n 1-based positions, each limited to 1..n.
std::vector<int> ParallaxTable(int pixelsPerPeriod, double lensAngle, double periodAngle);

/// One step of the parallax pass: the period `nearStart` positions from the near edge
/// and its mirror `farStart` (strip positions of copy (0, 0), margin m included) are
/// reordered by `table`: at the far period position i takes position table[i - 1], at
/// the near one position n + 1 - table[n - i] (1-based positions).
struct ParallaxStep {
    long long nearStart = 0;
    long long farStart = 0;
    std::vector<int> table;
};

/// The steps of the parallax pass, from the edges inwards; the pass ends before the
/// first period pair whose table changes nothing (`endsAtUnchangedPair` then true).
std::vector<ParallaxStep> FlipParallaxSteps(const InterlaceJob& job, const CanvasGeometry& geometry,
                                            bool* endsAtUnchangedPair = nullptr);

/// The parallax-correction pass over the whole canvas (copy (0, 0) read and
/// rewritten, every copy written). Pumps the UI once per period pair and stops at
/// the first identity table. Returns false when the person asked to stop.
bool FlipParallaxPass(const InterlaceJob& job, const CanvasGeometry& geometry, const CopyWriter& writer,
                      UiService& ui);

/// The flip kernel of the common frame: plain or intensity-corrected by the options
/// (message 151 and the plain kernel when c = 1), parallax pass when the option is set.
std::unique_ptr<InterlaceKernel> MakeFlipKernel();

} // namespace lenticor
