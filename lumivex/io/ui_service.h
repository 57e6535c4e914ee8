// SPDX-License-Identifier: MIT
// The one way Lumivex's engine talks to the person: messages, questions, file
// choices, status and progress, and the pump that keeps a window live during long
// loops. The Qt program, the headless run and the tests each plug in their own.
#pragma once

#include <filesystem>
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
};

/// A choice between several labelled actions (dialogs with one button per action).
struct ChoiceSpec {
    std::string title;
    std::string text;
    std::vector<std::string> options; ///< one label per action, in dialog order
    int defaultOption = 0;            ///< taken by headless runs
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
    /// Status text of the current progress window ("Saving file %s.").
    virtual void status(const std::string& text) = 0;
    /// Position of the current progress bar, 0 .. range.
    virtual void progress(int position, int range) = 0;
    /// Keeps the window live; true when the person asked to abort.
    virtual bool pump() = 0;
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
    void status(const std::string&) override {}
    void progress(int, int) override {}
    bool pump() override { return false; }

private:
    std::filesystem::path savePath_;
    std::filesystem::path openPath_;
    int messageCount_ = 0;
};

} // namespace lumivex
