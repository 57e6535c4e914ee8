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
    bool help = false;     ///< --help alone
};

/// The usage lines printed for a command line that is not understood.
inline constexpr const char* kCommandLineUsage =
    "Usage: lumivex --process PROJECT --output OUT.tif [--strategy memory|streaming]\n"
    "  or:  lumivex [PROJECT]\n"
    "  or:  lumivex --help\n";

/// What --help prints after the usage lines; the manual page is made from the same output.
inline constexpr const char* kCommandLineHelp =
    "Interlace flip, barrier and layered 3D prints from a list of pictures.\n"
    "\n"
    "Without arguments the window opens with an empty file list; a PROJECT (.fpf or\n"
    ".f3d) given alone opens in the window.\n"
    "\n"
    "Options:\n"
    "  --process PROJECT  run PROJECT without a window and write its print; questions\n"
    "                     take their default answers, messages go to standard error\n"
    "  --output OUT.tif   the file the print is written to (the colour-separation\n"
    "                     files of a separated print are named after it)\n"
    "  --strategy memory|streaming\n"
    "                     make the print in memory, or row by row straight into the\n"
    "                     file; without it the sizes of the pictures and the print decide\n"
    "  --help             print this help and exit\n"
    "\n"
    "Exit status of --process:\n"
    "  0  the print (or all its colour-separation files) was written\n"
    "  1  the project could not be read, it lists fewer than two entries, a check\n"
    "     refused the run or the run failed; nothing was written\n"
    "  2  the command line was not understood\n";

/// The command line; nullopt when it is not understood.
std::optional<CommandLine> parseCommandLine(int argc, char** argv);

/// The headless Process run of `line`; returns the exit code.
int runHeadlessProcess(const CommandLine& line);

} // namespace lumivex
