// SPDX-License-Identifier: MIT
#include "engine/strip_plan.h"

#include <algorithm>

namespace lumivex {

Variant chooseVariant(bool separators, int boost, int separatorRatio) {
    // Example: with separators and n = 2, B = 3 gives the single-level variant and B = 6 the
    // general one.
    if (separators)
        return boost == separatorRatio + 1 ? Variant::SingleLevelSeparator : Variant::GeneralSeparator;
    return boost == 1 ? Variant::Plain : Variant::Boost;
}

StripPlan buildStripPlan(Variant variant, int pictures, int boost, int separatorRatio, std::int64_t length) {
    StripPlan plan;
    plan.variant = variant;
    // A negative length gives an empty plan, and counts below 1 are raised to 1, so the divisions
    // and modulos below never divide by zero.
    plan.length = std::max<std::int64_t>(length, 0);
    const std::int64_t N = std::max(pictures, 1);
    const std::int64_t B = std::max(boost, 1);
    const std::int64_t n = std::max(separatorRatio, 1);
    const std::int64_t lenticule = N * B;
    plan.groupWidth = B;
    // d image-free columns close each picture's group: d = 1 for the single-level
    // variant, B / (n + 1) for the general one.
    std::int64_t d = 0;
    if (variant == Variant::SingleLevelSeparator) d = 1;
    if (variant == Variant::GeneralSeparator) d = B / (n + 1);
    plan.separatorWidth = d;
    // With B = 6 and n = 2, d = 2: columns 0..3 of each group show pictures and 4..5 are
    // separators. When B / (n + 1) is 0 there are no separator columns, and any columns past (n +
    // 1) x d keep kBlank.
    plan.separatorStart = n * d;
    // Every position starts blank, and the switch only overwrites owned and separator positions.
    plan.owner.assign(plan.length, StripPlan::kBlank);
    plan.sourcePosition.assign(plan.length, 0);
    for (std::int64_t c = 0; c < plan.length; ++c) {
        // c splits into lenticule k, picture index and column j in that picture's group of B. For
        // example, N = 3, B = 2 and c = 9 give k = 1, picture 1 and j = 1.
        const std::int64_t k = c / lenticule;
        const std::int64_t inLenticule = c % lenticule;
        const std::int64_t picture = inLenticule / B;
        const std::int64_t j = inLenticule % B;
        switch (variant) {
        case Variant::Plain:
            // Plain: the owner cycles through the N pictures, and the source position is the
            // output position itself.
            plan.owner[c] = static_cast<std::int32_t>(c % N);
            plan.sourcePosition[c] = c;
            break;
        case Variant::Boost:
            plan.owner[c] = static_cast<std::int32_t>(picture);
            // Boost: each picture gets B adjacent columns whose sources step by N across the
            // lenticule. For example, N = 3, B = 2 and c = 9 give owner 1 and source 6 + 1 x 3 =
            // 9.
            plan.sourcePosition[c] = k * lenticule + j * N;
            break;
        case Variant::SingleLevelSeparator:
        case Variant::GeneralSeparator:
            if (j < n * d) {
                plan.owner[c] = static_cast<std::int32_t>(picture);
                // The n x d picture columns of a group are stretched over a whole lenticule. For
                // example, N = 3, B = 6, n = 2 and d = 2 give lenticule 18, and j = 3 in lenticule
                // 0 maps to source 3 x 18 / 4 = 13.
                plan.sourcePosition[c] = k * lenticule + (j * lenticule) / (n * d);
            } else if (j < (n + 1) * d) {
                plan.owner[c] = StripPlan::kSeparator;
            }
            break;
        }
    }
    return plan;
}

SampleMap ownedSamples(const StripPlan& plan, int picture, std::int64_t largestSourceIndex,
                       std::int64_t largestScaleIndex) {
    SampleMap map;
    for (std::int64_t c = 0; c < plan.length; ++c) {
        if (plan.owner[c] != picture) continue;
        map.outputPosition.push_back(c);
        // Positions come out in ascending order, each with its plan source position scaled into
        // the picture's index range.
        map.sourceIndex.push_back(scaleIndex(plan.sourcePosition[c], largestSourceIndex, largestScaleIndex));
    }
    return map;
}

SampleMap allSamples(std::int64_t count, std::int64_t largestSourceIndex, std::int64_t largestScaleIndex) {
    SampleMap map;
    // A negative count gives empty maps, and the loop below does not run.
    map.outputPosition.resize(std::max<std::int64_t>(count, 0));
    map.sourceIndex.resize(map.outputPosition.size());
    for (std::int64_t x = 0; x < count; ++x) {
        map.outputPosition[x] = x;
        map.sourceIndex[x] = scaleIndex(x, largestSourceIndex, largestScaleIndex);
    }
    return map;
}

namespace {

// With the channel count known to the compiler the store of each sample is a few moves.
template <int Channels>
void scatterSamplesOf(std::uint8_t* row, const SampleMap& map, const std::uint32_t* values) {
    const std::size_t count = map.outputPosition.size();
    const std::int64_t* position = map.outputPosition.data();
    const std::int64_t* source = map.sourceIndex.data();
    for (std::size_t i = 0; i < count; ++i)
        storePixel(row + position[i] * Channels, values[source[i]], Channels);
}

} // namespace

void scatterSamples(std::uint8_t* row, int channels, const SampleMap& map, const std::uint32_t* values) {
    // The 3- and 4-channel cases go through fixed-size instantiations; any other channel count
    // uses the generic loop below.
    if (channels == 4) return scatterSamplesOf<4>(row, map, values);
    if (channels == 3) return scatterSamplesOf<3>(row, map, values);
    const std::size_t count = map.outputPosition.size();
    for (std::size_t i = 0; i < count; ++i)
        storePixel(row + map.outputPosition[i] * channels, values[map.sourceIndex[i]], channels);
}

void fillPixels(std::uint8_t* row, int channels, std::int64_t count, std::uint32_t value) {
    for (std::int64_t x = 0; x < count; ++x)
        storePixel(row + x * channels, value, channels);
}

void averageBytes(std::uint8_t* out, const std::uint8_t* first, const std::uint8_t* second,
                  std::int64_t bytes) {
    for (std::int64_t i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>((first[i] + second[i]) / 2);
}

void separatorNeighbours(const StripPlan& plan, std::int64_t position, std::int64_t& before,
                         std::int64_t& after) {
    const std::int64_t inGroup = position % plan.groupWidth;
    // blockStart is the start of the separator block in position's group. With B = 6 and
    // separatorStart 4, position 17 gives inGroup 5 and blockStart 16, so the neighbours are 15
    // and 18.
    const std::int64_t blockStart = position - (inGroup - plan.separatorStart);
    // Clamping keeps both neighbours inside the plan, so a block at either end reads an edge
    // position instead of outside the row.
    before = std::clamp<std::int64_t>(blockStart - 1, 0, plan.length - 1);
    after = std::clamp<std::int64_t>(blockStart + plan.separatorWidth, 0, plan.length - 1);
}

void fillSeparatorColumns(std::uint8_t* row, int channels, const StripPlan& plan, const SeparatorFill& fill) {
    if (plan.separatorWidth == 0) return;
    // Blocks start at separatorStart in every group of B, and the last block is cut short at
    // plan.length.
    for (std::int64_t blockStart = plan.separatorStart; blockStart < plan.length;
         blockStart += plan.groupWidth) {
        const std::int64_t blockEnd = std::min(blockStart + plan.separatorWidth, plan.length);
        if (!fill.averageAdjacent) {
            fillPixels(row + blockStart * channels, channels, blockEnd - blockStart, fill.colour);
            continue;
        }
        std::int64_t before = 0, after = 0;
        separatorNeighbours(plan, blockStart, before, after);
        std::uint8_t mean[4];
        // Both neighbours are read before this block is written, and the whole block then gets the
        // same averaged pixel.
        averageBytes(mean, row + before * channels, row + after * channels, channels);
        for (std::int64_t c = blockStart; c < blockEnd; ++c)
            std::copy(mean, mean + channels, row + c * channels);
    }
}

} // namespace lumivex
