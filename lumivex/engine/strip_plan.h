// SPDX-License-Identifier: MIT
// Which picture owns each output column (or row, for horizontal strips) and which
// source position it shows, for the four flip variants; the separator blocks;
// and the one body that copies a picture's samples into an output row. Positions
// are scaled to source indices with 64-bit products and truncating division.
#pragma once

#include "engine/raster.h"

#include <cstdint>
#include <vector>

namespace lumivex {

/// The four ways pictures are laid into a lenticule.
enum class Variant { Plain, Boost, SingleLevelSeparator, GeneralSeparator };

/// Separators on and B = n + 1 -> single level; separators on otherwise -> general;
/// separators off: B = 1 -> plain, else boost.
Variant chooseVariant(bool separators, int boost, int separatorRatio);

/// Owner and source position of every output position along the interlace axis.
struct StripPlan {
    static constexpr std::int32_t kSeparator = -1; ///< a separator column (row)
    static constexpr std::int32_t kBlank = -2;     ///< left as created (all zero)

    Variant variant = Variant::Plain;
    std::int64_t length = 0;                  ///< widthPx (vertical) or heightPx (horizontal)
    std::int64_t groupWidth = 1;              ///< B
    std::int64_t separatorStart = 0;          ///< n x d: first separator position in a group of B
    std::int64_t separatorWidth = 0;          ///< d (0 without separators)
    std::vector<std::int32_t> owner;          ///< picture index, kSeparator or kBlank
    std::vector<std::int64_t> sourcePosition; ///< before scaling (owned positions only)

    bool isSeparator(std::int64_t position) const { return owner[position] == kSeparator; }
};

/// Builds the plan for N pictures, boost B and separator ratio n over `length` positions.
StripPlan buildStripPlan(Variant variant, int pictures, int boost, int separatorRatio, std::int64_t length);

/// Output positions and matching source indices of one picture's samples.
struct SampleMap {
    std::vector<std::int64_t> outputPosition;
    std::vector<std::int64_t> sourceIndex;
};

/// (position x largestSourceIndex) / largestScaleIndex, in 64 bits; 0 when the scale is a single pixel.
inline std::int64_t scaleIndex(std::int64_t position, std::int64_t largestSourceIndex,
                               std::int64_t largestScaleIndex) {
    return largestScaleIndex > 0 ? position * largestSourceIndex / largestScaleIndex : 0;
}

/// The positions owned by `picture` with their source indices.
SampleMap ownedSamples(const StripPlan& plan, int picture, std::int64_t largestSourceIndex,
                       std::int64_t largestScaleIndex);

/// Every position 0 .. count - 1 with its source index (the across-strip axis).
SampleMap allSamples(std::int64_t count, std::int64_t largestSourceIndex, std::int64_t largestScaleIndex);

/// Writes values[map.sourceIndex[i]] at output position map.outputPosition[i] of `row`.
void scatterSamples(std::uint8_t* row, int channels, const SampleMap& map, const std::uint32_t* values);

/// Source rows of one picture as pixel values over its sampling width, counted from the top.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    /// Width and height of the area sampled (effective size, or the common size with crop-same).
    virtual std::int64_t samplingWidth() const = 0;
    virtual std::int64_t samplingHeight() const = 0;
    /// Pixel values of row `row` (0 = top), samplingWidth() of them; nullptr on a read failure.
    /// Rows are asked for in ascending order.
    virtual const std::uint32_t* fetch(std::int64_t row) = 0;
};

/// Separator content.
struct SeparatorFill {
    bool averageAdjacent = false; ///< else the fixed colour
    std::uint32_t colour = 0;     ///< RGB or CMYK separator colour by the picture mode
};

/// Fills the separator columns of one row of the interlaced area (`row` points at
/// interlaced column 0, `plan.length` pixels wide): the per-byte mean of the pixels
/// just before and just after each block (edge columns clamped), or the fixed colour.
void fillSeparatorColumns(std::uint8_t* row, int channels, const StripPlan& plan, const SeparatorFill& fill);

/// Fills `count` pixels of `row` with `value`.
void fillPixels(std::uint8_t* row, int channels, std::int64_t count, std::uint32_t value);

/// For horizontal strips: the rows just above and below the separator block holding
/// `position` (clamped to 0 .. length - 1).
void separatorNeighbours(const StripPlan& plan, std::int64_t position, std::int64_t& before,
                         std::int64_t& after);

/// Per-byte mean (u + v) / 2 of two rows of `bytes` bytes into `out`.
void averageBytes(std::uint8_t* out, const std::uint8_t* first, const std::uint8_t* second,
                  std::int64_t bytes);

} // namespace lumivex
