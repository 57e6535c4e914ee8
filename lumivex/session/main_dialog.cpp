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

// Appended after the version. Its leading spaces separate it from the version number in the title.
constexpr const char* kTitleLineScreens = "    10/15/20/30/40/50/60";

// Sets a flag for the life of a scope, however the scope ends.
class FlagSet {
public:
    // Raised on construction and lowered by the destructor. The flag therefore goes down even when
    // the scope ends by an exception. Copying is deleted so only one object lowers it.
    explicit FlagSet(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagSet() { flag_ = false; }
    FlagSet(const FlagSet&) = delete;
    FlagSet& operator=(const FlagSet&) = delete;

private:
    bool& flag_;
};

} // namespace

MainDialogModel::MainDialogModel(Session session) : session_(std::move(session)) {}

std::string MainDialogModel::windowTitle() const {
    return programTitle(session_.working.modeFlags) + " " + kProgramVersion + kTitleLineScreens;
}

std::string MainDialogModel::aboutItemText() const {
    return LangFormat(183, {programTitle(session_.working.modeFlags)});
}

bool MainDialogModel::enabled(int id) const {
    // A run disables every control and command before any other rule is looked at.
    if (running_) return false;
    if (id == ids::kSave) return results_.saveEnabled();
    if (id == ids::kPrint) return results_.printEnabled();
    if (id == ids::kRecentNone) return false; // a placeholder, not a command
    // Only as many recent items as there are paths are enabled. With 2 paths, kRecentFirst and
    // kRecentFirst + 1 are on and the rest are off.
    if (id >= ids::kRecentFirst && id < ids::kRecentFirst + ids::kRecentCount)
        return id - ids::kRecentFirst < static_cast<int>(session_.recent.paths().size());
    // Every other id follows the file list's button rule, and an id without a rule is enabled.
    return list_.buttons().rule(id).value_or(true);
}

bool MainDialogModel::visible(int id) const {
    switch (id) {
    case ids::kNewImage:
    case ids::kInsertAnim:
    case ids::kTransparency:
        // These three controls appear only in 3D mode.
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
    // While the list is empty every index maps to the placeholder, which enabled() never turns on.
    return session_.recent.paths().empty() ? ids::kRecentNone : RecentProjects::commandId(index);
}

int MainDialogModel::fileInfoDialog() const {
    const int s = list_.selection();
    // A negative selection means no entry, so no dialog opens.
    if (s < 0) return 0;
    return identifyKind(list_.at(s).name) == kKindAnimation ? ids::kAnimationObjectDialog
                                                            : ids::kFileInformationDialog;
}

void MainDialogModel::select(int row) {
    list_.select(row);
    // The result holder compares the new selection with the one its result was made for.
    results_.selectionChanged(list_.selection());
}

void MainDialogModel::entryEdited() {
    listChanged();
}

void MainDialogModel::listChanged() {
    // The holder is told of the list change before the selection, so a kept result is dropped
    // before the selection is compared.
    results_.listChanged();
    results_.selectionChanged(list_.selection());
}

bool MainDialogModel::runListCommand(int id) {
    // The checks short-circuit, so the list runs the command only when no run is active and the
    // command is enabled. The list refuses ids it does not take.
    if (running_ || !enabled(id) || !list_.runCommand(id)) return false;
    if (id == ids::kClearAll) session_.currentProject.clear();
    listChanged();
    return true;
}

std::vector<int> MainDialogModel::listCommandIds() {
    return FileList::commandIds();
}

int MainDialogModel::addFiles(UiService& ui) {
    if (running_ || !enabled(ids::kAdd)) return 0;
    const int inserted = list_.addFromDialog(ui);
    // Without an insertion the list did not change, so the kept result stays.
    if (inserted > 0) listChanged();
    return inserted;
}

DropOutcome MainDialogModel::drop(const std::vector<std::filesystem::path>& files, UiService& ui) {
    // During a run the drop does nothing and reports an empty outcome.
    if (running_) return {};
    // The first file that isProjectFile accepts is opened and the loop ends, so no other dropped
    // file is used.
    for (const auto& file : files) {
        if (!isProjectFile(file)) continue;
        openProject(file, ui);
        return {true, 0};
    }
    DropOutcome outcome;
    outcome.inserted = list_.insertFilesAfterSelection(files);
    if (outcome.inserted > 0) listChanged();
    return outcome;
}

bool MainDialogModel::openProject(const std::filesystem::path& path, UiService& ui) {
    if (running_) return false;
    // The selection is passed by reference because opening may change it. It is applied to the
    // list, and the list refreshed, whether or not the project opened.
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
    // The command maps back to a path index: kRecentFirst + 2 names paths[2].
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
    // Only the two mode commands reach here. The mode helpers work on an int, and the result is
    // narrowed back to the 16-bit field.
    session_.working.modeFlags =
        static_cast<std::int16_t>(command == ids::kToBarrier ? modeAfterToBarrier(mode) : modeAfter3d(mode));
    return true;
}

void MainDialogModel::resetToDefaults() {
    if (!running_) resetToDefaultSettings(session_);
}

int MainDialogModel::process(UiService& ui, ProcessDialogs& dialogs) {
    // A refused start reports status 1, which is not the 0 of a run that made an output.
    if (running_ || !enabled(ids::kProcess)) return 1;
    // running_ stays raised until this function returns, so enabled() turns everything off for the
    // whole run.
    FlagSet running(running_);
    ProcessContext context(ui, session_.working, entries_);
    context.selected = list_.selection();
    const int status = runProcess(context, dialogs);
    // The run may have selected the entry at fault; the result belongs to that selection.
    list_.select(context.selected);
    // The result is kept for the selection as it stands after the run.
    results_.keep(std::move(context.result), list_.selection());
    return status;
}

bool MainDialogModel::save(UiService& ui) {
    RunResult* result = results_.result();
    // Saving needs a kept result that the list has not made stale since the run.
    if (running_ || !result || !results_.saveEnabled()) return false;
    return saveOutput(*result, {}, ui);
}

} // namespace lumivex
