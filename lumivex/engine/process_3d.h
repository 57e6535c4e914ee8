// SPDX-License-Identifier: MIT
// The 3D Process command: the 3D setup checks, the layers, boost and geometry of the
// run, then either the direct run (every view laid into the lenticules of one print,
// in memory or streamed) or the view files, interlaced afterwards by the flip
// dispatcher. The pixels come from the layer rendering (engine/layer_rendering.h).
#pragma once

#include "engine/depth.h"
#include "engine/process_context.h"

#include <string>

namespace lumivex {

class ProcessDialogs;

/// The 3D geometry of the context's settings and list, with boost B.
Geometry3D geometryForSettings(const ProcessContext& context, int boost, bool viewFiles);

/// The direct 3D run of `geometry` (computed without view files): mark margins, the
/// strategy (context.strategy, or by memory), all layers of every view, marks, and the
/// finishing step with the pictures per lenticule as the count. 0 when written or kept.
int runDirect3D(ProcessContext& context, Geometry3D geometry);

/// The view-file path of the 3D Process command: view files named from `base`, then
/// (unless the mode is 3D only) the direct run for colour separations or the interlacing
/// of the view files. An empty `base` comes from the output file, asked once for the run.
int runViewFiles(ProcessContext& context, const Geometry3D& geometry, std::string base);

/// The 3D run on a context that went through prepare and setup: layers, boost (dialog
/// 153), geometry, crops (dialog 199), then the direct run or the view files named from
/// `viewFileBase`. Separators are off for the run and restored. 0 when the output was
/// written, 1 otherwise.
int runProcess3D(ProcessContext& context, ProcessDialogs& dialogs, const std::string& viewFileBase);

} // namespace lumivex
