// SPDX-License-Identifier: MIT
// The headless form of both programs: `ridgecal --generate PATH` takes the inputs from
// the settings file as the dialog would load them and writes PATH as given.
#pragma once

#include "settings.h"

#include <filesystem>
#include <ostream>

namespace ridgecal {

enum class ProgramForm { Current, Version10 };

/// Runs one generation without a window; messages go to `errors`. 0 when the file was
/// written without any message, 1 otherwise.
int RunGenerateCommand(ProgramForm form, const RidgecalStorage& storage, const std::filesystem::path& output,
                       std::ostream& errors);

} // namespace ridgecal
