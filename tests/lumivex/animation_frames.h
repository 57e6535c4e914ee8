// SPDX-License-Identifier: MIT
// Animation objects for the tests of the frame list: frames whose mask and depth records
// carry the frame's tag, and the check that they still belong together after a command.
#pragma once

#include "io/image_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivex::testing {

inline const std::string kAnimationName = "/// 3D Animation Object (double click to expand) ///";

/// Frame "/f/<tag>.tif" with mask "mask <tag>" and depth record "depth <tag>"; the frame's
/// own depth setting is the tag's first letter, so that a record that moved without its
/// settings shows.
inline ImageEntry animationOf(const std::vector<std::string>& tags) {
    ImageEntry animation(kAnimationName);
    for (const auto& tag : tags) {
        ImageEntry& frame = animation.layers.emplace_back("/f/" + tag + ".tif");
        frame.depth = tag[0];
        animation.layerMasks.emplace_back("mask " + tag);
        animation.layerDepths.emplace_back("depth " + tag);
    }
    animation.layerCount = static_cast<std::int32_t>(tags.size());
    return animation;
}

/// The frames as their tags, "+" before a frame whose records are new (cleared); a
/// failure where a frame and its records do not belong together or the count is off.
inline std::string framesAligned(const ImageEntry& animation) {
    EXPECT_EQ(animation.layerMasks.size(), animation.layers.size());
    EXPECT_EQ(animation.layerDepths.size(), animation.layers.size());
    EXPECT_EQ(animation.layerCount, static_cast<int>(animation.layers.size()));
    std::string shown;
    for (std::size_t i = 0;
         i < animation.layers.size() && i < animation.layerMasks.size() && i < animation.layerDepths.size();
         ++i) {
        const std::string& name = animation.layers[i].name;
        const std::string tag = name.substr(3, name.size() - 7); // "/f/" tag ".tif"
        const std::string& mask = animation.layerMasks[i].name;
        const std::string& depth = animation.layerDepths[i].name;
        if (mask.empty() && depth.empty()) {
            EXPECT_EQ(animation.layers[i].depth, 0) << "a new frame starts cleared: " << name;
            shown += "+" + tag + " ";
            continue;
        }
        EXPECT_EQ(mask, "mask " + tag) << "frame " << i;
        EXPECT_EQ(depth, "depth " + tag) << "frame " << i;
        EXPECT_EQ(animation.layers[i].depth, tag[0]) << "frame " << i;
        shown += tag + " ";
    }
    if (!shown.empty()) shown.pop_back();
    return shown;
}

} // namespace lumivex::testing
