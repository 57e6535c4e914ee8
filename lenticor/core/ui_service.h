// SPDX-License-Identifier: MIT
// How the engine talks to the person: messages, questions, the save dialog, the
// status label, the progress bar and the message pump. The window program plugs in
// dialogs; batch runs use HeadlessUiService; tests use a scripted fake.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lenticor {

/// Buttons of a question.
enum class Buttons { okCancel, yesNo };

/// What a save or open dialog asks for.
struct FileDialogSpec {
    std::string title;              ///< dialog title
    std::string filter;             ///< filter text with '|' separators ("Image files (.tif)|*.tif|")
    std::string defaultExtension;   ///< without the dot; may be empty
    bool pathMustExist = true;      ///< the folder of the chosen file must exist
    bool overwritePrompt = false;   ///< save dialogs: ask before a chosen existing file is replaced
    bool fileMustExist = false;     ///< open dialogs: only existing files can be chosen
    bool multipleSelection = false; ///< open dialogs: several files can be chosen at once
};

/// The engine's callback interface.
class UiService {
public:
    virtual ~UiService() = default;
    /// A message box with OK. `details` says where a failure came from (a library's or
    /// the system's own words) and may be empty: the window shows it as the box's
    /// details, batch runs print it after the message.
    void message(const std::string& text, const std::string& details = {}) { showMessage(text, details); }
    /// A question; true for OK or Yes. `defaultYes` names the default button.
    virtual bool ask(const std::string& text, Buttons buttons, bool defaultYes) = 0;
    /// A save dialog; nullopt when cancelled.
    virtual std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) = 0;
    /// An open dialog: the chosen files in the order the dialog gives them (one at most
    /// without `multipleSelection`); empty when cancelled.
    virtual std::vector<std::filesystem::path> openFiles(const FileDialogSpec& spec) = 0;
    /// An open dialog for one file; nullopt when cancelled.
    std::optional<std::filesystem::path> openFile(FileDialogSpec spec) {
        spec.multipleSelection = false;
        std::vector<std::filesystem::path> chosen = openFiles(spec);
        if (chosen.empty() || chosen.front().empty()) return std::nullopt;
        return chosen.front();
    }
    /// The status label of the main window.
    virtual void status(const std::string& text) = 0;
    /// The progress bar: `position` of 0..`range`.
    virtual void progress(int position, int range) = 0;
    /// Handles one pending window message; true when the person asked to stop.
    virtual bool pump() = 0;
    /// End of a run: the main window comes to the foreground and beeps.
    virtual void runFinished() {}

protected:
    /// Shows a message box; `details` may be empty.
    virtual void showMessage(const std::string& text, const std::string& details) = 0;
};

/// A UI service that hands every call on to another one; a subclass replaces the calls
/// it shows itself (a dialog's own progress bar, say).
class ForwardingUi : public UiService {
public:
    explicit ForwardingUi(UiService& target) : target_(target) {}
    bool ask(const std::string& text, Buttons buttons, bool defaultYes) override {
        return target_.ask(text, buttons, defaultYes);
    }
    std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) override {
        return target_.saveFile(spec);
    }
    std::vector<std::filesystem::path> openFiles(const FileDialogSpec& spec) override {
        return target_.openFiles(spec);
    }
    void status(const std::string& text) override { target_.status(text); }
    void progress(int position, int range) override { target_.progress(position, range); }
    bool pump() override { return target_.pump(); }
    void runFinished() override { target_.runFinished(); }

protected:
    void showMessage(const std::string& text, const std::string& details) override {
        target_.message(text, details);
    }
    UiService& target() const { return target_; }

private:
    UiService& target_;
};

/// The save dialogs whose chosen name is changed afterwards (an extension replaced or
/// added) cannot ask about the file that is really written; they ask nothing
/// (`overwritePrompt` false) and the caller asks here about the final name. True when
/// no file is there or the person says Yes to string 960 (Yes/No, default No); a
/// folder of that name is no file to replace, and its write fails on its own.
bool ConfirmReplace(const std::filesystem::path& path, UiService& ui);

/// Batch runs: messages and questions go to standard error (a message's details on
/// the lines after it), questions take their default button, status and progress are
/// dropped, there is no save or open dialog, nothing is pumped.
class HeadlessUiService : public UiService {
public:
    bool ask(const std::string& text, Buttons buttons, bool defaultYes) override;
    std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) override;
    std::vector<std::filesystem::path> openFiles(const FileDialogSpec& spec) override;
    void status(const std::string& text) override;
    void progress(int position, int range) override;
    bool pump() override { return false; }
    /// Messages written so far (batch mode exits non-zero when any error was shown).
    int messageCount() const { return messageCount_; }

protected:
    void showMessage(const std::string& text, const std::string& details) override;

private:
    int messageCount_ = 0;
};

} // namespace lenticor
