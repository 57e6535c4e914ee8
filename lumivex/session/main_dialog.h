// SPDX-License-Identifier: MIT
// The model of Lumivex's main dialog (102), without Qt: the session (settings, recent
// and current project), the file list with its commands, the result of the last run,
// and what the dialog shows (title, list lines, enabled and visible controls). After
// every command that changes the list or its selection the result of the last run is
// checked against the list: a change makes it unavailable to Save and Print.
#pragma once

#include "engine/run_result.h"
#include "project/session.h"
#include "session/file_list.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumivex {

class ProcessDialogs;
class UiService;

/// What a drop did.
struct DropOutcome {
    bool projectOpened = false; ///< a project was among the files: it was opened, nothing inserted
    int inserted = 0;           ///< pictures inserted into the list
};

class MainDialogModel {
public:
    explicit MainDialogModel(Session session);
    MainDialogModel(const MainDialogModel&) = delete;
    MainDialogModel& operator=(const MainDialogModel&) = delete;

    Session& session() { return session_; }
    std::vector<ImageEntry>& entries() { return entries_; }
    const FileList& list() const { return list_; }
    ResultHolder& results() { return results_; }
    /// True while Process runs: no other command may start, the window may not close.
    bool running() const { return running_; }

    // --- what the dialog shows ------------------------------------------------------
    /// The program title of the mode, "4.3" and "    10/15/20/30/40/50/60".
    std::string windowTitle() const;
    /// The About item of the Help menu: string 183 with the program title.
    std::string aboutItemText() const;
    bool threeD() const { return session_.working.is3d(); }
    /// The lines of list box 1000 ("back" first in 3D mode).
    std::vector<std::string> lines() const { return list_.displayLines(threeD()); }
    /// The enable rule of a control or command of dialog 102 and menu 141 (true for one
    /// without a rule); nothing is enabled during a run.
    bool enabled(int id) const;
    /// Whether a control of dialog 102 is shown in the current mode.
    bool visible(int id) const;
    /// Whether a mode command shows its check mark: "To Barrier" in barrier mode, "3d"
    /// in 3D mode.
    bool checked(int command) const;
    /// The items of "&Recent Projects": "&1 %s" ... or the single "None".
    std::vector<std::string> recentMenuTexts() const { return session_.recent.menuTexts(); }
    /// The command of item `index` of recentMenuTexts(): ids::kRecentNone while the list
    /// is empty, else ids::kRecentFirst + index.
    int recentCommand(int index) const;
    /// The dialog that "File I&nfo" (and a double click) opens for the selected entry:
    /// ids::kAnimationObjectDialog or ids::kFileInformationDialog; 0 without a selection.
    int fileInfoDialog() const;

    // --- commands -----------------------------------------------------------------------
    /// An entry was changed in a dialog of its own (the frames of an animation object):
    /// the result of the last run is gone, as after a list command.
    void entryEdited();
    /// The person selected line `row` (-1: none).
    void select(int row);
    /// One of the list commands: ids::kDelete, kUp, kDown, kDuplicate, kSort,
    /// kInvertOrder, kClearAll (which also forgets the current project), kNewImage,
    /// kInsertAnim. False for another id.
    bool runListCommand(int id);
    /// The ids runListCommand() takes.
    static std::vector<int> listCommandIds();
    /// "&Add": the open dialog (filter 186 showing "Graphic Files", several files), the
    /// files inserted after the selection. Returns the number inserted.
    int addFiles(UiService& ui);
    /// Files dropped on the window: the first project among them (told by its signature)
    /// is opened and nothing else is inserted; otherwise every file is inserted after the
    /// selection as Add does.
    DropOutcome drop(const std::vector<std::filesystem::path>& files, UiService& ui);
    /// Opens a project into the list (messages through `ui`). True when it became current.
    bool openProject(const std::filesystem::path& path, UiService& ui);
    /// "&Open...": the open dialog, then openProject. False on Cancel or failure.
    bool openProjectAsking(UiService& ui);
    /// A recent-projects item (ids::kRecentFirst ...): opens the project it names.
    bool openRecent(int command, UiService& ui);
    /// "&Save...": the save dialog and the project written; it becomes the current project.
    bool saveProject(UiService& ui);
    /// "To Barrier" (ids::kToBarrier) or "3d" (ids::kMode3d): the working mode changes.
    /// False for another id or during a run.
    bool switchMode(int command);
    /// "Reset to &Default Settings": the built-in defaults for both copies, the mode kept.
    void resetToDefaults();
    /// "&Process": the engine's command on the list with `dialogs`; its result is kept
    /// for Save and Print. Returns the run's status (0 when an output was made).
    int process(UiService& ui, ProcessDialogs& dialogs);
    /// "&Save": the result of the last run through the save dialog. True when written.
    bool save(UiService& ui);

private:
    // The refresh after a change of the list: the result is gone.
    void listChanged();

    Session session_;
    std::vector<ImageEntry> entries_;
    FileList list_{entries_};
    ResultHolder results_;
    bool running_ = false;
};

} // namespace lumivex
