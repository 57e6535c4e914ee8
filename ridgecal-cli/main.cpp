// SPDX-License-Identifier: MIT
// ridgecal-cli: writes a pitch-test page described on the command line.
#include "command_line.h"

#include "platform/guarded_main.h"
#include "platform/paths.h"

#include <iostream>

int main(int argc, char* argv[]) {
    return platform::runGuarded("ridgecal-cli", [&] {
        return runRidgecalCli(argc, argv, std::cout, std::cerr, platform::programDir());
    });
}
