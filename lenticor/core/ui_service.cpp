// SPDX-License-Identifier: MIT
// The headless UI service of batch runs.
#include "core/ui_service.h"

#include <iostream>

namespace lenticor {

void HeadlessUiService::message(const std::string& text) {
    ++messageCount_;
    std::cerr << text << '\n';
}

bool HeadlessUiService::ask(const std::string& text, Buttons, bool defaultYes) {
    std::cerr << text << (defaultYes ? " [default: yes]" : " [default: no]") << '\n';
    return defaultYes;
}

std::optional<std::filesystem::path> HeadlessUiService::saveFile(const FileDialogSpec&) {
    return std::nullopt;
}

void HeadlessUiService::status(const std::string&) {}

void HeadlessUiService::progress(int, int) {}

} // namespace lenticor
