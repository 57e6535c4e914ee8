// SPDX-License-Identifier: MIT
#include "project/options_file.h"

#include "io/language.h"
#include "io/ui_service.h"
#include "platform/ini_file.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "project/settings_check.h"

#include <algorithm>
#include <cstring>

namespace lumivex {
namespace {

constexpr const char* kProgram = "Lumivex";

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::filesystem::path optionsFilePath(bool forReading) {
    return platform::programFile(kProgram, kOptionsFileName, forReading);
}

std::filesystem::path historyFilePath(bool forReading) {
    return platform::programFile(kProgram, kHistoryFileName, forReading);
}

bool readOptionsFile(const std::filesystem::path& path, SettingsRecord& record) {
    // The options file starts with the record; a file that is no regular file (a FIFO
    // would block) or far larger than any options file is not read.
    const auto bytes = platform::readSmallFile(path, platform::kMaxTextFileBytes);
    SettingsRecord read = SettingsRecord::zeroed();
    if (bytes && bytes->size() >= sizeof read) std::memcpy(&read, bytes->data(), sizeof read);
    if (read.signature == kSettingsSignature && settingsValuesUsable(read)) {
        read.workingFolder[sizeof read.workingFolder - 1] = 0; // a folder without its zero ends at the field
        record = read;
        return true;
    }
    record.applyDefaults();
    return false;
}

bool loadOptions(SettingsRecord& defaults) {
    if (!readOptionsFile(optionsFilePath(true), defaults)) return false;
    const std::string folder = defaults.workingFolderText();
    std::error_code ignored;
    if (!folder.empty() && std::filesystem::is_directory(folder, ignored))
        std::filesystem::current_path(folder, ignored);
    return true;
}

bool writeOptionsFile(const std::filesystem::path& path, SettingsRecord& defaults, UiService& ui) {
    std::error_code failure;
    const auto current = std::filesystem::current_path(failure);
    if (!failure) defaults.setWorkingFolder(current.string());
    const std::string bytes(reinterpret_cast<const char*>(&defaults), sizeof defaults);
    if (platform::writeFileAtomically(path, bytes)) return true;
    ui.message(LangFormat(228, {path.string()}), LangString(229), Icon::Error);
    return false;
}

void RecentProjects::add(const std::string& path) {
    std::erase_if(paths_, [&](const std::string& known) { return sameIgnoringCase(known, path); });
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > static_cast<std::size_t>(kMaxRecentProjects)) paths_.resize(kMaxRecentProjects);
}

std::vector<std::string> RecentProjects::menuTexts() const {
    if (paths_.empty()) return {MenuText(141, 32787)};
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        // A '&' of the path is doubled, or the menu would take it for an accelerator.
        std::string text(1, '&');
        text.append(std::to_string(i + 1)).append(1, ' ');
        for (const char c : paths_[i])
            text.append(c == '&' ? 2 : 1, c);
        texts.push_back(std::move(text));
    }
    return texts;
}

void RecentProjects::read(const std::filesystem::path& path) {
    paths_.clear();
    std::vector<std::string> lines;
    const auto text = platform::readTextLines(path);
    for (std::size_t i = 0; text && i < text->size() && lines.size() < std::size_t{kMaxRecentProjects}; ++i) {
        // Carriage returns at a name's end (CRLF lines, or a hostile file) are dropped
        // after the cut, so that the list written back reads back the same.
        std::string line = (*text)[i].substr(0, 511);
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // The file lists item 9 first, so the most recent project is its last line.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (!line->empty()) paths_.push_back(*line);
}

bool RecentProjects::write(const std::filesystem::path& path) const {
    std::string text;
    for (int item = kMaxRecentProjects - 1; item >= 0; --item)
        text += (item < static_cast<int>(paths_.size()) ? paths_[item] : std::string()) + "\n";
    return platform::writeFileAtomically(path, text);
}

} // namespace lumivex
