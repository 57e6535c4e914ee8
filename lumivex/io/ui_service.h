// SPDX-License-Identifier: MIT
// The one way Lumivex's engine talks to the person: messages, questions, file
// choices, status and progress, and the pump that keeps a window live during long
// loops. The Qt program, the headless run and the tests each plug in their own.
#pragma once

#include "io/printer_device.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

/// Icon of a message box; a headless run prints it as a word.
enum class Icon { None, Information, Warning, Error, Question };
/// Buttons of a question.
enum class Buttons { OkCancel, YesNo, YesNoCancel };
/// The answer to a question (also the default button a headless run takes).
enum class Answer { Ok, Cancel, Yes, No };

/// What a file dialog shows. The filter is in the program's form, parts separated
/// by '%' ("TIFF Files  (*.tif)%*.tif%%%%").
struct FileDialogSpec {
    std::string filter;
    std::string defaultExtension;   ///< without the dot ("tif")
    std::filesystem::path proposed; ///< proposed path or name, may be empty
    bool overwritePrompt = true;    ///< ask before replacing an existing file
    int filterIndex = 0;            ///< the filter shown first, counted from 0
};

/// The progress dialogs of a run, by their dialog numbers.
enum class ProgressKind {
    None = 0,         ///< no progress dialog
    Pictures = 131,   ///< in-memory flip: "Total Process" over the pictures, "Processing Input File" over one
                      ///< picture's lines, the picture's name as status
    Views = 147,      ///< 3D: "Total Process", "Generating View" with its "VIEW %d" text, "Processing Input
                      ///< File" with the layer's name as status
    Rows = 159,       ///< streamed output ("Processing Files!"): one bar over the output rows
    Resampling = 212, ///< banding eliminator ("Processing Image!"): one bar over the output rows
    PrinterStatus = 139, ///< "Printer Status" while the line-screen test is sent: a line and Cancel
    TestFile = 156       ///< the line-screen test written to a file: one bar over its rows
};

/// The bars of the progress dialogs, by their control numbers.
enum class ProgressBar {
    Total = 1118, ///< "Total Process"; the only bar of dialogs 159 and 212
    View = 1006,  ///< "Generating View" (dialog 147)
    Input = 1005  ///< "Processing Input File" (dialogs 131 and 147)
};

/// A choice between several labelled actions (dialogs with one button per action).
struct ChoiceSpec {
    std::string title;
    std::string text;
    std::vector<std::string> options; ///< one label per action, in dialog order
    int defaultOption = 0;            ///< taken by headless runs
    int dialog = 0;                   ///< the program's dialog this choice is (0: none); a window
                                      ///< service may show that dialog itself
    std::vector<int> optionControls;  ///< with `dialog`: the control number of each option's button
};

class UiService {
public:
    virtual ~UiService() = default;
    /// A modal message box with an OK button.
    virtual void message(const std::string& text, const std::string& title, Icon icon) = 0;
    /// A question; returns the button chosen.
    virtual Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons,
                       Answer defaultAnswer) = 0;
    /// One of several actions; nullopt when the person cancels.
    virtual std::optional<int> choose(const ChoiceSpec& choice) = 0;
    /// Save dialog; nullopt on Cancel.
    virtual std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) = 0;
    /// Open dialog; nullopt on Cancel.
    virtual std::optional<std::filesystem::path> openFile(const FileDialogSpec& spec) = 0;
    /// Open dialog choosing several existing files, in the dialog's order; empty on Cancel.
    /// A service without such a dialog offers the one-file dialog.
    virtual std::vector<std::filesystem::path> openFiles(const FileDialogSpec& spec) {
        auto path = openFile(spec);
        return path ? std::vector<std::filesystem::path>{std::move(*path)}
                    : std::vector<std::filesystem::path>{};
    }
    /// Shows the progress dialog of `kind` in place of the one shown; None closes it.
    virtual void showProgress(ProgressKind kind) = 0;
    /// Position of one bar of the progress dialog shown, 0 .. range.
    virtual void progress(ProgressBar bar, int position, int range) = 0;
    /// Status text: static 1011 of dialogs 131 and 147 (the picture read, then "Writing
    /// alignment...", "Saving..."), the line of dialogs 159 and 212. With no progress dialog
    /// shown it goes to the modeless "Action Status" box (dialog 140, "Saving file %s."),
    /// which an empty text closes.
    virtual void status(const std::string& text) = 0;
    /// Static 1004 of dialog 147: the view being generated ("VIEW 1" for the first).
    virtual void viewStatus(const std::string& text) = 0;
    /// Keeps the window live; true when the person asked to abort.
    virtual bool pump() = 0;
    /// The system print dialog (no page numbers, no selection, copies by the printer,
    /// printing to a file offered): the printer chosen, ready for one document, or null
    /// on Cancel. A service without a print system prints nothing.
    virtual std::unique_ptr<PrinterDevice> choosePrinter() { return nullptr; }
};

/// Batch runs: messages go to standard error, questions take their default, file
/// dialogs return the path set beforehand (or Cancel), abort is never asked.
class HeadlessUiService : public UiService {
public:
    /// Path every saveFile call returns (empty: Cancel).
    void setSavePath(std::filesystem::path path) { savePath_ = std::move(path); }
    /// Path returned by openFile (empty: Cancel).
    void setOpenPath(std::filesystem::path path) { openPath_ = std::move(path); }
    /// Number of messages shown so far (a batch run fails when an error was shown).
    int messageCount() const { return messageCount_; }

    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons,
               Answer defaultAnswer) override;
    std::optional<int> choose(const ChoiceSpec& choice) override;
    std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) override;
    std::optional<std::filesystem::path> openFile(const FileDialogSpec& spec) override;
    void showProgress(ProgressKind) override {}
    void progress(ProgressBar, int, int) override {}
    void status(const std::string&) override {}
    void viewStatus(const std::string&) override {}
    bool pump() override { return false; }

private:
    std::filesystem::path savePath_;
    std::filesystem::path openPath_;
    int messageCount_ = 0;
};

} // namespace lumivex
