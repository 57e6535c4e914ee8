// SPDX-License-Identifier: MIT
#include "engine/animation.h"

#include <algorithm>

namespace lumivex {

int frameForView(int view, int views, int frameCount) {
    if (frameCount <= 0 || views < 2) return 0;
    // For view 3 of 5 with 10 frames, (30 - 1) / 4 gives 7; view 0 gives -1 / 4, which truncates
    // to 0.
    const int frame = (view * frameCount - 1) / (views - 1);
    return std::clamp(frame, 0, frameCount - 1);
}

} // namespace lumivex
