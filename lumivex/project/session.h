// SPDX-License-Identifier: MIT
// The program-wide state Lumivex keeps between commands: the defaults and working
// copies of the settings, the recent projects and the current project, with the
// start-up and exit steps and the project commands that change them.
#pragma once

#include "io/image_entry.h"
#include "project/options_file.h"
#include "project/settings_record.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace lumivex {

class UiService;

struct Session {
    SettingsRecord defaults = SettingsRecord::zeroed(); ///< edited by Options, stored in "USER.cfg"
    SettingsRecord working = SettingsRecord::zeroed();  ///< used by every operation, stored in projects
    RecentProjects recent;
    std::filesystem::path currentProject;
};

/// Start-up: the language library, the options file (or the built-in defaults) with
/// its working folder, the shell association (when `registerAssociation`) and the
/// recent projects. The working copy starts as the defaults.
Session startSession(UiService& ui, bool registerAssociation);

/// Exit: stores the working mode and the colour chooser's custom colours into the
/// defaults, writes "USER.cfg" (message 228 on failure) and "HIST.dat". True when both
/// were written.
bool endSession(Session& session, UiService& ui);

/// Opens a project into `list`: the path goes first in the recent projects; on
/// success its settings become both copies, the stored entry is selected and the
/// path becomes the current project. False when the project could not be read (the
/// list stays) or its load was abandoned at a missing file (the list holds the entries
/// read so far, the first selected; the settings and the current project stay).
bool openProject(Session& session, const std::filesystem::path& path, std::vector<ImageEntry>& list,
                 int& selected, UiService& ui);

/// The open dialog of "&Open..." (filter 188: 2D, 3D and all project files, the last
/// shown first); nullopt on Cancel.
std::optional<std::filesystem::path> askProjectToOpen(UiService& ui);

/// "&Open...": askProjectToOpen, then openProject with the chosen path. False on Cancel
/// (nothing changes) or failure.
bool openProjectAsking(Session& session, std::vector<ImageEntry>& list, int& selected, UiService& ui);

/// "&Save...": the save dialog (filter 193 in 3D mode, else 194, overwrite prompt) and
/// the project written; the path goes first in the recent projects and, once written,
/// becomes the current project. False on Cancel or failure.
bool saveProjectAsking(Session& session, const std::vector<ImageEntry>& list, int selected, UiService& ui);

/// Makes `defaults` the defaults copy and the working copy, keeping the working mode
/// (the mode is switched from the menu, never by the options) and the colour
/// chooser's custom colours (they belong to the program, not to one copy).
void takeDefaults(Session& session, const SettingsRecord& defaults);

/// "Reset to Default Settings": the built-in defaults for both copies, the mode kept.
void resetToDefaultSettings(Session& session);

} // namespace lumivex
