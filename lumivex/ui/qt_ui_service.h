// SPDX-License-Identifier: MIT
// QtUiService: the UI service of the Lumivex window. Messages and questions are message
// boxes, choices a small dialog with one button per action, files the Qt file dialogs
// (the program's '%' filters offered in both cases), the progress kinds of a run
// progress windows whose Cancel asks the run to abort, and pump() keeps the window
// painted while a run holds the thread.
#pragma once

#include "io/ui_service.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFileDialog;

namespace lumivex {

class ProgressWindow;

class QtUiService : public UiService {
public:
    /// The service for `window` (the parent of every box and dialog that no other modal
    /// dialog is open over; may be null).
    explicit QtUiService(QWidget* window = nullptr);
    ~QtUiService() override;
    void setWindow(QWidget* window) { window_ = window; }

    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons,
               Answer defaultAnswer) override;
    std::optional<int> choose(const ChoiceSpec& choice) override;
    std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) override;
    std::optional<std::filesystem::path> openFile(const FileDialogSpec& spec) override;
    std::vector<std::filesystem::path> openFiles(const FileDialogSpec& spec) override;
    void showProgress(ProgressKind kind) override;
    void progress(ProgressBar bar, int position, int range) override;
    void status(const std::string& text) override;
    void viewStatus(const std::string& text) override;
    /// Handles pending events at most every few milliseconds (handling them for each of
    /// thousands of columns would cost more than the interlacing); true once after each
    /// Cancel of the progress window.
    bool pump() override;
    /// Qt's print dialog over the window (or the modal dialog open).
    std::unique_ptr<PrinterDevice> choosePrinter() override;

    /// The progress window shown (or the status box), null when none.
    ProgressWindow* progressWindow() const { return progress_.get(); }

private:
    std::vector<std::filesystem::path> runFileDialog(QFileDialog& dialog, const FileDialogSpec& spec);
    void showWindow(int dialog);
    // The modal dialog open, else the window.
    QWidget* boxParent() const;

    QPointer<QWidget> window_;
    std::unique_ptr<ProgressWindow> progress_;
    bool abortRequested_ = false;
    QElapsedTimer sincePump_;
};

} // namespace lumivex
