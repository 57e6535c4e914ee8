// SPDX-License-Identifier: MIT
// The Process command in three stages: prepare (the preparation check of the list and
// the setup values it leads to), setup (the setup dialog of the mode) and run (boost,
// geometry, quick crops, then the flip dispatcher or the 3D run). Every question of the
// command goes through ProcessDialogs or the UI service exactly once.
#pragma once

#include "engine/process_context.h"
#include "engine/process_setup.h"

#include <optional>

namespace lumivex {

class ProcessDialogs;

/// Prepare: the preparation check of context.list (dialog 134 when shapes differ) and the
/// setup it leads to: a copy of the working settings, the crop choice, what the list holds,
/// and the view-file base name of context.outputPath (its path without the extension).
/// nullopt after a message or a cancel; the selection is moved to an entry at fault.
std::optional<ProcessSetup> prepareProcess(ProcessContext& context, ProcessDialogs& dialogs);

/// Setup: the setup dialog of the mode. On OK the setup's settings become the working
/// settings (the row-axis line screen kept equal to L) and its crop choice the run's.
/// False on Cancel.
bool setupProcess(ProcessContext& context, ProcessSetup& setup, ProcessDialogs& dialogs);

/// Run, on a context that went through prepare and setup: nothing of the setup is asked
/// again. Boost (dialog 153), geometry and quick crops (dialog 199), then the flip
/// dispatcher, or the 3D run with the setup's view-file base name. 0 when the output was
/// written or kept in context.result, 1 after a message, an abort or a cancel.
int runSetUpProcess(ProcessContext& context, const ProcessSetup& setup, ProcessDialogs& dialogs);

/// The Process command: prepare, setup and run, into a fresh context.result; the progress
/// dialog is closed at the end.
int runProcess(ProcessContext& context, ProcessDialogs& dialogs);

/// The Process command of a batch run: the headless dialogs over context.ui.
int runProcess(ProcessContext& context);

} // namespace lumivex
