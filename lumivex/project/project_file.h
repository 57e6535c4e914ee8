// SPDX-License-Identifier: MIT
// Project files (".fpf" for flip and barrier projects, ".f3d" for 3D projects): the
// working settings record, an int32 entry count, then per entry a 792-byte record
// followed by the records of its animation frames.
#pragma once

#include "io/image_entry.h"
#include "project/settings_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// "Cannot Find File!": what loading asks about a picture that is missing (its name in
/// 1011): specify the file, load it anyway, stop checking, or cancel the load.
inline constexpr int kMissingFileDialog = 187;

/// Marks a name relative to the project file's folder.
inline constexpr const char* kProjectRelativeMark = ":*:";

struct ProjectEntryRecord {
    char name[512]; ///< ":*:" replaces the project's folder
    std::int32_t variableTransparency;
    std::int32_t variation;
    std::int32_t transparencyMode;
    std::uint32_t keyColor;
    std::int32_t depth;
    std::int16_t depthEdited;
    std::int16_t invertTransparency;
    std::int16_t depthMode;
    std::int16_t zero538;
    std::int32_t frameCount;
    std::int16_t zeroLock;
    std::int16_t scaledDepth;
    std::int32_t scaledDepthBack;
    std::int32_t scaledDepthForward;
    std::uint32_t fillColor;
    std::uint8_t reserved560[232];
};
static_assert(sizeof(ProjectEntryRecord) == 792);
static_assert(offsetof(ProjectEntryRecord, variableTransparency) == 512);
static_assert(offsetof(ProjectEntryRecord, variation) == 516);
static_assert(offsetof(ProjectEntryRecord, transparencyMode) == 520);
static_assert(offsetof(ProjectEntryRecord, keyColor) == 524);
static_assert(offsetof(ProjectEntryRecord, depth) == 528);
static_assert(offsetof(ProjectEntryRecord, depthEdited) == 532);
static_assert(offsetof(ProjectEntryRecord, invertTransparency) == 534);
static_assert(offsetof(ProjectEntryRecord, depthMode) == 536);
static_assert(offsetof(ProjectEntryRecord, zero538) == 538);
static_assert(offsetof(ProjectEntryRecord, frameCount) == 540);
static_assert(offsetof(ProjectEntryRecord, zeroLock) == 544);
static_assert(offsetof(ProjectEntryRecord, scaledDepth) == 546);
static_assert(offsetof(ProjectEntryRecord, scaledDepthBack) == 548);
static_assert(offsetof(ProjectEntryRecord, scaledDepthForward) == 552);
static_assert(offsetof(ProjectEntryRecord, fillColor) == 556);
static_assert(offsetof(ProjectEntryRecord, reserved560) == 560);

/// The name stored for `name` in a project at `projectFile`: ":*:" plus the rest when
/// the name lies under the project's folder (compared without case).
std::string storedEntryName(const std::string& name, const std::filesystem::path& projectFile);
/// The name read back: ":*:" replaced by the project's folder. A relative part that
/// climbs out of that folder ("..") is refused (empty result).
std::string resolvedEntryName(const std::string& stored, const std::filesystem::path& projectFile);

/// The bytes of a project: `settings` (with the selection stored), count, records.
std::string projectBytes(SettingsRecord settings, const std::vector<ImageEntry>& entries, int selected,
                         const std::filesystem::path& projectFile);

/// Writes the project through a temporary file. Messages 196/197 on failure.
bool saveProject(const std::filesystem::path& projectFile, SettingsRecord& working,
                 const std::vector<ImageEntry>& entries, int selected, UiService& ui);

/// A project read back.
struct LoadedProject {
    SettingsRecord settings;
    std::vector<ImageEntry> entries;
    int selected = 0;
    bool cancelled = false; ///< the person cancelled at a missing file; entries hold what was read
};

/// True when `path` is a file that starts with the signature of the settings record
/// (0xAC34DE09): a project of this program whatever its name, as a dropped file is told.
bool isProjectFile(const std::filesystem::path& path);

/// Reads a project. Messages 190-192 (title 189) and nullopt when it cannot be read;
/// a missing picture asks (specify, load anyway, stop checking, cancel) through
/// ui.choose; loading stops when the list is full (kFileListCapacity).
std::optional<LoadedProject> loadProject(const std::filesystem::path& projectFile, UiService& ui);

/// Save dialog and save: filter 193/194 by mode; the path goes first in `recent`.
std::optional<std::filesystem::path> saveProjectAs(const std::filesystem::path& currentProject,
                                                   SettingsRecord& working,
                                                   const std::vector<ImageEntry>& entries, int selected,
                                                   class RecentProjects& recent, UiService& ui);

} // namespace lumivex
