// SPDX-License-Identifier: MIT
// The pictures the option and printing dialogs show, drawn by the program: the period
// patterns of the three mark types and copies of a small landscape in a frame of marks
// (both painted by the engine's own mark code, so they show what a print gets), and a
// page with the picture at one of the nine print positions (placed by the printing
// code). All come as RGB rows for the window to wrap.
#pragma once

#include "session/preview.h"

namespace lenticor {

/// Pixels per lens period in the marks pictures.
inline constexpr int kPicturePixelsPerPeriod = 6;

/// `periods` lens periods of the pattern of mark type `markType` (0 to 2) on an RGB
/// job, `height` rows high: the picture beside the type's radio button.
RgbPicture MarkPatternPicture(int markType, int periods, int height);

/// `across` x `down` copies of a small landscape inside one frame of marks of
/// `markType`, laid out as a run lays out its copies (vertical strips, centre marks
/// over the leftmost copy). Each copy is 120 / `across` pixels wide, rounded down to
/// whole periods, and 80 / `down` rows high; the margins are 2 periods at the sides
/// and 8 rows at the top and bottom.
RgbPicture FramedCopiesPicture(int across, int down, int markType);

/// The picture of print position `position` (0 to 8, others count as 0): a page of
/// `width` x `height` pixels, white, with a grey edge and a dark block placed on its
/// printable area (3 pixels in from the edge) where the print lands at that position.
/// White is meant to be shown as transparent.
RgbPicture PrintPositionPicture(int position, int width, int height);

} // namespace lenticor
