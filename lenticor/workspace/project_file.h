// SPDX-License-Identifier: MIT
// Project files: a whole job, views included, in an INI file with the sections
// "Project file" and "Views names". The settings file "Lenticor.ini" is the same
// key set without the views, the output type and the batch keys.
#pragma once

#include "core/interlace_job.h"
#include "core/ui_service.h"
#include "workspace/databases.h"

#include <filesystem>
#include <string>

namespace lenticor {

inline constexpr const char* kProjectSection = "Project file";
inline constexpr const char* kViewsSection = "Views names";

/// Which keys a file carries.
enum class ProjectKind {
    project,  ///< views, "Save as" and every job key; batch keys read when asked
    settings, ///< the job keys only
};

/// The path a chosen "Save project" name is written to: ".ini" is appended unless
/// the extension already is "ini" in any case.
std::filesystem::path ProjectSavePath(const std::filesystem::path& chosen);

/// Writes the job (and for projects its views and output type) in key order,
/// through a temporary file and a rename so that a failed save keeps the old file.
/// False when the file cannot be written.
bool SaveProject(const std::filesystem::path& path, const LenticorSession& session, ProjectKind kind);

/// "Save project": the save dialog (strings 134 and 135; Cancel does nothing), the
/// path of ProjectSavePath (an existing file there is replaced only after
/// ConfirmReplace), then SaveProject. A file that cannot be written shows
/// string 121 with its path and leaves the previous file as it was. True when written.
bool SaveProjectAs(const LenticorSession& session, UiService& ui);

/// What the loader found besides the job.
struct ProjectLoadResult {
    bool viewsLoaded = true;                   ///< false when a view stopped the load (105-108)
    std::string outputFileName = "output.tif"; ///< "FileName" (read in batch mode)
    bool printRequest = false;                 ///< "AutoPrint" not 0 (read in batch mode)
};

/// Loads a project or the settings file into the session. The sheet and type are
/// chosen by id (an id not in its database selects the first entry); for projects the
/// view list is replaced by the listed views, stopping with the views read so far at
/// the first one that is missing or refused (the later keys then keep their values);
/// a relative view path is read from the project's folder.
/// A missing "Exposure" keeps the exposure computed from the sheet and type. With
/// `batch`, "FileName" and "AutoPrint" are read too.
ProjectLoadResult LoadProject(const std::filesystem::path& path, LenticorSession& session,
                              const TypeDatabases& databases, UiService& ui, ProjectKind kind,
                              bool batch = false);

} // namespace lenticor
