// SPDX-License-Identifier: MIT
// The flip dispatcher: mark margins, the choice between interlacing in memory and
// streaming row by row, the four variants in both forms (one body per output row
// shared by both, so they produce the same picture), separators, marks, the
// banding eliminator and the finishing step.
//
// Rows are counted from the top everywhere: output row 0 is the top row of the
// saved file and source row 0 the top row of each picture's sampled area.
#pragma once

#include "engine/process_context.h"

namespace lumivex {

/// Runs the flip dispatcher for context.list with context.geometry already holding
/// N, B, the sizes and the picture-mode facts: margins, strategy, variant, banding
/// eliminator, finishing. 0 on success, 1 on failure or abort (everything released).
int runFlipDispatcher(ProcessContext& context);

} // namespace lumivex
