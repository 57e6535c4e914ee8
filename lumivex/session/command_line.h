// SPDX-License-Identifier: MIT
// The command line of the lumivex program and its headless form. Without arguments
// the program opens its window; a project path alone opens that project in the window;
//   lumivex --process PROJECT --output OUT.tif [--strategy memory|streaming]
// loads a project and writes its print without a window: questions take their default
// answers, messages go to standard error, and the exit code is 0 only when the output
// was written.
#pragma once

#include "engine/process_context.h"

#include <filesystem>
#include <optional>

namespace lumivex {

/// What the program was asked to do.
struct CommandLine {
    std::filesystem::path project; ///< empty: the window starts with an empty list
    std::filesystem::path output;
    Strategy strategy = Strategy::Auto;
    bool headless = false; ///< --process
};

/// The usage lines printed for a command line that is not understood.
inline constexpr const char* kCommandLineUsage =
    "usage: lumivex --process PROJECT --output OUT.tif [--strategy memory|streaming]\n"
    "       lumivex [PROJECT]   (opens the window, and the project in it)\n";

/// The command line; nullopt when it is not understood.
std::optional<CommandLine> parseCommandLine(int argc, char** argv);

/// The headless Process run of `line`; returns the exit code.
int runHeadlessProcess(const CommandLine& line);

} // namespace lumivex
