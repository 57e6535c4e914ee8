// SPDX-License-Identifier: MIT
// How the program starts: with its window (no argument, or "count,view,...", whose
// views the window opens) or headless in batch mode ("BatchMode,project", which never
// creates a window and ends with the batch run's exit code).
#pragma once

#include "core/ui_service.h"
#include "platform/settings_store.h"
#include "workspace/batch.h"
#include "workspace/command_line.h"

#include <filesystem>

namespace lenticor {

/// The two ways the program runs.
enum class EntryForm {
    window, ///< the main dialog, with the request's views when it names any
    batch,  ///< the project of the request, headless
};

/// The form and the request of a command line.
struct ProgramEntry {
    EntryForm form = EntryForm::window;
    CommandLineRequest request;
};

/// Reads the program's arguments (argv[0] is the program) as one comma-separated line.
ProgramEntry ChooseEntry(int argc, const char* const* argv);

/// The batch form, headless: the language from `languageStore`, start-up with the
/// settings file `settingsFile`, the batch run of the request's project (printed with
/// `print` when it asks for it), the language written back. Returns the batch run's
/// exit code.
int RunBatchForm(const CommandLineRequest& request, platform::SettingsStore& languageStore,
                 const std::filesystem::path& settingsFile, UiService& ui, const BatchPrintStep& print = {});

} // namespace lenticor
