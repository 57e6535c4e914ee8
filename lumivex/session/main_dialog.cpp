// SPDX-License-Identifier: MIT
#include "session/main_dialog.h"

#include "engine/finishing.h"
#include "engine/process.h"
#include "io/language.h"
#include "io/save.h"
#include "io/ui_service.h"
#include "project/project_file.h"
#include "session/control_ids.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace lumivex {
namespace {

constexpr const char* kTitleLineScreens = "    10/15/20/30/40/50/60";

// The controls whose enable rule is one of the file list's.
constexpr std::pair<int, bool ListButtons::*> kListRules[] = {
    {ids::kAdd, &ListButtons::add},
    {ids::kDelete, &ListButtons::remove},
    {ids::kUp, &ListButtons::up},
    {ids::kDown, &ListButtons::down},
    {ids::kDuplicate, &ListButtons::duplicate},
    {ids::kSort, &ListButtons::sort},
    {ids::kInvertOrder, &ListButtons::invert},
    {ids::kFileInfo, &ListButtons::fileInfo},
    {ids::kClearAll, &ListButtons::clearAll},
    {ids::kNewImage, &ListButtons::newImage},
    {ids::kInsertAnim, &ListButtons::insertAnim},
    {ids::kTransparency, &ListButtons::transparency},
    {ids::kProcess, &ListButtons::process},
    {ids::kCalcOutput, &ListButtons::calcOutput},
};

// The buttons that are commands of the file list itself.
constexpr std::pair<int, void (FileList::*)()> kListCommands[] = {
    {ids::kDelete, &FileList::deleteSelected},
    {ids::kUp, &FileList::moveUp},
    {ids::kDown, &FileList::moveDown},
    {ids::kDuplicate, &FileList::duplicate},
    {ids::kSort, &FileList::sort},
    {ids::kInvertOrder, &FileList::invert},
    {ids::kClearAll, &FileList::clear},
    {ids::kNewImage, &FileList::insertNewImage},
    {ids::kInsertAnim, &FileList::insertAnimation},
};

// Sets a flag for the life of a scope, however the scope ends.
class FlagSet {
public:
    explicit FlagSet(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagSet() { flag_ = false; }
    FlagSet(const FlagSet&) = delete;
    FlagSet& operator=(const FlagSet&) = delete;

private:
    bool& flag_;
};

std::vector<std::string> pathNames(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const auto& path : paths)
        names.push_back(path.string());
    return names;
}

} // namespace

MainDialogModel::MainDialogModel(Session session) : session_(std::move(session)) {}

std::string MainDialogModel::windowTitle() const {
    return programTitle(session_.working.modeFlags) + " " + kProgramVersion + kTitleLineScreens;
}

std::string MainDialogModel::aboutItemText() const {
    return LangFormat(183, {programTitle(session_.working.modeFlags)});
}

bool MainDialogModel::enabled(int id) const {
    if (running_) return false;
    if (id == ids::kSave) return results_.saveEnabled();
    if (id == ids::kPrint) return results_.printEnabled();
    if (id == ids::kRecentNone) return false; // a placeholder, not a command
    if (id >= ids::kRecentFirst && id < ids::kRecentFirst + ids::kRecentCount)
        return id - ids::kRecentFirst < static_cast<int>(session_.recent.paths().size());
    const ListButtons buttons = list_.buttons();
    for (const auto& [control, rule] : kListRules)
        if (control == id) return buttons.*rule;
    return true;
}

bool MainDialogModel::visible(int id) const {
    switch (id) {
    case ids::kNewImage:
    case ids::kInsertAnim:
    case ids::kTransparency:
        return threeD();
    default:
        return true;
    }
}

bool MainDialogModel::checked(int command) const {
    if (command == ids::kToBarrier) return session_.working.isBarrier();
    if (command == ids::kMode3d) return threeD();
    return false;
}

int MainDialogModel::recentCommand(int index) const {
    return session_.recent.paths().empty() ? ids::kRecentNone : RecentProjects::commandId(index);
}

int MainDialogModel::fileInfoDialog() const {
    const int s = list_.selection();
    if (s < 0) return 0;
    return identifyKind(list_.at(s).name) == kKindAnimation ? ids::kAnimationObjectDialog
                                                            : ids::kFileInformationDialog;
}

void MainDialogModel::select(int row) {
    list_.select(row);
    results_.selectionChanged(list_.selection());
}

void MainDialogModel::listChanged() {
    results_.listChanged();
    results_.selectionChanged(list_.selection());
}

bool MainDialogModel::runListCommand(int id) {
    const auto found = std::find_if(std::begin(kListCommands), std::end(kListCommands),
                                    [id](const auto& command) { return command.first == id; });
    if (found == std::end(kListCommands) || running_ || !enabled(id)) return false;
    (list_.*found->second)();
    if (id == ids::kClearAll) session_.currentProject.clear();
    listChanged();
    return true;
}

std::vector<int> MainDialogModel::listCommandIds() {
    std::vector<int> found;
    for (const auto& command : kListCommands)
        found.push_back(command.first);
    return found;
}

int MainDialogModel::addFiles(UiService& ui) {
    if (running_ || !enabled(ids::kAdd)) return 0;
    FileDialogSpec spec{LangString(186), "", {}, false};
    spec.filterIndex = 1; // "Graphic Files"
    const int inserted = list_.insertAfterSelection(pathNames(ui.openFiles(spec)));
    if (inserted > 0) listChanged();
    return inserted;
}

DropOutcome MainDialogModel::drop(const std::vector<std::filesystem::path>& files, UiService& ui) {
    if (running_) return {};
    for (const auto& file : files) {
        if (!isProjectFile(file)) continue;
        openProject(file, ui);
        return {true, 0};
    }
    DropOutcome outcome;
    outcome.inserted = list_.insertAfterSelection(pathNames(files));
    if (outcome.inserted > 0) listChanged();
    return outcome;
}

bool MainDialogModel::openProject(const std::filesystem::path& path, UiService& ui) {
    if (running_) return false;
    int selected = list_.selection();
    const bool opened = lumivex::openProject(session_, path, entries_, selected, ui);
    list_.select(selected);
    listChanged();
    return opened;
}

bool MainDialogModel::openProjectAsking(UiService& ui) {
    if (running_) return false;
    const auto path = askProjectToOpen(ui);
    return path && openProject(*path, ui);
}

bool MainDialogModel::openRecent(int command, UiService& ui) {
    const int index = command - ids::kRecentFirst;
    const auto& paths = session_.recent.paths();
    if (running_ || index < 0 || index >= static_cast<int>(paths.size())) return false;
    const std::filesystem::path path = paths[index]; // opening reorders the list
    return openProject(path, ui);
}

bool MainDialogModel::saveProject(UiService& ui) {
    return !running_ && saveProjectAsking(session_, entries_, list_.selection(), ui);
}

bool MainDialogModel::switchMode(int command) {
    if (running_ || (command != ids::kToBarrier && command != ids::kMode3d)) return false;
    const int mode = session_.working.modeFlags;
    session_.working.modeFlags =
        static_cast<std::int16_t>(command == ids::kToBarrier ? modeAfterToBarrier(mode) : modeAfter3d(mode));
    return true;
}

void MainDialogModel::resetToDefaults() {
    if (!running_) resetToDefaultSettings(session_);
}

int MainDialogModel::process(UiService& ui, ProcessDialogs& dialogs) {
    if (running_ || !enabled(ids::kProcess)) return 1;
    FlagSet running(running_);
    ProcessContext context(ui, session_.working, entries_);
    context.selected = list_.selection();
    const int status = runProcess(context, dialogs);
    // The run may have selected the entry at fault; the result belongs to that selection.
    list_.select(context.selected);
    results_.keep(std::move(context.result), list_.selection());
    return status;
}

bool MainDialogModel::save(UiService& ui) {
    RunResult* result = results_.result();
    if (running_ || !result || !results_.saveEnabled()) return false;
    return saveOutput(*result, {}, ui);
}

} // namespace lumivex
