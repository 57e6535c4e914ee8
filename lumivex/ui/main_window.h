// SPDX-License-Identifier: MIT
// Lumivex's main dialog (102) over its model: the file list, the buttons, menu 141 and
// the "HELP" element, drag and drop of files, and the guard that keeps a run alone.
//
// How other dialogs plug in: every button and menu item runs a command number
// (session/control_ids.h); a command is enabled only while it has a handler and the
// model's rule allows it. A dialog registers its handler with setCommandHandler(), e.g.
//   window.setCommandHandler(ids::kOptions, [&window] { runOptionsDialog(window); });
// and calls refresh() after changing the model. "File I&nfo" runs the command of the
// dialog the selected entry needs (ids::kFileInformationDialog or
// ids::kAnimationObjectDialog). The UI service and the dialogs of Process are given
// to the window and can be replaced (setUiService(), setProcessDialogs()).
#pragma once

#include "session/main_dialog.h"

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QListWidget;
class QMenu;

namespace lumivex {

class ProcessDialogs;
class UiService;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using CommandHandler = std::function<void()>;
    /// Makes the dialogs a Process run asks through (setup, aspect, boost, crop).
    using ProcessDialogsFactory = std::function<std::unique_ptr<ProcessDialogs>(UiService&, QWidget*)>;

    MainWindow(MainDialogModel& model, UiService& ui, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainDialogModel& model() { return model_; }
    UiService& ui() { return *ui_; }
    void setUiService(UiService& ui) { ui_ = &ui; }
    /// The dialogs of Process; by default the engine's headless ones over the UI service.
    void setProcessDialogs(ProcessDialogsFactory factory) { processDialogs_ = std::move(factory); }

    /// Registers what command `command` does (replacing an earlier handler) and refreshes.
    void setCommandHandler(int command, CommandHandler handler);
    bool hasCommandHandler(int command) const { return handlers_.count(command) != 0; }
    /// Runs `command` when it has a handler and is enabled; false otherwise.
    bool runCommand(int command);
    /// Runs `work` with the window's controls disabled; no command starts and the window
    /// refuses to close meanwhile.
    void runBusy(const std::function<void()>& work);
    /// The menu item of `command` in menu 141, or null.
    QAction* menuAction(int command) const;
    /// Adds a menu item running `command` to `menu` (a pop-up of menu 141, such as the
    /// recent projects); it is enabled and disabled with the other commands.
    QAction* addCommandAction(QMenu* menu, int command, const QString& text);
    /// A pop-up of menu 141 (kMenuProject ... kMenuHelp of io/dialog_texts.h), or null.
    QMenu* popupMenu(int popup) const;

    /// Shows the model: title, list lines and selection, enabled and visible controls,
    /// menu items.
    void refresh();
    /// Opens `project` once the window has been painted for the first time.
    void openProjectOnFirstPaint(const std::filesystem::path& project);
    /// What a drop of `files` does (also the end of dropEvent()).
    void dropFiles(const std::vector<std::filesystem::path>& files);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void registerOwnCommands();
    // "&Recent Projects" rebuilt when its items changed.
    void refreshRecentProjects();
    void selectionChangedByPerson(int row);
    void firstPaint();
    bool controlEnabled(int id) const;

    MainDialogModel& model_;
    UiService* ui_;
    ProcessDialogsFactory processDialogs_;
    std::map<int, CommandHandler> handlers_;
    std::map<int, QAbstractButton*> buttons_;  // by control number
    std::map<int, QPointer<QAction>> actions_; // by command number; a pop-up may delete its items
    std::map<int, QMenu*> popups_;
    QListWidget* list_ = nullptr;
    std::vector<std::string> recentShown_; // the items "&Recent Projects" holds
    std::filesystem::path pendingProject_;
    bool busy_ = false;
};

} // namespace lumivex
