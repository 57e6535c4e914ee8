// SPDX-License-Identifier: MIT
// The memory rule that chooses, for a flip or 3D run, between interlacing the output
// in memory and streaming it row by row to its file.
#pragma once

#include "engine/process_context.h"

#include <cstdint>
#include <vector>

namespace lumivex {

/// Sizes the memory rule looks at, per picture.
struct PictureFootprint {
    std::int64_t fullBytes = 0;      ///< width x height x bits / 8
    std::int64_t streamingBytes = 0; ///< one row for TIFF pictures, else the full size
};

/// The footprint of one entry and its mask and depth companions.
std::vector<PictureFootprint> pictureFootprints(const ImageEntry& entry);

/// Bytes of the full output of `geometry` (margins included), 3 or 4 a pixel.
std::int64_t outputBytes(const JobGeometry& geometry);

/// The memory rule: streaming when output bytes + the largest full picture >= the sum of
/// the streaming sizes (64-bit sums); in memory otherwise.
Strategy chooseStrategy(std::int64_t outputBytes, const std::vector<PictureFootprint>& pictures);

/// The strategy of a run on context.geometry and every picture of context.list (frames
/// of animation objects included): in memory when `inMemoryOnly`, else context.strategy
/// when one is forced, else the memory rule. Flip runs of horizontal strips with separators
/// that average adjacent pictures run in memory only.
Strategy strategyForRun(const ProcessContext& context, bool inMemoryOnly = false);

} // namespace lumivex
