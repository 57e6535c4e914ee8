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

bool openProjectAsking(Session& session, std::vector<ImageEntry>& list, int& selected, UiService& ui) {
    const auto path = ui.openFile(FileDialogSpec{LangString(188), "fpf", {}, false});
    return path && openProject(session, *path, list, selected, ui);
}

void resetToDefaultSettings(Session& session) {
    const std::int16_t mode = session.working.modeFlags;
    session.defaults.applyDefaults();
    session.defaults.modeFlags = mode;
    session.working = session.defaults;
}

} // namespace lumivex
