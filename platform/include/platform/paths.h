// SPDX-License-Identifier: MIT
// Where the programs keep their files on this platform: the folder of the
// executable, the per-user configuration folder, and the user's documents.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// Maker name under which every program keeps its per-user files.
inline constexpr const char* kMakerName = "Quillon";

/// Folder of the running executable (or the override set for tests).
std::filesystem::path programDir();
/// Makes programDir() return `dir`; an empty path restores the real folder. For tests.
void setProgramDirOverride(const std::filesystem::path& dir);

/// $XDG_CONFIG_HOME (or ~/.config) / Quillon / program, created when missing.
std::filesystem::path userConfigDir(const std::string& program);
/// $XDG_DATA_HOME (or ~/.local/share).
std::filesystem::path userDataHome();
/// $XDG_DOCUMENTS_DIR (or ~/Documents).
std::filesystem::path documentsDir();

/// Name of the file that marks an installed program folder. `cmake --install` and the
/// package lay it beside the programs; a build folder has none.
inline constexpr const char* kInstalledTreeMarker = "installed-tree";
/// True when programDir() holds the installed-tree marker: the folder is shared by every
/// user of the machine, so nothing a program writes for its person belongs there.
bool runsFromInstalledTree();

/// A program's own file (settings file, options file, ...): beside the executable
/// when that folder is writable and not an installed tree, else in the per-user
/// configuration folder.
/// `forReading` falls back to the copy beside the executable when the per-user one
/// does not exist yet, so a shipped file is still read on a read-only install.
std::filesystem::path programFile(const std::string& program, const std::string& fileName, bool forReading);

/// True when a file can be created in `dir`.
bool isWritableDir(const std::filesystem::path& dir);

} // namespace platform
