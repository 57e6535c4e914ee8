// SPDX-License-Identifier: MIT
// Reading the files a person hands the programs (projects, settings, databases,
// pictures): only regular files are opened, so that a FIFO cannot block a program and
// a folder or a device is never taken for a file, and whole-file reads stop at a size
// such a file can really have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Largest text file of settings, projects or databases any program reads: 4 MiB.
/// The largest real ones (a project listing hundreds of views, a database of
/// thousands of sheets) stay below 1 MiB; anything far beyond is not such a file.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{4} << 20;
/// Longest line of such a file that is kept: 4096 characters. Values are cut to 259
/// characters when read and paths are shorter than 4096; the rest of a longer line is
/// dropped.
inline constexpr std::size_t kMaxTextLineLength = 4096;

/// True when `path` names a regular file (symbolic links followed). Checked before a
/// library opens a file by name: opening a FIFO would wait for a writer without end.
bool isRegularFile(const std::filesystem::path& path);

/// The size of the regular file at `path`, or nullopt when it is none.
std::optional<std::uint64_t> regularFileSize(const std::filesystem::path& path);

/// The whole content of the regular file at `path` when it holds at most `maxBytes`;
/// nullopt for a missing or unreadable file, a FIFO, a device, a folder or a larger
/// file. The file is opened without blocking and checked on the open descriptor.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

/// The lines of `bytes` split at LF (a CR before it stays, for the caller to see the
/// line ends); a line longer than `maxLineLength` is cut to it. A last line without LF
/// counts; the empty rest after a final LF does not.
std::vector<std::string> splitLines(const std::string& bytes, std::size_t maxLineLength = kMaxTextLineLength);

/// readSmallFile(path, kMaxTextFileBytes) split by splitLines; nullopt as readSmallFile.
std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& path);

} // namespace platform
