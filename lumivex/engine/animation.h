// SPDX-License-Identifier: MIT
// Animation objects of a 3D scene: which of its frames each view shows.
#pragma once

namespace lumivex {

/// Frame of an animation object of `frameCount` frames shown in view v of V:
/// (v x c - 1) / (V - 1) truncated toward zero, kept inside 0 .. c - 1. With fewer
/// than 2 views or no frames the first frame (0) is returned.
int frameForView(int view, int views, int frameCount);

} // namespace lumivex
