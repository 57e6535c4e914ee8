// SPDX-License-Identifier: MIT
// The headless form of both programs: `ridgecal --generate PATH` takes the inputs from
// the settings file as the dialog would load them and writes PATH as given; and the
// help both programs print for --help.
#pragma once

#include "settings.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace ridgecal {

enum class ProgramForm { Current, Version10 };

/// The executable of a form: "ridgecal" or "ridgecal-1.0".
const char* ProgramName(ProgramForm form);

/// What `--help` prints for the program of `form`; its manual page is made from the same
/// output.
std::string ProgramHelp(ProgramForm form);

/// Runs one generation without a window; messages go to `errors`. 0 when the file was
/// written without any message, 1 otherwise.
int RunGenerateCommand(ProgramForm form, const RidgecalStorage& storage, const std::filesystem::path& output,
                       std::ostream& errors);

} // namespace ridgecal
