// SPDX-License-Identifier: MIT
// The Process command without a window: the preparation check, then the flip (and
// barrier) path or the 3D path by the mode of the settings.
#pragma once

#include "engine/process_context.h"

namespace lumivex {

/// Process: the preparation check, then the 3D run for 3D modes or the flip run.
/// 0 when the run finished (output written or kept in memory), 1 after a message or a cancel.
int runProcess(ProcessContext& context);

/// The flip and barrier path after the preparation check: the checks of the setup
/// dialog (line screen, resample resolution), boost, job geometry, quick crop, dispatcher.
int runFlipProcess(ProcessContext& context);

} // namespace lumivex
