// SPDX-License-Identifier: MIT
// QtLenticorUi: the engine's UI service over the main window. Messages and questions
// are message boxes (a failure's details in the box's details), the save and open
// dialogs are Qt's file dialogs with the filters of the engine's '|' lists, the status
// and progress go to label 1058 and bar 1033, and the end of a run raises the window
// and beeps. The long runs work on a worker thread: every call made there is carried
// to the GUI thread and waits for its answer, so the dialogs and widgets are only ever
// touched on the GUI thread.
#pragma once

#include "core/ui_service.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace lenticor {

/// A '|' filter list ("Image files (.tif)|*.tif|") as Qt name filters, one per pair,
/// "name (patterns)" with the patterns separated by spaces.
QStringList QtNameFilters(const std::string& filter);

class QtLenticorUi : public UiService {
public:
    /// The service over `window`, whose status label and progress bar carry the object
    /// names "ctl1058" and "ctl1033".
    explicit QtLenticorUi(QWidget* window);

    bool ask(const std::string& text, Buttons buttons, bool defaultYes) final;
    std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) final;
    std::vector<std::filesystem::path> openFiles(const FileDialogSpec& spec) final;
    void status(const std::string& text) final;
    void progress(int position, int range) final;
    /// Nothing to pump: the GUI thread stays free while a run works on its worker, and
    /// the window has no Stop; false.
    bool pump() final { return false; }
    void runFinished() final;

protected:
    void showMessage(const std::string& text, const std::string& details) final;

    // The modal parts, always called on the GUI thread (tests answer them from a script).
    virtual void messageBox(const QString& text, const QString& details);
    virtual bool questionBox(const QString& text, Buttons buttons, bool defaultYes);
    /// A save dialog; an empty string when cancelled.
    virtual QString saveDialog(const FileDialogSpec& spec);
    /// An open dialog; an empty list when cancelled.
    virtual QStringList openDialog(const FileDialogSpec& spec);

    QWidget* window() const { return window_; }

private:
    QWidget* window_;
};

} // namespace lenticor
