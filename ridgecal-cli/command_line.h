// SPDX-License-Identifier: MIT
// The ridgecal-cli program: options, checks with their messages, drawing, writing
// and the running time. main() only hands over its arguments and streams.
#pragma once

#include "ridgecal.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

/// A page the command line asks for, every value checked.
struct PageRequest {
    std::string output; ///< the output name as given (a "FORMAT:" prefix included)
    double ppi = 0;
    std::int32_t stripHeight = 0; ///< pixels, as are the lengths below
    std::int32_t stripSeparation = 0;
    double initialPitch = 0;
    double pitchIncrement = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t border = 0;
    bool help = true; ///< only the help was asked for (every other field empty)
};

/// Parses and checks `argv` as runRidgecalCli does, in the same order, echoing each
/// accepted value to `out`; the help goes to `out` too. nullopt after an error, which
/// has been written to `err` (one line).
std::optional<PageRequest> parseRidgecalCli(int argc, const char* const argv[], std::ostream& out,
                                            std::ostream& err);

/// The drawing class set up with every value of `page`.
Ridgecal pageDrawing(const PageRequest& page);

/// Runs ridgecal-cli on `argc`/`argv` (argv[0] is the program path). Echoes and the
/// help go to `out`, errors to `err`, one line each. `programDir` is where the
/// shipped font map is looked for. A page its output format cannot hold
/// (pageCapacityRefusal) is refused before any drawing. Returns the exit code: 0 after
/// the help or a written image, 1 after any error.
int runRidgecalCli(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                   const std::filesystem::path& programDir);
