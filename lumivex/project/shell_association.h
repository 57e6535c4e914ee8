// SPDX-License-Identifier: MIT
// Shell association of Lumivex projects on a freedesktop desktop: a MIME type for
// ".fpf" and ".f3d" files (recognised by their first four bytes, the settings
// signature) and a .desktop entry that opens them with this program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumivex {

inline constexpr const char* kProjectMimeType = "application/x-lumivex-project";
inline constexpr const char* kDesktopFileName = "lumivex.desktop";
inline constexpr const char* kMimeFileName = "lumivex.xml";

/// The shared-mime-info package text of the project type.
std::string projectMimeXml();
/// The .desktop entry starting `executable` with the project path as its argument.
std::string desktopEntry(const std::filesystem::path& executable);
/// An Exec argument quoted as the desktop-entry rules ask (", `, $ and \ escaped,
/// "%" doubled), then escaped as a string value (every backslash doubled).
std::string quoteExecArgument(const std::string& argument);

/// Writes the MIME package and the .desktop entry under `dataHome` (applications/
/// and mime/packages/) unless they already say what this executable would write.
/// Returns true when both files are in place afterwards.
bool registerShellAssociation(const std::filesystem::path& executable, const std::filesystem::path& dataHome);

/// The project named by a command line holding one argument, else nullopt.
std::optional<std::filesystem::path> projectFromCommandLine(int argc, const char* const argv[]);

} // namespace lumivex
