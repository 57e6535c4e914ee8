// SPDX-License-Identifier: MIT
#include "io/ui_service.h"

#include <iostream>

namespace lumivex {
namespace {

// Answers UiService calls for a batch run with no window: messages are counted and printed to
// standard error after "lumivex:" with a word for their icon. Questions and choices are logged and
// take their default. File dialogs return the path set beforehand, or nullopt when it is empty.
// iconWord gives "message" for Icon::None and for any value outside the enum.
const char* iconWord(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return "information";
    case Icon::Warning:
        return "warning";
    case Icon::Error:
        return "error";
    case Icon::Question:
        return "question";
    case Icon::None:
        break;
    }
    return "message";
}

} // namespace

void HeadlessUiService::message(const std::string& text, const std::string& title, Icon icon) {
    ++messageCount_;
    std::cerr << "lumivex: " << iconWord(icon) << ": " << title << ": " << text << '\n';
}

Answer HeadlessUiService::ask(const std::string& text, const std::string& title, Icon, Buttons,
                              Answer defaultAnswer) {
    std::cerr << "lumivex: question: " << title << ": " << text << " -> default answer\n";
    return defaultAnswer;
}

std::optional<int> HeadlessUiService::choose(const ChoiceSpec& choice) {
    std::cerr << "lumivex: choice: " << choice.title << " -> option " << choice.defaultOption << '\n';
    return choice.defaultOption;
}

std::optional<std::filesystem::path> HeadlessUiService::saveFile(const FileDialogSpec&) {
    if (savePath_.empty()) return std::nullopt;
    return savePath_;
}

std::optional<std::filesystem::path> HeadlessUiService::openFile(const FileDialogSpec&) {
    if (openPath_.empty()) return std::nullopt;
    return openPath_;
}

} // namespace lumivex
