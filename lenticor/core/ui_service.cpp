// SPDX-License-Identifier: MIT
// The headless UI service of batch runs.
#include "core/ui_service.h"

#include <iostream>

namespace lenticor {

void HeadlessUiService::showMessage(const std::string& text, const std::string& details) {
    ++messageCount_;
    std::cerr << text << '\n';
    if (!details.empty()) std::cerr << details << '\n';
}

bool HeadlessUiService::ask(const std::string& text, Buttons, bool defaultYes) {
    std::cerr << text << (defaultYes ? " [default: yes]" : " [default: no]") << '\n';
    return defaultYes;
}

std::optional<std::filesystem::path> HeadlessUiService::saveFile(const FileDialogSpec&) {
    return std::nullopt;
}

std::vector<std::filesystem::path> HeadlessUiService::openFiles(const FileDialogSpec&) {
    return {};
}

void HeadlessUiService::status(const std::string&) {}

void HeadlessUiService::progress(int, int) {}

} // namespace lenticor
