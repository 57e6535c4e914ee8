// SPDX-License-Identifier: MIT
// The 3D Process command: the 3D setup checks, the layers, boost and geometry of the
// run, then either the direct run (every view laid into the lenticules of one print,
// in memory or streamed) or the view files, interlaced afterwards by the flip
// dispatcher. The pixels come from the layer rendering (engine/layer_rendering.h).
#pragma once

#include "engine/depth.h"
#include "engine/process_context.h"

namespace lumivex {

/// The 3D geometry of the context's settings and list, with boost B.
Geometry3D geometryForSettings(const ProcessContext& context, int boost, bool viewFiles);

/// The direct 3D run of `geometry` (computed without view files): mark margins, the
/// strategy (context.strategy, or by memory), all layers of every view, marks, and the
/// finishing step with the pictures per lenticule as the count. 0 when written or kept.
int runDirect3D(ProcessContext& context, Geometry3D geometry);

/// The view-file path of the 3D Process command: view files, then (unless the mode is
/// 3D only) the direct run for colour separations or the interlacing of the view files.
int runViewFiles(ProcessContext& context, const Geometry3D& geometry);

/// The 3D Process command on a prepared context: the 3D setup checks (messages 145,
/// 147, 148), layers, geometry, then the direct run or the view files. Separators are
/// off for the run and restored. 0 when the output was written, 1 otherwise.
int runProcess3D(ProcessContext& context);

} // namespace lumivex
