// SPDX-License-Identifier: MIT
// The headless UI service of batch runs, and the question before a file is replaced.
#include "core/ui_service.h"

#include "core/strings.h"

#include <iostream>
#include <system_error>

namespace lenticor {

bool ConfirmReplace(const std::filesystem::path& path, UiService& ui) {
    std::error_code error;
    // With nothing at the path, or a directory there, the file is not replaced and no question is
    // asked. The error_code overloads do not throw; a failed exists query reads as false, so it
    // also returns true.
    if (!std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error)) return true;
    // Message 960 names the path and defaults to no.
    return ui.ask(StrFormat(960, path.string().c_str()), Buttons::yesNo, false);
}

void HeadlessUiService::showMessage(const std::string& text, const std::string& details) {
    // Every message is counted, shown on standard error, and followed by its details when they are
    // not empty.
    ++messageCount_;
    std::cerr << text << '\n';
    if (!details.empty()) std::cerr << details << '\n';
}

bool HeadlessUiService::ask(const std::string& text, Buttons, bool defaultYes) {
    // Nothing waits for an answer: the default is printed and returned. For ConfirmReplace that
    // default is no.
    std::cerr << text << (defaultYes ? " [default: yes]" : " [default: no]") << '\n';
    return defaultYes;
}

std::optional<std::filesystem::path> HeadlessUiService::saveFile(const FileDialogSpec&) {
    // Headless runs have no dialogs: a save gives no path and an open gives no files.
    return std::nullopt;
}

std::vector<std::filesystem::path> HeadlessUiService::openFiles(const FileDialogSpec&) {
    return {};
}

void HeadlessUiService::status(const std::string&) {}

void HeadlessUiService::progress(int, int) {}

} // namespace lenticor
