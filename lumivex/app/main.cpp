// SPDX-License-Identifier: MIT
// lumivex: the program. Without arguments (or with a project path) it opens its
// window; --process runs a project headless and never creates a window:
//   lumivex [PROJECT]
//   lumivex --process PROJECT.fpf --output OUT.tif [--strategy memory|streaming]
//   lumivex --help
#include "session/command_line.h"
#include "ui/window_program.h"

#include <platform/freeimage_handles.h>
#include <platform/guarded_main.h>
#include <platform/tiff_handles.h>

#include <iostream>

namespace {

int run(int argc, char** argv) {
    platform::silenceTiffGlobalHandlers();
    platform::installFreeImageMessageHandler();
    const auto line = lumivex::parseCommandLine(argc, argv);
    if (!line) {
        std::cerr << lumivex::kCommandLineUsage;
        return 2;
    }
    if (line->help) {
        std::cout << lumivex::kCommandLineUsage << lumivex::kCommandLineHelp;
        return 0;
    }
    if (line->headless) return lumivex::runHeadlessProcess(*line);
    return lumivex::runWindowProgram(argc, argv, line->project);
}

} // namespace

int main(int argc, char** argv) {
    return platform::runGuarded("lumivex", [&] { return run(argc, argv); });
}
