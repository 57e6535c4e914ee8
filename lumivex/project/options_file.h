// SPDX-License-Identifier: MIT
// The options file "USER.cfg" (the defaults copy of the settings record) and the
// recent projects kept in "HIST.dat", both beside the executable.
#pragma once

#include "project/settings_record.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

inline constexpr const char* kOptionsFileName = "USER.cfg";
inline constexpr const char* kHistoryFileName = "HIST.dat";
inline constexpr int kMaxRecentProjects = 9;

/// Where the options file lives (beside the executable, or the per-user folder).
std::filesystem::path optionsFilePath(bool forReading);
/// Where the recent-projects file lives.
std::filesystem::path historyFilePath(bool forReading);

/// Reads a settings record from `path` into `record`. A missing or short file, one that
/// is not a regular file or larger than platform::kMaxTextFileBytes, a wrong signature or
/// values settingsValuesUsable refuses apply the built-in defaults instead. True when
/// the file was used.
bool readOptionsFile(const std::filesystem::path& path, SettingsRecord& record);
/// Reads the options file and restores its working folder as the current folder.
bool loadOptions(SettingsRecord& defaults);
/// Stores the current folder in `defaults` and writes it to `path` through a
/// temporary file; on failure message 228 (title 229). True on success.
bool writeOptionsFile(const std::filesystem::path& path, SettingsRecord& defaults, UiService& ui);

/// The recent projects, most recent first.
class RecentProjects {
public:
    /// Puts `path` first, dropping an equal path (compared without case) and any beyond nine.
    void add(const std::string& path);
    const std::vector<std::string>& paths() const { return paths_; }
    /// Menu texts "&1 %s" .. "&9 %s" ('&' of a path written "&&"), or the single "None"
    /// while empty.
    std::vector<std::string> menuTexts() const;
    /// Command id of item i (0-based): 32788 + i; "None" is 32787.
    static int commandId(int index) { return 32788 + index; }

    /// Reads "HIST.dat": nine lines, item 9 first; empty lines are missing items.
    void read(const std::filesystem::path& path);
    /// Writes nine lines "%s\n", item 9 first, an empty line for a missing item.
    bool write(const std::filesystem::path& path) const;

private:
    std::vector<std::string> paths_;
};

} // namespace lumivex
