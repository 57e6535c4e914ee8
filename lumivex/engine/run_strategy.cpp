// SPDX-License-Identifier: MIT
#include "engine/run_strategy.h"

#include <algorithm>

namespace lumivex {

std::vector<PictureFootprint> pictureFootprints(const ImageEntry& entry) {
    std::vector<PictureFootprint> footprints;
    auto add = [&](const ImageEntry& picture) {
        PictureFootprint footprint;
        footprint.fullBytes = static_cast<std::int64_t>(picture.width) * picture.height * picture.bits / 8;
        // Only TIFF pictures count one row when streaming; other kinds count their whole size. For
        // example, a 1000-pixel-wide 24-bit TIFF counts 1000 x 24 / 8 = 3000 bytes.
        footprint.streamingBytes = picture.kind == kKindTif
                                       ? static_cast<std::int64_t>(picture.width) * picture.bits / 8
                                       : footprint.fullBytes;
        footprints.push_back(footprint);
    };
    add(entry);
    if (entry.mask) add(*entry.mask);
    if (entry.depthMap) add(*entry.depthMap);
    return footprints;
}

std::int64_t outputBytes(const JobGeometry& geometry) {
    // Margins are included through fullWidth and fullHeight, and CMYK output counts 4 bytes a
    // pixel instead of 3.
    return geometry.fullWidth() * geometry.fullHeight() * (geometry.cmyk() ? 4 : 3);
}

Strategy chooseStrategy(std::int64_t outputBytes, const std::vector<PictureFootprint>& pictures) {
    std::int64_t largest = 0, streamingSum = 0;
    for (const PictureFootprint& picture : pictures) {
        largest = std::max(largest, picture.fullBytes);
        streamingSum += picture.streamingBytes;
    }
    // Example: an output of 300 MB plus a largest picture of 50 MB, against streaming sizes
    // summing to 400 MB, gives 350 < 400, so the run is in memory. A tie goes to streaming.
    return outputBytes + largest >= streamingSum ? Strategy::Streaming : Strategy::InMemory;
}

Strategy strategyForRun(const ProcessContext& context, bool inMemoryOnly) {
    if (inMemoryOnly) return Strategy::InMemory;
    // A strategy forced in context.strategy wins over the memory rule only when in-memory is not
    // required.
    if (context.strategy != Strategy::Auto) return context.strategy;
    std::vector<PictureFootprint> footprints;
    // Each picture's own footprints, its mask and depth map included, go into one flat list, so
    // the rule's sum and maximum cover all of them.
    forEachPicture(context.list, [&footprints](const ImageEntry& picture) {
        const auto own = pictureFootprints(picture);
        footprints.insert(footprints.end(), own.begin(), own.end());
    });
    return chooseStrategy(outputBytes(context.geometry), footprints);
}

} // namespace lumivex
