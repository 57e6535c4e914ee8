// SPDX-License-Identifier: MIT
// Runs the lumivex program built beside the tests, with its standard error kept in a
// file of the test's temporary folder.
#pragma once

#include "flip_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace lumivex::testing {

/// The program beside the running test.
inline std::filesystem::path programPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lumivex";
}

/// How a run of the program ended.
struct RunOutcome {
    int exitCode = -1;
    std::string errors; ///< its standard error
};

/// Runs `lumivex <arguments>` (quoted by the caller) through the shell, after
/// `environment` (an "env ..." prefix) when given.
inline RunOutcome runProgram(const std::string& arguments, const TempFolder& folder,
                             const std::string& environment = {}) {
    RunOutcome outcome;
    if (!std::filesystem::is_regular_file(programPath())) {
        ADD_FAILURE() << programPath() << " is not built beside the tests";
        return outcome;
    }
    const std::filesystem::path errors = folder / "stderr.txt";
    const std::string command =
        environment + " '" + programPath().string() + "' " + arguments + " 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return outcome;
}

} // namespace lumivex::testing
