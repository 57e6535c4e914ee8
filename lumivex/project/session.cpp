// SPDX-License-Identifier: MIT
#include "project/session.h"

#include "io/language.h"
#include "io/ui_service.h"
#include "platform/paths.h"
#include "project/project_file.h"
#include "project/shell_association.h"

#include <algorithm>
#include <iterator>

namespace lumivex {

Session startSession(UiService& ui, bool registerAssociation) {
    loadLanguageLibrary(ui);
    Session session;
    loadOptions(session.defaults);
    session.working = session.defaults;
    if (registerAssociation)
        registerShellAssociation(platform::programDir() / "lumivex", platform::userDataHome());
    session.recent.read(historyFilePath(true));
    return session;
}

bool endSession(Session& session, UiService& ui) {
    session.defaults.modeFlags = session.working.modeFlags;
    // The colour chooser's custom colours belong to the program, not to one copy: every
    // chooser leaves them in the working copy (Options copies its defaults there on OK).
    std::copy(std::begin(session.working.customColors), std::end(session.working.customColors),
              session.defaults.customColors);
    const bool options = writeOptionsFile(optionsFilePath(false), session.defaults, ui);
    const bool history = session.recent.write(historyFilePath(false));
    return options && history;
}

bool openProject(Session& session, const std::filesystem::path& path, std::vector<ImageEntry>& list,
                 int& selected, UiService& ui) {
    session.recent.add(path.string());
    auto project = loadProject(path, ui);
    if (!project) return false;
    list = std::move(project->entries);
    // An abandoned load keeps the entries read so far, but it is not the project: its
    // settings and its path would let a later Save overwrite the whole project with them.
    if (project->cancelled) {
        selected = 0;
        return false;
    }
    selected = project->selected;
    session.working = project->settings;
    session.defaults = project->settings;
    session.currentProject = path;
    return true;
}

std::optional<std::filesystem::path> askProjectToOpen(UiService& ui) {
    // The dialog first shows both kinds of project, whatever the mode.
    constexpr int kAllProjectsFilter = 2;
    return ui.openFile(FileDialogSpec{LangString(188), "fpf", {}, false, kAllProjectsFilter});
}

bool openProjectAsking(Session& session, std::vector<ImageEntry>& list, int& selected, UiService& ui) {
    const auto path = askProjectToOpen(ui);
    return path && openProject(session, *path, list, selected, ui);
}

bool saveProjectAsking(Session& session, const std::vector<ImageEntry>& list, int selected, UiService& ui) {
    const auto path =
        saveProjectAs(session.currentProject, session.working, list, selected, session.recent, ui);
    if (!path) return false;
    session.currentProject = *path;
    return true;
}

void takeDefaults(Session& session, const SettingsRecord& defaults) {
    const SettingsRecord kept = session.working;
    session.defaults = defaults;
    session.defaults.modeFlags = kept.modeFlags;
    // The colour choosers keep their custom colours in the working copy.
    std::copy(std::begin(kept.customColors), std::end(kept.customColors), session.defaults.customColors);
    session.working = session.defaults;
}

void resetToDefaultSettings(Session& session) {
    SettingsRecord defaults = session.defaults;
    defaults.applyDefaults();
    takeDefaults(session, defaults);
}

} // namespace lumivex
