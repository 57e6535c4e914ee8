// SPDX-License-Identifier: MIT
// Flip kernels and the parallax-correction pass.
#include "core/flip_kernels.h"

#include "core/strings.h"
#include "core/ui_service.h"
#include "platform/parallel_for.h"

#include <algorithm>
#include <cmath>

namespace lenticor {
namespace {

// Right angle in radians, used by ParallaxTable to build the two edge angles of a lens from its
// half lens angle and the period angle.
constexpr double kHalfPi = 1.570796325;

// Strip coordinate t runs across the strips (x for vertical strips, y for
// horizontal ones), line coordinate r along them.
std::uint8_t* pixelAt(const CopyWriter& writer, bool horizontal, long long t, long long r) {
    return horizontal ? writer.firstCopy(r, t) : writer.firstCopy(t, r);
}

// CIE L* lightness from relative luminance in 0..1, giving 0..100: a luminance of 1 gives 116 × 1
// − 16 = 100, and 0.5 gives about 76.1; below the threshold the linear branch is used.
double lightnessFromLuminance(double luminance) {
    return luminance > 0.008856 ? 116.0 * std::cbrt(luminance) - 16.0 : 903.3 * luminance;
}

} // namespace

// Derives the per-run flip constants. Views are held at 1 or more so that the division by N cannot
// be by zero.
FlipLayout MakeFlipLayout(const InterlaceJob& job, const JobOptions& options,
                          const CanvasGeometry& geometry) {
    FlipLayout layout;
    layout.views = std::max(1, job.views);
    layout.pixelsPerPeriod = job.pixelsPerPeriod;
    // Integer division: with n = 12 and N = 5, c = 2, and positions 10 and 11 of each period
    // belong to no view.
    layout.pixelsPerView = job.pixelsPerPeriod / layout.views;
    // A negative depth counts as 0, so k is at least 1; depth 2 gives k = 5 and a sampling scale
    // of s / 5.
    layout.depthFactor = 2 * std::max(0, job.depth) + 1;
    layout.samplingScale = geometry.viewScale / layout.depthFactor;
    layout.horizontal = geometry.horizontalStrips;
    // Mirroring reads each view's positions backwards from c × N. With c = 3 and N = 4, view
    // position i reads view coordinate base + 12 − i instead of base + i.
    if (options.mirrorStrips) {
        layout.mirrorBase = layout.pixelsPerView * layout.views;
        layout.direction = -1;
    }
    return layout;
}

// Maps the option's level to f, the divisor of the lift in IntensityWeight; a higher factor lowers
// the weight of dark samples further.
double IntensityFactor(int level) {
    static constexpr double factors[] = {1.0, 1.66, 2.33, 3.0};
    return factors[std::clamp(level, 0, 3)];
}

// Each blank channel is clamped to 0..255 before use, so out-of-range options still give a valid
// sample.
Sample BlankColour(const JobOptions& options, bool cmyk) {
    auto channel = [](int value) { return std::clamp(value, 0, 255); };
    const int red = channel(options.blankRed), green = channel(options.blankGreen),
              blue = channel(options.blankBlue);
    Sample blank;
    if (cmyk) {
        // K = 255 − max(R, G, B). For R = 255, G = 128, B = 0, K is 0 and the chroma values are C
        // = 0, M = 127, Y = 255; the integer division truncates.
        const int black = std::min({255 - red, 255 - green, 255 - blue});
        // A black blank colour has no chromatic part; the conversion would divide by zero.
        auto chroma = [black](int value) {
            return black == 255 ? 0 : (255 - value - black) * 255 / (255 - black);
        };
        blank.channel[0] = static_cast<std::uint8_t>(chroma(red));
        blank.channel[1] = static_cast<std::uint8_t>(chroma(green));
        blank.channel[2] = static_cast<std::uint8_t>(chroma(blue));
        blank.channel[3] = static_cast<std::uint8_t>(black);
    } else {
        // Non-CMYK samples are stored blue, green, red, alpha, matching the order IntensityWeight
        // reads them in.
        blank.channel[0] = static_cast<std::uint8_t>(blue);
        blank.channel[1] = static_cast<std::uint8_t>(green);
        blank.channel[2] = static_cast<std::uint8_t>(red);
        blank.channel[3] = static_cast<std::uint8_t>(channel(options.blankAlpha));
    }
    return blank;
}

// Lightness is lifted by N × top / f before being scaled to 0..1. With N = 4, f = 2 and an 8-bit
// black sample, lift = 510 and the weight is 510 / 765 ≈ 0.67.
double IntensityWeight(const Sample& sample, int colorDepth, bool cmyk, int views, double factor) {
    double lightness = 0, top = 0;
    const auto& c = sample.channel;
    // Grey samples use the channel value directly as lightness on a 0..255 scale; colour samples
    // go through luminance and L* on a 0..100 scale.
    if (colorDepth == 8) {
        lightness = c[0];
        top = 255;
    } else {
        double luminance = 0;
        if (cmyk) {
            const double black = c[3] / 255.0;
            auto visible = [black](int ink) {
                return 1.0 - std::min(1.0, (1.0 - black) * ink / 255.0 + black);
            };
            // Visible light per ink is what the ink and black together leave uncovered. Cyan
            // stands for red, magenta for green and yellow for blue in the luma weights.
            luminance = 0.587 * visible(c[1]) + 0.299 * visible(c[0]) + 0.114 * visible(c[2]);
        } else {
            // Luma weights of red, green and blue applied to channels 2, 1 and 0, since colour
            // samples are stored in blue-first order.
            luminance = 0.587 * c[1] / 255.0 + 0.299 * c[2] / 255.0 + 0.114 * c[0] / 255.0;
        }
        lightness = lightnessFromLuminance(luminance);
        top = 100;
    }
    const double lift = views * top / factor;
    return (lightness + lift) / (lift + top);
}

// Precomputes one linear tap per strip position of every period, then fills lines in parallel.
// Each line reuses the same taps because a strip position maps to the same view coordinate on
// every line. Lines past the view's extent, or taps outside the bound, get the paper value.
void FlipInterlaceView(const FlipContext& context, const CopyWriter& writer, const PixelView& view,
                       int viewIndex) {
    const FlipLayout& layout = context.layout;
    const CanvasGeometry& g = context.geometry;
    const int n = layout.pixelsPerPeriod;
    const int first = layout.firstPosition(viewIndex);
    const int end = layout.endPosition(viewIndex);
    const int width = end - first;
    // An empty period, or a view that owns no positions, writes nothing.
    if (n <= 0 || width <= 0) return;
    const bool horizontal = layout.horizontal;
    const long long stripLength = horizontal ? g.canvasHeightAtR : g.canvasWidthAtR;
    const long long lineCount = horizontal ? g.canvasWidthAtR : g.canvasHeightAtR;
    const long long viewLines = horizontal ? view.width : view.height;
    const long long bound = horizontal ? std::min<long long>(context.boundHeight, view.height)
                                       : std::min<long long>(context.boundWidth, view.width);
    const bool intensity = context.intensity && layout.pixelsPerView > 1;
    const long long last = stripLength - g.margin;
    // Periods between the two margins, rounded up. With a strip length of 1000, a margin of 20 and
    // n = 12, the 960 positions give 80 periods; 965 positions would give 81.
    const long long periodCount = last > g.margin ? (last - g.margin + n - 1) / n : 0;

    // The view pixels of every strip position are the same on every line: found once.
    std::vector<LinearTap> taps(static_cast<std::size_t>(periodCount * width));
    for (long long period = 0; period < periodCount; ++period) {
        // Integer division by k spreads each period's view coordinates. With n = 12 and k = 5,
        // period 3 starts at view coordinate 36 / 5 = 7.
        const long long base = period * n / layout.depthFactor;
        for (int i = first; i < end; ++i) {
            // The view coordinate of canvas position i: the period base plus i, or, when mirrored,
            // the mirror base minus i.
            const double position =
                static_cast<double>(base + layout.mirrorBase + static_cast<long long>(i) * layout.direction);
            taps[static_cast<std::size_t>(period * width + (i - first))] =
                LinearTapAt(position, layout.samplingScale, bound);
        }
    }
    const Sample paper = PaperSample(context.paper);
    const int channels = view.channels;
    const std::ptrdiff_t viewStep = horizontal ? view.pitch : channels;
    const std::ptrdiff_t canvasStep = horizontal ? writer.canvas().pitch : writer.canvas().channels;
    // Pointers to position 0 of one line: the view's and copy (0, 0)'s, and the step
    // from one strip position to the next along that line.
    struct Line {
        const std::uint8_t* view = nullptr;
        std::uint8_t* canvas = nullptr;
        bool inView = false;
    };
    auto lineAt = [&](long long line) {
        Line at;
        at.inView = line < viewLines;
        if (at.inView) at.view = horizontal ? view.pixel(line, 0) : view.pixel(0, line);
        at.canvas = horizontal ? writer.firstCopy(line, 0) : writer.firstCopy(0, line);
        return at;
    };
    // Returns the paper sample outside the view's bound or beyond its last line; otherwise it
    // blends the tap's two neighbours by the tap weight.
    auto sample = [&](const LinearTap& tap, const Line& at) {
        if (!tap.inside || !at.inView) return paper;
        return BlendPixels(at.view + tap.first * viewStep, at.view + tap.second * viewStep, tap.weight,
                           channels);
    };

    // Fills the view's positions of one period on one line into every copy.
    auto fillPeriod = [&](long long period, const Line& at, std::vector<Sample>& samples) {
        // The canvas position of the view's first strip in this period, measured from copy (0, 0)
        // and offset by the margin.
        std::uint8_t* strip = at.canvas + (g.margin + period * n + first) * canvasStep;
        const LinearTap* periodTaps = taps.data() + period * width;
        if (!intensity) {
            for (int i = 0; i < width; ++i)
                writer.putAtPixel(strip + i * canvasStep, sample(periodTaps[i], at).channel);
            return;
        }
        double weightSum = 0;
        for (int i = 0; i < width; ++i) {
            samples[i] = sample(periodTaps[i], at);
            weightSum +=
                IntensityWeight(samples[i], context.colorDepth, context.cmyk, layout.views, context.factor);
        }
        // The average weight lies in (0, 1] when every sample has a non-negative lightness; 1
        // means all samples are white.
        const double average = weightSum / width;
        // How many positions keep an image pixel. With width 4 and an average of 0.75, 3 positions
        // are kept and the last one gets the blank colour.
        const long long keep = std::clamp<long long>(RoundHalfAway(width * average), 0, width);
        // A dark view keeps a narrower strip, squeezed from its whole width; the rest is blank.
        for (int i = 0; i < width; ++i) {
            const std::uint8_t* value = context.blank.channel;
            if (i < keep) {
                // Kept position i reads sample round(i × average): with an average of 0.75,
                // positions 0, 1 and 2 read samples 0, 1 and 2.
                const long long source = std::clamp<long long>(RoundHalfAway(i * average), 0, width - 1);
                value = samples[static_cast<std::size_t>(source)].channel;
            }
            writer.putAtPixel(strip + i * canvasStep, value);
        }
    };

    // Grey views without intensity correction, the common case, along one whole line of
    // vertical strips: the same arithmetic as sample() and putAtPixel() without their
    // per-channel loops, with the copies' offsets held in locals (a byte store may alias
    // anything, so members would be read again after every store).
    const bool greyPlain = !intensity && channels == 1 && writer.canvas().channels == 1;
    const std::vector<std::ptrdiff_t>& copyOffsetList = writer.copyOffsets();
    const std::ptrdiff_t* const copyOffsets = copyOffsetList.data();
    const std::size_t copyCount = copyOffsetList.size();
    // Only called for lines inside the view. It steps through taps in the same period-major order
    // they were filled in, so one pointer increment per position matches the taps' index.
    auto fillGreyLine = [&](const Line& at) {
        const LinearTap* tap = taps.data();
        std::uint8_t* const lineStart = at.canvas + (g.margin + first) * canvasStep;
        const std::uint8_t* const viewLine = at.view;
        const std::uint8_t paperValue = context.paper;
        for (long long period = 0; period < periodCount; ++period) {
            std::uint8_t* strip = lineStart + period * n * canvasStep;
            for (int i = 0; i < width; ++i, ++tap) {
                std::uint8_t value = paperValue;
                if (tap->inside) {
                    const double blended = viewLine[tap->first * viewStep] * (1.0 - tap->weight) +
                                           viewLine[tap->second * viewStep] * tap->weight;
                    // Blends are non-negative, so adding 0.5 before truncation rounds half up.
                    value = static_cast<std::uint8_t>(blended + 0.5);
                }
                std::uint8_t* target = strip + i * canvasStep;
                *target = value;
                // Writes copy (0, 0) first, then the same byte at each further copy's offset.
                for (std::size_t k = 0; k < copyCount; ++k)
                    target[copyOffsets[k]] = value;
            }
        }
    };

    // Tasks take bands of whole lines for vertical strips and blocks of whole periods for
    // horizontal ones, so that both walk the canvas and the view along their scanlines.
    const long long tasks = std::max(1, platform::parallelThreads()) * 8LL;
    // Vertical strips: each task owns a band of lines, so no two tasks write the same pixel.
    if (!horizontal) {
        const long long linesPerTask = std::max<long long>(1, (lineCount + tasks - 1) / tasks);
        platform::ParallelFor(0, lineCount, linesPerTask, [&](std::int64_t bandStart) {
            // Per-task scratch buffer for fillPeriod's intensity path, kept out of the shared
            // captures so tasks don't share it.
            std::vector<Sample> samples(static_cast<std::size_t>(width));
            const long long bandEnd = std::min<long long>(lineCount, bandStart + linesPerTask);
            for (long long line = bandStart; line < bandEnd; ++line) {
                const Line at = lineAt(line);
                if (greyPlain && at.inView) {
                    fillGreyLine(at);
                    continue;
                }
                for (long long period = 0; period < periodCount; ++period)
                    fillPeriod(period, at, samples);
            }
        });
        return;
    }
    const long long periodsPerTask = std::max<long long>(1, (periodCount + tasks - 1) / tasks);
    // Horizontal strips: each task owns whole periods, which are rows of the canvas, and writes
    // every line within those rows.
    platform::ParallelFor(0, periodCount, periodsPerTask, [&](std::int64_t blockStart) {
        std::vector<Sample> samples(static_cast<std::size_t>(width));
        const long long blockEnd = std::min<long long>(periodCount, blockStart + periodsPerTask);
        for (long long period = blockStart; period < blockEnd; ++period)
            for (long long line = 0; line < lineCount; ++line)
                fillPeriod(period, lineAt(line), samples);
    });
}

// Gathers everything FlipInterlaceView reads from the session. It must be built before any view is
// interlaced.
FlipContext MakeFlipContext(const LenticorSession& session, const CanvasGeometry& geometry,
                            std::uint8_t paper) {
    FlipContext context;
    context.geometry = geometry;
    context.layout = MakeFlipLayout(session.job, session.options, geometry);
    context.boundWidth = session.viewList.minViewWidth;
    context.boundHeight = session.viewList.minViewHeight;
    context.paper = paper;
    // A colour depth of 0, as in a list with no views yet, is treated as 8-bit grey.
    context.colorDepth = session.viewList.colorDepth == 0 ? 8 : session.viewList.colorDepth;
    context.cmyk = session.viewList.isCmyk();
    context.blank = BlankColour(session.options, context.cmyk);
    context.factor = IntensityFactor(session.options.intensityLevel);
    context.intensity = session.options.intensityCorrection != 0;
    return context;
}

// Builds the 1-based source table for one period. It starts as the identity, and a period angle of
// 0 keeps it so, because then f0 = 1 and each value reduces to i + 1.
std::vector<int> ParallaxTable(int pixelsPerPeriod, double lensAngle, double periodAngle) {
    const int n = pixelsPerPeriod;
    std::vector<int> table(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        table[i] = i + 1;
    if (n < 2) return table; // one position has nowhere to move (and would divide by n - 1)
    // The two edge angles of a lens at this period angle; l runs linearly from e0 at the first
    // position to a0 at the last.
    const double a0 = kHalfPi - lensAngle / 2 - periodAngle;
    const double e0 = lensAngle / 2 + kHalfPi - periodAngle;
    const double f0 = std::sin(a0) / std::sin(periodAngle + a0);
    for (int i = 0; i < n; ++i) {
        const double l = e0 - i * (e0 - a0) / (n - 1);
        // At the last position l = a0, so the value is n × f0 / f0 = n: the period's last position
        // always maps to itself.
        const double value = std::sin(l) * (i + 1) / std::sin(l + periodAngle) / f0;
        // Positions outside the period (0, negative, beyond n, not a number) are held at its ends.
        const long long position = std::isfinite(value) ? RoundHalfAway(value) : i + 1;
        table[i] = static_cast<int>(std::clamp<long long>(position, 1, n));
    }
    return table;
}

// Plans the parallax pairs from both edges inwards. The period angle shrinks towards the centre
// until a table comes out as the identity.
std::vector<ParallaxStep> FlipParallaxSteps(const InterlaceJob& job, const CanvasGeometry& g,
                                            bool* endsAtUnchangedPair) {
    std::vector<ParallaxStep> steps;
    if (endsAtUnchangedPair) *endsAtUnchangedPair = false;
    const int n = job.pixelsPerPeriod;
    const bool horizontal = g.horizontalStrips;
    // Lens angle from the aperture width and the distance between the sheet thickness and the lens
    // radius.
    const double lensAngle = 2 * std::atan(job.lensApertureWidth / (2 * (job.thickness - job.lensRadius)));
    const long long stripSpan = (horizontal ? g.canvasHeightAtR : g.canvasWidthAtR) - 2 * g.margin;
    const double edgeCm = horizontal ? job.heightCm : job.widthCm;
    // Returns no steps when a period has fewer than two positions, the lens angle is not finite,
    // the edge length is not positive or not a number, or the span holds less than one period.
    if (n < 2 || !std::isfinite(lensAngle) || !(edgeCm > 0) || stripSpan < n) return steps;
    const double viewingDistance =
        static_cast<double>(RoundHalfAway(job.viewingDistance / 10 * stripSpan / edgeCm));
    const long long half = stripSpan / 2;
    for (long long fromEdge = 0; fromEdge < half; fromEdge += n) {
        // The angle at which the viewer sees this period, measured from the print's centre.
        const double periodAngle = std::atan2(static_cast<double>(half - fromEdge), viewingDistance);
        std::vector<int> table = ParallaxTable(n, lensAngle, periodAngle);
        bool identity = true;
        for (int i = 0; i < n; ++i)
            identity = identity && table[i] == i + 1;
        if (identity) {
            if (endsAtUnchangedPair) *endsAtUnchangedPair = true;
            break;
        }
        // With a span of 960, a margin of 20 and n = 12, the first pair starts at 20 (near) and
        // 968 (far), and the far period ends at 979.
        steps.push_back({fromEdge + g.margin, stripSpan - fromEdge - n + g.margin, std::move(table)});
    }
    return steps;
}

// Reorders the planned period pairs line by line and pumps the UI between pairs. Every step reads
// and writes copy (0, 0) and then every copy.
bool FlipParallaxPass(const InterlaceJob& job, const CanvasGeometry& g, const CopyWriter& writer,
                      UiService& ui) {
    const int n = job.pixelsPerPeriod;
    const bool horizontal = g.horizontalStrips;
    const long long lineCount = horizontal ? g.canvasWidthAtR : g.canvasHeightAtR;
    const long long stripSpan = (horizontal ? g.canvasHeightAtR : g.canvasWidthAtR) - 2 * g.margin;
    // The largest possible number of pairs, ceil(half / n); it is used as the progress total,
    // though the plan may stop earlier.
    const int steps = static_cast<int>((stripSpan / 2 + n - 1) / std::max(n, 1));

    const int channels = writer.canvas().channels;
    const std::ptrdiff_t stripStep = horizontal ? writer.canvas().pitch : channels;
    // Rewrites the period starting at strip position `start` (copy (0, 0)) so that
    // position i takes the pixel at position source(i), then copies it to every copy.
    auto reorder = [&](long long start, long long line, auto source) {
        // The period is copied out first because the writes overwrite positions that later sources
        // still read. thread_local gives each worker its own buffer, reused across lines.
        thread_local std::vector<std::uint8_t> period;
        period.resize(static_cast<std::size_t>(n) * channels);
        std::uint8_t* const first = pixelAt(writer, horizontal, start, line);
        for (int i = 0; i < n; ++i)
            std::copy_n(first + i * stripStep, channels, period.data() + i * channels);
        // Position i, 1-based, takes the saved pixel at source(i), written to copy (0, 0) and
        // every copy.
        for (int i = 0; i < n; ++i)
            writer.putAtPixel(first + i * stripStep, period.data() + (source(i + 1) - 1) * channels);
    };

    bool endsAtUnchangedPair = false;
    const std::vector<ParallaxStep> plan = FlipParallaxSteps(job, g, &endsAtUnchangedPair);
    int step = 0;
    for (const ParallaxStep& pair : plan) {
        // A true result from pump means stop, so the pass returns false before touching the next
        // pair.
        if (ui.pump()) return false;
        const std::vector<int>& table = pair.table;
        // Lines are independent: each rewrites only its own pixels of the two periods.
        platform::ParallelFor(0, lineCount, 1, [&](std::int64_t line) {
            reorder(pair.farStart, line, [&](int position) { return table[position - 1]; });
            // The near period uses the table mirrored. With n = 4 and table {1, 1, 3, 4}, near
            // position 3 takes 5 − table[1] = 4.
            reorder(pair.nearStart, line, [&](int position) { return n + 1 - table[n - position]; });
        });
        ui.progress(++step, steps);
    }
    // The pass also looks at the pair that needs no change, and answers a stop there.
    return !(endsAtUnchangedPair && ui.pump());
}

namespace {

// The flip interlace kernel. prepare must run first, because it fills context_, which
// interlaceView reads for each view; finish runs the optional parallax pass afterwards.
class FlipKernel : public InterlaceKernel {
public:
    bool prepare(InterlaceRun& run) override {
        context_ = MakeFlipContext(run.session, run.geometry, run.paper);
        if (context_.layout.pixelsPerView < 1) {
            // More views than pixels per period: no view would get a strip, the print would be blank.
            run.ui.message(Str(927));
            return false;
        }
        // With one pixel per view there is nothing to narrow, so the plain kernel is used after a
        // message.
        if (context_.intensity && context_.layout.pixelsPerView == 1) {
            run.ui.message(Str(151));
            context_.intensity = false;
        }
        return true;
    }
    void interlaceView(InterlaceRun& run, const PixelView& view, int viewIndex) override {
        FlipInterlaceView(context_, CopyWriter(run.canvasView, run.geometry), view, viewIndex);
    }
    // Returns true at once when the option is off, and otherwise the pass's result, false when a
    // stop was asked for.
    bool finish(InterlaceRun& run) override {
        if (!run.session.options.flipParallaxCorrection) return true;
        run.ui.status("Parallax correction");
        return FlipParallaxPass(run.session.job, run.geometry, CopyWriter(run.canvasView, run.geometry),
                                run.ui);
    }

private:
    // Set by prepare and only read afterwards.
    FlipContext context_;
};

} // namespace

std::unique_ptr<InterlaceKernel> MakeFlipKernel() {
    return std::make_unique<FlipKernel>();
}

} // namespace lenticor
