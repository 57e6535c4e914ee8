// SPDX-License-Identifier: MIT
// A UI service for tests: records every message (and its details), status and progress call and
// answers questions, save and open dialogs from queues (defaults when a queue is empty).
#pragma once

#include "core/ui_service.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lenticor::testing {

class ScriptedUi : public UiService {
public:
    std::vector<std::string> messages;
    /// Every message shown with details, as (text, details); the text is in `messages` too.
    std::vector<std::pair<std::string, std::string>> messagesWithDetails;
    std::vector<std::string> questions;
    std::vector<std::string> statuses;
    std::vector<FileDialogSpec> saveDialogs;
    std::vector<FileDialogSpec> openDialogs;
    std::deque<bool> answers; ///< next answers to ask(); empty: the default button
    std::deque<std::optional<std::filesystem::path>> savePaths; ///< next save dialog results; empty: cancel
    std::deque<std::vector<std::filesystem::path>> openPaths;   ///< next open dialog results; empty: cancel
    int pumps = 0;
    int lastProgress = -1;
    int lastRange = -1;
    int runsFinished = 0;
    bool stopWhenPumped = false;

    void showMessage(const std::string& text, const std::string& details) override {
        messages.push_back(text);
        if (!details.empty()) messagesWithDetails.emplace_back(text, details);
    }
    bool ask(const std::string& text, Buttons, bool defaultYes) override {
        questions.push_back(text);
        if (answers.empty()) return defaultYes;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::filesystem::path> saveFile(const FileDialogSpec& spec) override {
        saveDialogs.push_back(spec);
        if (savePaths.empty()) return std::nullopt;
        auto path = savePaths.front();
        savePaths.pop_front();
        return path;
    }
    std::vector<std::filesystem::path> openFiles(const FileDialogSpec& spec) override {
        openDialogs.push_back(spec);
        if (openPaths.empty()) return {};
        auto paths = openPaths.front();
        openPaths.pop_front();
        return paths;
    }
    void status(const std::string& text) override { statuses.push_back(text); }
    void progress(int position, int range) override {
        lastProgress = position;
        lastRange = range;
    }
    bool pump() override {
        ++pumps;
        return stopWhenPumped;
    }
    void runFinished() override { ++runsFinished; }
};

} // namespace lenticor::testing
