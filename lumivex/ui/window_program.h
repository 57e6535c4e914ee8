// SPDX-License-Identifier: MIT
// The windowed form of the lumivex program: start-up, the main dialog, exit.
#pragma once

#include <filesystem>

namespace lumivex {

/// Starts the session (language, options, desktop association, recent projects), shows
/// the main dialog, opens `project` (when not empty) once the dialog is painted, and at
/// exit writes the options and the recent projects. Returns the exit code.
int runWindowProgram(int argc, char** argv, const std::filesystem::path& project);

} // namespace lumivex
