// SPDX-License-Identifier: MIT
// The life of the main program around the job: its state, the start-up order, the
// settings file "Lenticor.ini" that carries the last job from one run to the next,
// the language index in the per-user settings store, and the help file names.
#pragma once

#include "core/interlace_job.h"
#include "core/ui_service.h"
#include "platform/settings_store.h"
#include "workspace/command_line.h"
#include "workspace/databases.h"

#include <filesystem>
#include <string>

namespace lenticor {

inline constexpr const char* kProgramName = "Lenticor";
inline constexpr const char* kSettingsFileName = "Lenticor.ini";

/// Everything the main window owns: the job with its views, the databases, and the
/// state of an unattended batch run.
struct Workspace {
    LenticorSession session;
    TypeDatabases databases;
    bool batchMode = false;
    std::filesystem::path projectFolder;
    std::string outputFileName;
    bool printRequest = false;
};

/// "Lenticor.ini" beside the executable, or in the per-user configuration folder
/// where that folder is not writable.
std::filesystem::path SettingsFilePath(bool forReading);

/// Language index from the settings store value "Language" (0 English, 1 Russian; default 0).
int ReadLanguage(const platform::SettingsStore& store);
/// Writes the index back; false when it could not be stored.
bool WriteLanguage(platform::SettingsStore& store, int language);

/// Closing the "Switch Language" dialog: with OK and another index, message 104 is
/// shown and the chosen index is returned (it is stored when the program ends);
/// Cancel, or OK on the same index, keeps `current`.
int CloseLanguageDialog(int current, int chosen, bool ok, UiService& ui);

/// The help page of a language: "help/help.htm" for Russian (1), else "help/help_eng.htm",
/// beside the executable.
std::filesystem::path HelpFilePath(int language);

/// Start-up after the language: job defaults, databases with their first entries,
/// the settings file (a missing one shows "File '%s' not found!"; the copies across
/// and down are 1 afterwards whatever it said), then the views of the command line
/// in their own order (8-bit views, messages of AddView for the others). The thumbnail
/// box of the session's view list is kept.
void StartWorkspace(Workspace& workspace, UiService& ui, const CommandLineRequest& request,
                    const std::filesystem::path& settingsFile);

/// Closing the main window: writes the settings file. False when it cannot be written.
bool SaveSettings(const Workspace& workspace, const std::filesystem::path& settingsFile);

} // namespace lenticor
