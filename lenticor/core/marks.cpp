// SPDX-License-Identifier: MIT
// Period patterns, centre-mark groups and the painting of the mark margins.
#include "core/marks.h"

#include "core/strings.h"
#include "core/ui_service.h"

#include <algorithm>
#include <cmath>

namespace lenticor {

namespace {

// Sets all four channels to one value.
MarkPixel all(std::uint8_t value) {
    return {value, value, value, value};
}

// The range is clamped to the pattern, so out-of-range or empty ranges write only the part that
// lies inside it.
void fill(std::vector<MarkPixel>& pattern, int first, int last, const MarkPixel& pixel) {
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(pattern.size()); ++i)
        pattern[i] = pixel;
}

// Sets channels c0..c2 of entries first..last, keeping c3.
void fillColour(std::vector<MarkPixel>& pattern, int first, int last, std::uint8_t c0, std::uint8_t c1,
                std::uint8_t c2) {
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(pattern.size()); ++i) {
        pattern[i][0] = c0;
        pattern[i][1] = c1;
        pattern[i][2] = c2;
    }
}

// Any other colour type gets the black-and-white type-0 pattern.
bool isColour(FREE_IMAGE_COLOR_TYPE type) {
    return type == FIC_RGB || type == FIC_RGBALPHA || type == FIC_CMYK;
}

// Writes at most `channels` bytes of each pixel into one scanline, skipping columns
// outside the canvas.
class MarkWriter {
public:
    // bytesPerPixel is at least 1, so an 8-bit canvas takes one byte, its palette index. The
    // channel count is clamped to 1..bytesPerPixel, so a 24-bit canvas never receives c3.
    MarkWriter(FIBITMAP* canvas, int channels)
        : canvas_(canvas), width_(FreeImage_GetWidth(canvas)), height_(FreeImage_GetHeight(canvas)),
          bytesPerPixel_(std::max(1u, FreeImage_GetBPP(canvas) / 8)),
          channels_(std::clamp(channels, 1, static_cast<int>(bytesPerPixel_))) {}

    long long width() const { return width_; }
    long long height() const { return height_; }

    // Writes pixelAt(x) for x in x0..x1-1 of row y.
    template <class PixelAt> void row(long long y, long long x0, long long x1, PixelAt pixelAt) const {
        // Rows outside the canvas are dropped whole, and columns are clipped to 0..width.
        if (y < 0 || y >= height_) return;
        x0 = std::max(x0, 0LL);
        x1 = std::min(x1, width_);
        BYTE* line = FreeImage_GetScanLine(canvas_, static_cast<int>(y));
        for (long long x = x0; x < x1; ++x) {
            const MarkPixel& pixel = pixelAt(x);
            BYTE* target = line + x * bytesPerPixel_;
            for (int c = 0; c < channels_; ++c)
                target[c] = pixel[c];
        }
    }

    // Writes pixelAt(x, y) over the rectangle x0..x1-1, y0..y1-1.
    template <class PixelAt>
    void block(long long x0, long long x1, long long y0, long long y1, PixelAt pixelAt) const {
        // Rows are clipped here before each row is written.
        for (long long y = std::max(y0, 0LL); y < std::min(y1, height_); ++y)
            row(y, x0, x1, [&](long long x) -> const MarkPixel& { return pixelAt(x, y); });
    }

private:
    FIBITMAP* canvas_;
    long long width_;
    long long height_;
    unsigned bytesPerPixel_;
    int channels_;
};

// Pattern of one centre-mark period: ends in ink, the rest paper with a coloured run.
std::vector<MarkPixel> groupPeriod(int n, int runFirst, int runLast, const MarkPixel& runColour,
                                   std::uint8_t ink, std::uint8_t paper) {
    // The run is filled before the ink ends, so an end overwrites a run entry that reaches it.
    std::vector<MarkPixel> period(n, all(paper));
    fill(period, runFirst, runLast, runColour);
    fill(period, 0, 0, all(ink));
    fill(period, n - 1, n - 1, all(ink));
    return period;
}

} // namespace

std::vector<MarkPixel> BuildMarkPattern(int n, int markType, FREE_IMAGE_COLOR_TYPE colourType,
                                        std::uint8_t ink, std::uint8_t paper) {
    // An empty pattern makes PaintAlignmentMarks draw nothing.
    if (n < 1) return {};
    std::vector<MarkPixel> pattern(n, all(paper));
    const int half = n / 2;
    if (markType == 2) {
        fill(pattern, 0, 0, all(ink));
        fill(pattern, n - 1, n - 1, all(ink));
    } else if (markType == 1) {
        // Example for mark type 1: n = 6 gives half = 3, so entries 0..2 are ink.
        fill(pattern, 0, half - 1, all(ink));
    } else if (!isColour(colourType)) {
        // Grey jobs use black and white whatever their ink and paper.
        fill(pattern, 0, n - 1, all(255));
        fill(pattern, 0, half - 1, all(0));
    } else {
        // For n = 6 this gives entries 0 and 5 black, 1..3 set to (0,255,0), 4 paper, and entries
        // 2 and 3 set to (255,0,255). For odd n = 7 both middle indices are 3, so only one entry
        // is marked.
        const bool cmyk = colourType == FIC_CMYK;
        const MarkPixel black = cmyk ? MarkPixel{0, 0, 0, 255} : all(ink);
        fill(pattern, 0, 0, black);
        fill(pattern, 1, n - 2, all(paper));
        fillColour(pattern, 1, half, 0, 255, 0);
        fill(pattern, n - 1, n - 1, black);
        fillColour(pattern, half, half, 255, 0, 255);
        fillColour(pattern, (n - 1) / 2, (n - 1) / 2, 255, 0, 255);
        // The fourth channel becomes paper on every entry, ends included. CMYK keeps its K values.
        if (!cmyk)
            for (MarkPixel& pixel : pattern)
                pixel[3] = paper;
    }
    return pattern;
}

std::array<CentreMarkGroup, 5> CentreMarkGroups(long long periods) {
    const double half = periods / 2.0;
    const long long K = static_cast<long long>(std::floor(half));
    const long long L = static_cast<long long>(std::ceil(half));
    // For 100 periods: A 47..52, B 65..70, C 29..34, D 86..91 and E 8..13. For 101 periods L = 51,
    // so A spans 47..53.
    const long long M = static_cast<long long>(half / 3); // truncated toward zero
    return {{
        {'A', K - 3, L + 2},
        {'B', L + M - 1, L + M + 4},
        {'C', K - M - 5, K - M},
        {'D', L + 2 * M + 4, L + 2 * M + 9},
        {'E', K - 2 * M - 10, K - 2 * M - 5},
    }};
}

void PaintAlignmentMarks(FIBITMAP* canvas, const MarkLayout& input, const std::vector<MarkPixel>& pattern,
                         int channels, std::uint8_t ink, std::uint8_t paper) {
    if (!canvas || pattern.empty() || input.pixelsPerPeriod < 1) return;
    MarkLayout layout = input;
    // Copy counts below 1 are raised to 1 and negative margins to 0, so widths computed from them
    // stay non-negative.
    layout.copiesAcross = std::max(layout.copiesAcross, 1);
    layout.copiesDown = std::max(layout.copiesDown, 1);
    for (long long* margin : {&layout.bottom, &layout.top, &layout.left, &layout.right})
        *margin = std::max(*margin, 0LL);
    if (layout.bottom + layout.top + layout.left + layout.right == 0) return;

    const MarkWriter writer(canvas, channels);
    const long long n = layout.pixelsPerPeriod;
    const long long W = writer.width();
    const long long H = writer.height();
    const long long m = layout.stripMargin;
    // Bars repeat with period n counted from canvas column (or row) 0, margins included. Clipping
    // in MarkWriter keeps x and y non-negative.
    const auto byColumn = [&](long long x, long long) -> const MarkPixel& { return pattern[x % n]; };
    const auto byRow = [&](long long, long long y) -> const MarkPixel& { return pattern[y % n]; };

    if (layout.horizontalStrips) {
        const long long picturesWidth = layout.copyWidth * layout.copiesAcross;
        // Each copy loses its strip margin m on both sides in the strip direction, here the
        // height.
        const long long picturesTop = (layout.copyHeight - 2 * m) * layout.copiesDown + layout.bottom;
        const long long rightStart = picturesWidth + layout.left;
        // Left and right bands run the full height, and the bottom and top bands fill the width
        // between them.
        writer.block(0, layout.left, 0, H, byRow);
        writer.block(rightStart, rightStart + layout.right, 0, H, byRow);
        writer.block(layout.left, rightStart, 0, layout.bottom, byRow);
        writer.block(layout.left, rightStart, picturesTop, picturesTop + layout.top, byRow);
        return;
    }

    const long long picturesHeight = layout.copyHeight * layout.copiesDown;
    const long long topStart = picturesHeight + layout.bottom;
    const long long copyWidth = layout.copyWidth - 2 * m;
    const long long rightStart = copyWidth * layout.copiesAcross + layout.left;
    // Left and right bands stop at the bottom and top bands. Those bands are written below from
    // acrossRow over the full width.
    writer.block(0, layout.left, layout.bottom, topStart, byColumn);
    writer.block(rightStart, rightStart + layout.right, layout.bottom, topStart, byColumn);

    // The margins across the strips: bars over the whole width, the centre marks over
    // the first copy laid on top, the same for every row.
    std::vector<MarkPixel> acrossRow(static_cast<size_t>(std::max(W, 0LL)));
    for (long long x = 0; x < W; ++x)
        acrossRow[x] = pattern[x % n];
    if (copyWidth > 0) {
        const int period = static_cast<int>(n);
        const int low = period / 2;
        // For n = 8, low = high = 4. B runs over 1..3, C over 4..6, D over 1..2 and E over 5..6:
        // the pairs mirror each other, and D/E are one entry narrower than B/C.
        const int high = (period + 1) / 2;
        const MarkPixel green{0, 255, 0, 0}, c2{0, 0, 255, 0}, c0{255, 0, 0, 0};
        const std::array<std::vector<MarkPixel>, 5> groupPatterns = {
            groupPeriod(period, 1, period - 2, green, ink, paper),
            groupPeriod(period, 1, low - 1, c2, ink, paper),
            groupPeriod(period, high, period - 2, c2, ink, paper),
            groupPeriod(period, 1, low - 2, c0, ink, paper),
            groupPeriod(period, high + 1, period - 2, c0, ink, paper),
        };
        // Whole periods only: copyWidth / n truncates.
        const auto groups = CentreMarkGroups(copyWidth / n);
        for (size_t g = 0; g < groups.size(); ++g)
            for (long long j = groups[g].firstPeriod; j <= groups[g].lastPeriod; ++j)
                for (long long i = 0; i < n; ++i) {
                    const long long offset = j * n + i;
                    const long long x = layout.left + offset;
                    // Group periods are counted from layout.left. Any that fall outside the first
                    // copy or the canvas are skipped.
                    if (offset < 0 || offset >= copyWidth || x < 0 || x >= W) continue;
                    acrossRow[x] = groupPatterns[g][i];
                }
    }
    const auto fromRow = [&](long long x) -> const MarkPixel& { return acrossRow[x]; };
    for (long long y = 0; y < layout.bottom; ++y)
        writer.row(y, 0, W, fromRow);
    // The top band starts above the pictures and the bottom margin, at topStart.
    for (long long y = topStart; y < topStart + layout.top; ++y)
        writer.row(y, 0, W, fromRow);
}

MarkLayout MarkLayoutOf(const CanvasGeometry& geometry, int pixelsPerPeriod) {
    MarkLayout layout;
    layout.pixelsPerPeriod = pixelsPerPeriod;
    layout.stripMargin = geometry.margin;
    layout.copyWidth = geometry.canvasWidthAtR;
    layout.copyHeight = geometry.canvasHeightAtR;
    layout.copiesAcross = geometry.copiesAcross;
    layout.copiesDown = geometry.copiesDown;
    layout.bottom = geometry.marginBottom;
    layout.top = geometry.marginTop;
    layout.left = geometry.marginLeft;
    layout.right = geometry.marginRight;
    layout.horizontalStrips = geometry.horizontalStrips;
    return layout;
}

void DrawAlignmentMarks(FIBITMAP* canvas, const CanvasGeometry& geometry, const InterlaceJob& job,
                        const JobOptions& options, FREE_IMAGE_COLOR_TYPE viewColourType, int channels,
                        UiService& ui) {
    constexpr int kAlignmentMarksStatus = 146;
    ui.status(Str(kAlignmentMarksStatus));
    // Job values are clamped to 0..255 before narrowing, so out-of-range values become 0 or 255
    // instead of wrapping.
    const auto ink = static_cast<std::uint8_t>(std::clamp(job.inkValue, 0, 255));
    const auto paper = static_cast<std::uint8_t>(std::clamp(job.paperValue, 0, 255));
    const int n = job.pixelsPerPeriod;
    PaintAlignmentMarks(canvas, MarkLayoutOf(geometry, n),
                        BuildMarkPattern(n, options.markType, viewColourType, ink, paper), channels, ink,
                        paper);
}

} // namespace lenticor
