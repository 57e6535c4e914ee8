// SPDX-License-Identifier: MIT
// The frame an animation object shows in each view.
#include "engine/animation.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumivex {
namespace {

TEST(AnimationTest, EachViewTakesItsFrame) {
    struct Case {
        int frames;
        int views;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {3, 5, {0, 0, 1, 2, 2}},
        {5, 5, {0, 1, 2, 3, 4}},
        {1, 4, {0, 0, 0, 0}},
        {10, 3, {0, 4, 9}}, // (1*10-1)/2 = 4, (2*10-1)/2 = 9
        {2, 8, {0, 0, 0, 0, 1, 1, 1, 1}},
        {0, 3, {0, 0, 0}}, // an object without frames never indexes past its list
        {4, 1, {0}},       // fewer than two views: no division by zero
    };
    for (const auto& c : cases) {
        std::vector<int> frames;
        for (int v = 0; v < c.views; ++v)
            frames.push_back(frameForView(v, c.views, c.frames));
        EXPECT_EQ(frames, c.expected) << c.frames << " frames in " << c.views << " views";
    }
}

} // namespace
} // namespace lumivex
