// SPDX-License-Identifier: MIT
// The start of both programs: `--generate PATH` runs without a window, `--help` prints
// the help, anything else opens the dialog of the form.
#pragma once

#include "generate_command.h"

namespace ridgecal {

/// Runs the program of `form`: the headless form for `--generate PATH`, the help for
/// `--help`, else the dialog. Returns the exit code.
int RidgecalMain(int argc, char** argv, ProgramForm form);

} // namespace ridgecal
