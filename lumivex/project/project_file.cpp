// SPDX-License-Identifier: MIT
#include "project/project_file.h"

#include "io/dialog_texts.h"
#include "io/language.h"
#include "io/ui_service.h"
#include "platform/ini_file.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "project/options_file.h"
#include "project/settings_check.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace lumivex {
namespace {

// The largest project there can be: the settings record, the count, and a full list
// of animation objects, each with a full list of frames (about 81 MB).
constexpr std::uint64_t kMaxProjectBytes =
    sizeof(SettingsRecord) + sizeof(std::int32_t) +
    std::uint64_t{kFileListCapacity} * (1 + kFileListCapacity) * sizeof(ProjectEntryRecord);

// Casts to unsigned char before std::tolower, since a char above 127 would otherwise reach it as a
// negative value, which std::tolower does not accept.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The length check comes first so std::equal never reads past the end of `text`; an empty prefix
// always matches.
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char a, char b) { return lower(a) == lower(b); });
}

// The project's folder with its trailing separator ("" for a bare file name).
std::string folderPrefix(const std::filesystem::path& projectFile) {
    // For "/work/p.fpf" this gives "/work/"; a parent of "/" already ends with the separator and
    // stays "/".
    std::string folder = projectFile.parent_path().string();
    if (folder.empty()) return {};
    if (folder.back() != '/') folder += '/';
    return folder;
}

// The record is zeroed first so its padding and the rest of the name are zero. The name is cut to
// one byte less than the field, so a stored name always ends with its zero. `frames` is the number
// of frame records that follow this one in the file; frame records themselves are written with 0.
ProjectEntryRecord entryRecord(const ImageEntry& entry, const std::filesystem::path& projectFile,
                               int frames) {
    ProjectEntryRecord record;
    std::memset(&record, 0, sizeof record);
    const std::string stored = storedEntryName(entry.name, projectFile);
    std::memcpy(record.name, stored.data(), std::min(stored.size(), sizeof record.name - 1));
    record.variableTransparency = entry.variableTransparency;
    record.variation = entry.variation;
    record.transparencyMode = entry.transparencyMode;
    record.keyColor = entry.keyColor;
    record.depth = entry.depth;
    record.depthEdited = static_cast<std::int16_t>(entry.depthEdited);
    record.invertTransparency = static_cast<std::int16_t>(entry.invertTransparency);
    record.depthMode = static_cast<std::int16_t>(entry.depthMode);
    record.frameCount = frames;
    record.zeroLock = static_cast<std::int16_t>(entry.zeroLock);
    record.scaledDepth = static_cast<std::int16_t>(entry.scaledDepth);
    record.scaledDepthBack = entry.scaledDepthBack;
    record.scaledDepthForward = entry.scaledDepthForward;
    record.fillColor = entry.fillColor;
    return record;
}

// Copies the stored values onto the entry: entryRecord in reverse, except for the name and frame
// count, which the loader handles itself. fillSet is set because a record always carries a fill
// colour.
void applyRecord(const ProjectEntryRecord& record, ImageEntry& entry) {
    entry.variableTransparency = record.variableTransparency;
    entry.variation = record.variation;
    entry.transparencyMode = record.transparencyMode;
    entry.keyColor = record.keyColor;
    entry.depth = record.depth;
    entry.depthEdited = record.depthEdited;
    entry.invertTransparency = record.invertTransparency;
    entry.depthMode = record.depthMode;
    entry.zeroLock = record.zeroLock;
    entry.scaledDepth = record.scaledDepth;
    entry.scaledDepthBack = record.scaledDepthBack;
    entry.scaledDepthForward = record.scaledDepthForward;
    entry.fillColor = record.fillColor;
    entry.fillSet = 1;
}

void append(std::string& bytes, const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
}

// Counts the frames written after an animation entry, found by its kind or by its name. It takes
// the smaller of layerCount and the layers actually held, so a layerCount larger than `layers`
// never indexes past it; other entries write no frames.
int frameCountOf(const ImageEntry& entry) {
    return entry.kind == kKindAnimation || identifyKind(entry.name) == kKindAnimation
               ? std::min<int>(entry.layerCount, static_cast<int>(entry.layers.size()))
               : 0;
}

// Reads the project file piece by piece; a read past the end fails without moving.
class RecordReader {
public:
    explicit RecordReader(std::string bytes) : bytes_(std::move(bytes)) {}
    // offset_ never exceeds the size, so the subtraction cannot wrap and offset + size cannot
    // overflow; a failed read leaves offset_ where it was.
    template <typename T> bool read(T& value) {
        if (bytes_.size() - offset_ < sizeof value) return false;
        std::memcpy(&value, bytes_.data() + offset_, sizeof value);
        offset_ += sizeof value;
        return true;
    }

private:
    std::string bytes_;
    std::size_t offset_ = 0;
};

// Asks what to do about a picture that cannot be found (dialog 187).
enum class MissingChoice { Specify, LoadAnyway, StopChecking, Cancel };

// The answer is an index into optionControls, mapped onto MissingChoice by position, so both must
// keep the same order. No answer, or any index outside 0..2 (including the fourth button, control
// 2), counts as Cancel. Option 1, LoadAnyway, is the default.
MissingChoice askMissingFile(const std::string& name, UiService& ui) {
    ChoiceSpec choice;
    choice.title = DialogText(kMissingFileDialog, 0);
    choice.text = name;
    choice.dialog = kMissingFileDialog;
    choice.optionControls = {kIdSpecifyFile, kIdLoadAnyway, kIdStopChecking, 2};
    for (const int button : choice.optionControls)
        choice.options.push_back(DialogText(kMissingFileDialog, button));
    choice.defaultOption = 1;
    const auto answer = ui.choose(choice);
    if (!answer || *answer < 0 || *answer > 2) return MissingChoice::Cancel;
    return static_cast<MissingChoice>(*answer);
}

// One LoadState is shared by every record of a single load. `checking` becomes false after
// StopChecking, so later missing pictures are loaded without asking. `cancelled` is handed back to
// loadProject. It holds references, so it must not outlive the loadProject call.
struct LoadState {
    const std::filesystem::path& projectFile;
    UiService& ui;
    bool checking = true;
    bool cancelled = false;
};

// Turns a record into an entry, asking about a missing picture. False when the
// person cancels the load.
bool entryFromRecord(const ProjectEntryRecord& record, LoadState& state, ImageEntry& entry) {
    // strnlen bounds the name to the field even when the file's record has no zero.
    const std::string stored(record.name, strnlen(record.name, sizeof record.name - 1));
    // An empty result means a relative name pointing outside the project folder. It then fails the
    // exists check, and the dialog shows the stored text instead.
    entry.name = resolvedEntryName(stored, state.projectFile);
    const ImageKind kind = identifyKind(entry.name);
    // Separators and animation containers have no file of their own to look for.
    const bool picture = kind != kKindSeparator && kind != kKindAnimation;
    std::error_code ignored;
    if (picture && state.checking && !std::filesystem::exists(entry.name, ignored)) {
        switch (askMissingFile(entry.name.empty() ? stored : entry.name, state.ui)) {
        case MissingChoice::Specify: {
            // If the person dismisses the file dialog, the name stays as it was resolved.
            FileDialogSpec dialog{LangString(186), "", entry.name, false};
            if (const auto chosen = state.ui.openFile(dialog)) entry.name = chosen->string();
            break;
        }
        case MissingChoice::LoadAnyway:
            break;
        case MissingChoice::StopChecking:
            state.checking = false;
            break;
        case MissingChoice::Cancel:
            state.cancelled = true;
            return false;
        }
    }
    // identify runs on the final name; the record's values are applied afterwards so they override
    // what identify set.
    entry.identify();
    entry.error = 0;
    applyRecord(record, entry);
    return true;
}

enum class ReadResult { Read, ShortRead, Cancelled };

// Reads the next record into `record` and turns it into `entry`.
ReadResult readEntry(RecordReader& reader, LoadState& state, ProjectEntryRecord& record, ImageEntry& entry) {
    // ShortRead means fewer bytes remain than one record needs.
    if (!reader.read(record)) return ReadResult::ShortRead;
    return entryFromRecord(record, state, entry) ? ReadResult::Read : ReadResult::Cancelled;
}

} // namespace

// For example, project "/work/p.fpf" and name "/Work/img/a.tif" give folder "/work/". The prefix
// matches without case, so the stored name is the mark followed by "img/a.tif". A name no longer
// than the folder keeps its full path.
std::string storedEntryName(const std::string& name, const std::filesystem::path& projectFile) {
    const std::string folder = folderPrefix(projectFile);
    if (folder.empty() || name.size() <= folder.size() || !startsWithIgnoringCase(name, folder)) return name;
    const std::string relative = kProjectRelativeMark + name.substr(folder.size());
    // "/work/../x.tif" starts with the folder but lies outside it; stored relative it
    // would be refused on opening, so it keeps its full path.
    return resolvedEntryName(relative, projectFile).empty() ? name : relative;
}

// A name without the mark is returned unchanged. With the mark, backslashes become slashes and the
// path is normalised; for example, mark plus "img\..\a.tif" becomes "a.tif", giving "/work/a.tif".
std::string resolvedEntryName(const std::string& stored, const std::filesystem::path& projectFile) {
    if (stored.rfind(kProjectRelativeMark, 0) != 0) return stored;
    std::string relative = stored.substr(std::strlen(kProjectRelativeMark));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // The name must stay inside the project's folder: a stored name is outside input.
    const std::filesystem::path normal = std::filesystem::path(relative).lexically_normal();
    // After normalisation, any climb out of the folder, such as "a/../../b", begins with "..", so
    // checking the first element is enough.
    if (relative.empty() || normal.is_absolute() || normal.empty() || *normal.begin() == "..") return {};
    return folderPrefix(projectFile) + normal.string();
}

// The layout is the settings record, an int32 count, then each entry's record followed by its
// frame records. Two entries, the first an animation with three layers, give the settings, 4 bytes
// and five records. The settings are taken by value, so the clamped selection here does not touch
// the caller's copy.
std::string projectBytes(SettingsRecord settings, const std::vector<ImageEntry>& entries, int selected,
                         const std::filesystem::path& projectFile) {
    const int count = static_cast<int>(entries.size());
    settings.selectedEntry = count == 0 ? 0 : std::clamp(selected, 0, count - 1);
    std::string bytes;
    append(bytes, &settings, sizeof settings);
    const std::int32_t storedCount = count;
    append(bytes, &storedCount, sizeof storedCount);
    for (const auto& entry : entries) {
        const int frames = frameCountOf(entry);
        const ProjectEntryRecord record = entryRecord(entry, projectFile, frames);
        append(bytes, &record, sizeof record);
        for (int frame = 0; frame < frames; ++frame) {
            const ProjectEntryRecord frameRecord = entryRecord(entry.layers[frame], projectFile, 0);
            append(bytes, &frameRecord, sizeof frameRecord);
        }
    }
    return bytes;
}

bool saveProject(const std::filesystem::path& projectFile, SettingsRecord& working,
                 const std::vector<ImageEntry>& entries, int selected, UiService& ui) {
    const int count = static_cast<int>(entries.size());
    // saveProject also stores the clamped selection in the caller's working record, unlike
    // projectBytes.
    working.selectedEntry = count == 0 ? 0 : std::clamp(selected, 0, count - 1);
    if (platform::writeFileAtomically(projectFile, projectBytes(working, entries, selected, projectFile)))
        return true;
    // A project file without a folder is checked against ".". Message 197 is used when the folder
    // is writable, 196 when it is not.
    const auto folder =
        projectFile.parent_path().empty() ? std::filesystem::path(".") : projectFile.parent_path();
    const int message = platform::isWritableDir(folder) ? 197 : 196;
    ui.message(LangFormat(message, {projectFile.string()}), LangString(195), Icon::Error);
    return false;
}

std::optional<std::filesystem::path> saveProjectAs(const std::filesystem::path& currentProject,
                                                   SettingsRecord& working,
                                                   const std::vector<ImageEntry>& entries, int selected,
                                                   RecentProjects& recent, UiService& ui) {
    // 3D projects are offered "f3d" and title 193; other projects get "fpf" and title 194. The
    // proposed name drops the current extension.
    const bool threeD = working.is3d();
    std::filesystem::path proposed = currentProject;
    proposed.replace_extension();
    FileDialogSpec dialog{LangString(threeD ? 193 : 194), threeD ? "f3d" : "fpf", proposed, true};
    const auto path = ui.saveFile(dialog);
    if (!path) return std::nullopt;
    recent.add(path->string());
    if (!saveProject(*path, working, entries, selected, ui)) return std::nullopt;
    return path;
}

// A file shorter than four bytes fails the read and is not a project file.
bool isProjectFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    std::uint32_t signature = 0;
    return file.read(reinterpret_cast<char*>(&signature), sizeof signature) &&
           signature == kSettingsSignature;
}

// Every message uses title 189: 190 when no readable regular file exists, 192 for a file that is
// too large or has a bad settings record, and 191 for a file that ends too early. Only failures
// before the entries return nullopt; once entries are being read, the project read so far is
// returned.
std::optional<LoadedProject> loadProject(const std::filesystem::path& projectFile, UiService& ui) {
    const auto fail = [&](int message) -> std::optional<LoadedProject> {
        ui.message(LangFormat(message, {projectFile.string()}), LangString(189), Icon::Error);
        return std::nullopt;
    };
    // Only a regular file no larger than the largest project is read: a FIFO would block,
    // a folder or a device is no project, and a huge file would be read whole.
    const auto size = platform::regularFileSize(projectFile);
    if (!size) return fail(190);
    if (*size > kMaxProjectBytes) return fail(192);
    auto bytes = platform::readSmallFile(projectFile, kMaxProjectBytes);
    if (!bytes) return fail(190);
    RecordReader reader(std::move(*bytes));
    LoadedProject project{SettingsRecord::zeroed(), {}, 0, false};
    if (!reader.read(project.settings)) return fail(191);
    if (project.settings.signature != kSettingsSignature || !settingsValuesUsable(project.settings))
        return fail(192);
    // The working folder is forced to end with its zero, as readOptionsFile does.
    project.settings.workingFolder[sizeof project.settings.workingFolder - 1] = 0;
    std::int32_t count = 0;
    if (!reader.read(count)) return fail(191);
    LoadState state{projectFile, ui};
    ReadResult result = ReadResult::Read;
    // The loop stops at the stored count, a full list, a cancel or a short read; a negative count
    // reads no entries.
    for (std::int32_t index = 0; index < count && result == ReadResult::Read; ++index) {
        if (static_cast<int>(project.entries.size()) >= kFileListCapacity) break; // the list is full
        ProjectEntryRecord record;
        ImageEntry entry;
        result = readEntry(reader, state, record, entry);
        if (result != ReadResult::Read) break;
        // A frameCount of zero or less reads no frames. Frames beyond kFileListCapacity are still
        // read but dropped, so the reader stays lined up with the next entry's record.
        for (std::int32_t frame = 0; frame < record.frameCount && result == ReadResult::Read; ++frame) {
            ProjectEntryRecord frameRecord;
            ImageEntry frameEntry;
            result = readEntry(reader, state, frameRecord, frameEntry);
            if (result == ReadResult::Read && static_cast<int>(entry.layers.size()) < kFileListCapacity) {
                entry.layers.push_back(std::move(frameEntry));
                entry.layerMasks.emplace_back();
                entry.layerDepths.emplace_back();
            }
        }
        // The entry stands in the list before its frames are read, so a cancel or a
        // short read among the frames keeps it with the frames read so far.
        entry.layerCount = static_cast<std::int32_t>(entry.layers.size());
        project.entries.push_back(std::move(entry));
    }
    // A short read shows message 191, but its nullopt is discarded and the entries read so far are
    // still returned.
    const bool shortRead = result == ReadResult::ShortRead;
    if (shortRead) fail(191);
    project.cancelled = state.cancelled;
    const int loaded = static_cast<int>(project.entries.size());
    // The selection is clamped to the entries actually loaded; for example, a stored 7 with three
    // entries loaded becomes 2.
    project.selected = loaded == 0 ? 0 : std::clamp(project.settings.selectedEntry, 0, loaded - 1);
    return project;
}

} // namespace lumivex
