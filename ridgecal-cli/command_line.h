// SPDX-License-Identifier: MIT
// The ridgecal-cli program: options, checks with their messages, drawing, writing
// and the running time. main() only hands over its arguments and streams.
#pragma once

#include <filesystem>
#include <ostream>

/// Runs ridgecal-cli on `argc`/`argv` (argv[0] is the program path). Echoes and the
/// help go to `out`, errors to `err`, one line each. `programDir` is where the
/// shipped font map is looked for. Returns the exit code: 0 after the help or a
/// written image, 1 after any error.
int runRidgecalCli(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                   const std::filesystem::path& programDir);
