// SPDX-License-Identifier: MIT
// Alignment marks: bands of bars in the four margins around the interlaced
// picture, repeating the lens period in the phase of the strips, with centre marks
// over the leftmost copy when the strips are vertical.
//
// Rows follow the canvas: y = 0 is the first stored scanline, the bottom row of the
// picture as displayed, so the margin at small y lies along the bottom edge.
// Channel values c0..c3 are bytes in FreeImage's pixel order; an 8-bit canvas
// receives c0 as its palette index.
#pragma once

#include "core/canvas.h"
#include "core/interlace_job.h"

#include <FreeImage.h>

#include <array>
#include <cstdint>
#include <vector>

namespace lenticor {

/// Channel values c0..c3 of one mark pixel.
using MarkPixel = std::array<std::uint8_t, 4>;

/// Builds the period pattern (n entries) of mark type 0, 1 or 2 for a job of the given
/// FreeImage colour type, ink and paper values. A type outside 0..2 counts as 0.
std::vector<MarkPixel> BuildMarkPattern(int pixelsPerPeriod, int markType, FREE_IMAGE_COLOR_TYPE colourType,
                                        std::uint8_t ink, std::uint8_t paper);

/// One centre-mark group: periods `firstPeriod`..`lastPeriod` (both included),
/// counted from the left edge of the first copy; they may lie outside it.
struct CentreMarkGroup {
    char name;
    long long firstPeriod;
    long long lastPeriod;
};

/// Period ranges of groups A to E for a copy `periods` periods wide, in drawing order.
std::array<CentreMarkGroup, 5> CentreMarkGroups(long long periods);

/// Where the marks go, in canvas pixels.
struct MarkLayout {
    int pixelsPerPeriod = 0;   ///< n
    long long stripMargin = 0; ///< m, cut from each side of every copy in the strip direction
    long long copyWidth = 0;   ///< CW, one copy at the interlacing resolution before m is cut
    long long copyHeight = 0;  ///< CH
    int copiesAcross = 1;      ///< nh; values below 1 count as 1
    int copiesDown = 1;        ///< nv; values below 1 count as 1
    long long bottom = 0;      ///< Mb, margin rows at small y; negative counts as 0
    long long top = 0;         ///< Mt, margin rows at large y
    long long left = 0;        ///< Ml
    long long right = 0;       ///< Mr
    bool horizontalStrips = false;
};

/// Paints the four margins and, for vertical strips, the centre marks over the first
/// copy into `canvas` (8, 24 or 32 bits per pixel). At most `channels` channels of each
/// pixel are written; pixels outside the canvas are skipped. Writes nothing when all
/// four margins are 0 or the pattern is empty.
void PaintAlignmentMarks(FIBITMAP* canvas, const MarkLayout& layout, const std::vector<MarkPixel>& pattern,
                         int channels, std::uint8_t ink, std::uint8_t paper);

class UiService;

/// The layout of a run's marks from its canvas arithmetic.
MarkLayout MarkLayoutOf(const CanvasGeometry& geometry, int pixelsPerPeriod);

/// Shows string 146 "Alignment marks" in the status label and paints the marks of
/// the job (mark type and the ink and paper values of the job) into `canvas`.
/// `viewColourType` is the colour type of the views (it picks the type-0 pattern);
/// `channels` is the job's channel count, 1 for barrier screens. The margins of
/// `geometry` are 0 when marks are off, and then nothing is painted.
void DrawAlignmentMarks(FIBITMAP* canvas, const CanvasGeometry& geometry, const InterlaceJob& job,
                        const JobOptions& options, FREE_IMAGE_COLOR_TYPE viewColourType, int channels,
                        UiService& ui);

} // namespace lenticor
