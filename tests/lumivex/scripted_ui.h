// SPDX-License-Identifier: MIT
// ScriptedUi: the UI service of the tests. It records every message, question,
// choice, status text and progress dialog, and answers from queues set up by the test
// (a question with no scripted answer takes its default; a choice with none cancels,
// and so does a print dialog with no printer queued).
#pragma once

#include "io/ui_service.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumivex::testing {

/// The next scripted answer of `queue`, or `unscripted` when it has run out.
template <typename T> T nextAnswer(std::deque<T>& queue, T unscripted) {
    if (queue.empty()) return unscripted;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

class ScriptedUi : public UiService {
public:
    struct Shown {
        std::string text;
        std::string title;
        Icon icon = Icon::None;
    };
    /// A progress dialog shown, with the bars that moved while it was up.
    struct ProgressShown {
        ProgressKind kind = ProgressKind::None;
        std::set<ProgressBar> bars;
    };

    std::vector<Shown> messages;                    ///< message() calls
    std::vector<Shown> questions;                   ///< ask() calls
    std::vector<ChoiceSpec> choices;                ///< choose() calls
    std::vector<FileDialogSpec> saveDialogs;        ///< saveFile() calls
    std::vector<FileDialogSpec> openDialogs;        ///< openFile() calls
    std::vector<std::string> statuses;              ///< status() texts
    std::vector<std::string> viewStatuses;          ///< viewStatus() texts
    std::vector<ProgressShown> progressShown;       ///< showProgress() calls other than None, in order
    ProgressKind progressOpen = ProgressKind::None; ///< the dialog up now

    std::deque<Answer> answers;                                 ///< next answers of ask()
    std::deque<std::optional<int>> choiceAnswers;               ///< next answers of choose()
    std::deque<std::optional<std::filesystem::path>> savePaths; ///< next results of saveFile()
    std::deque<std::optional<std::filesystem::path>> openPaths; ///< next results of openFile()
    /// Next results of openFiles() (several files); when it has run out, openFile() answers.
    std::deque<std::vector<std::filesystem::path>> openPathLists;
    int abortAfterPumps = -1; ///< pump() returns true once this many pumps passed
    int pumps = 0;
    std::deque<std::unique_ptr<PrinterDevice>> printers; ///< next results of choosePrinter() (none: Cancel)
    int printDialogs = 0;                                ///< choosePrinter() calls

    void message(const std::string& text, const std::string& title, Icon icon) override {
        messages.push_back({text, title, icon});
    }
    Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons,
               Answer defaultAnswer) override {
        questions.push_back({text, title, icon});
        return nextAnswer(answers, defaultAnswer);
    }
    std::optional<int> choose(const ChoiceSpec& choice) override {
        choices.push_back(choice);
        return nextAnswer(choiceAnswers, std::optional<int>{});
    }
    std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) override {
        saveDialogs.push_back(spec);
        return nextAnswer(savePaths, std::optional<std::filesystem::path>{});
    }
    std::optional<std::filesystem::path> openFile(const FileDialogSpec& spec) override {
        openDialogs.push_back(spec);
        return nextAnswer(openPaths, std::optional<std::filesystem::path>{});
    }
    std::vector<std::filesystem::path> openFiles(const FileDialogSpec& spec) override {
        if (openPathLists.empty()) return UiService::openFiles(spec);
        openDialogs.push_back(spec);
        return nextAnswer(openPathLists, std::vector<std::filesystem::path>{});
    }
    void showProgress(ProgressKind kind) override {
        progressOpen = kind;
        if (kind != ProgressKind::None) progressShown.push_back({kind, {}});
    }
    void progress(ProgressBar bar, int, int) override {
        if (progressOpen != ProgressKind::None) progressShown.back().bars.insert(bar);
    }
    void status(const std::string& text) override { statuses.push_back(text); }
    void viewStatus(const std::string& text) override { viewStatuses.push_back(text); }
    bool pump() override {
        ++pumps;
        return abortAfterPumps >= 0 && pumps > abortAfterPumps;
    }
    std::unique_ptr<PrinterDevice> choosePrinter() override {
        ++printDialogs;
        return nextAnswer(printers, std::unique_ptr<PrinterDevice>{});
    }

    /// True when a message whose text starts with `prefix` was shown.
    bool shownStartingWith(const std::string& prefix) const {
        for (const auto& shown : messages)
            if (shown.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

} // namespace lumivex::testing
