// SPDX-License-Identifier: MIT
#include "workspace/settings.h"

#include "core/strings.h"
#include "platform/paths.h"
#include "workspace/project_file.h"
#include "workspace/view_queue.h"

namespace lenticor {

namespace {
// The value sits directly in the program's own key of the settings store.
constexpr const char* kLanguageSection = "Lenticor";
constexpr const char* kLanguageValue = "Language";
} // namespace

std::filesystem::path SettingsFilePath(bool forReading) {
    return platform::programFile(kProgramName, kSettingsFileName, forReading);
}

int ReadLanguage(const platform::SettingsStore& store) {
    return store.getInt(kLanguageSection, kLanguageValue, 0);
}

bool WriteLanguage(platform::SettingsStore& store, int language) {
    return store.setInt(kLanguageSection, kLanguageValue, language);
}

int CloseLanguageDialog(int current, int chosen, bool ok, UiService& ui) {
    if (!ok || chosen == current) return current;
    ui.message(Str(104));
    return chosen;
}

std::filesystem::path HelpFilePath(int language) {
    return platform::programDir() / "help" / (language == 1 ? "help.htm" : "help_eng.htm");
}

void StartWorkspace(Workspace& workspace, UiService& ui, const CommandLineRequest& request,
                    const std::filesystem::path& settingsFile) {
    // The whole session is replaced by a default one below, so the thumbnail box is copied out
    // first and put back afterwards; without this the view list would take the default box of
    // LenticorSession.
    LenticorSession& session = workspace.session;
    const ThumbnailBox box = session.viewList.thumbnailBox; // the window's, kept
    session = LenticorSession{};
    session.viewList.thumbnailBox = box;
    LoadDatabases(workspace.databases);
    session.job.sheetId = 1;
    session.job.imageTypeId = 1;
    // The job takes its sheet and type values from entry 0 of each database, the same first
    // entries that the ids of 1 set above name.
    ApplyTypes(workspace.databases, 0, 0, session.job, session.options);
    // A settings file carries no output type, so this default survives the load below; only a
    // project overrides it.
    session.job.outputTypeIndex = 2;
    SetMode(session.job, session.options, false);

    // With an error_code, exists does not throw; a path that cannot be checked returns false and
    // is treated like a missing file.
    std::error_code ec;
    // The result of LoadProject is not needed: a settings file lists no views and no batch keys
    // are read.
    if (std::filesystem::exists(settingsFile, ec))
        LoadProject(settingsFile, session, workspace.databases, ui, ProjectKind::settings);
    else if (!request.batchMode) // a batch run that finds no settings is normal, not worth a message
        ui.message("File '" + settingsFile.string() + "' not found!");
    session.options.copiesAcross = 1;
    session.options.copiesDown = 1;

    // ClearViews runs before any additions. The size is shown once after all of them, and the job
    // is left alone when no view was added, because ShowPhysicalViewSize returns on an empty list.
    if (!request.viewPaths.empty() || request.batchMode) {
        ClearViews(session.viewList, session.options);
        for (const std::string& path : request.viewPaths)
            AddView(session.viewList, path, ui, false, box.width, box.height);
        ShowPhysicalViewSize(session.job, session.viewList);
    }
}

// The settings kind leaves out the views, the output type and the batch keys, so only the job keys
// are written.
bool SaveSettings(const Workspace& workspace, const std::filesystem::path& settingsFile) {
    return SaveProject(settingsFile, workspace.session, ProjectKind::settings);
}

} // namespace lenticor
