// SPDX-License-Identifier: MIT
#include "platform/paths.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace platform {
namespace {

// Guards programDirOverride, which setProgramDirOverride may change from any thread.
std::mutex overrideMutex;
// An empty path means no override is set.
std::filesystem::path programDirOverride;

std::filesystem::path homeDir() {
    const char* home = std::getenv("HOME");
    // When HOME is unset or empty, the temporary directory stands in as home.
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

std::filesystem::path fromEnv(const char* name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the fallback is used.
    return value && *value ? std::filesystem::path(value) : fallback;
}

} // namespace

std::filesystem::path programDir() {
    {
        std::lock_guard lock(overrideMutex);
        // The lock covers only the read of the override; the filesystem calls below run without
        // it.
        if (!programDirOverride.empty()) return programDirOverride;
    }
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the /proc link cannot be read, the current working directory is used instead.
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

void setProgramDirOverride(const std::filesystem::path& dir) {
    std::lock_guard lock(overrideMutex);
    programDirOverride = dir;
}

std::filesystem::path userConfigDir(const std::string& program) {
    const auto dir = fromEnv("XDG_CONFIG_HOME", homeDir() / ".config") / kMakerName / program;
    std::error_code ec;
    // Failures are ignored, so the returned folder may not exist.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::filesystem::path userDataHome() {
    return fromEnv("XDG_DATA_HOME", homeDir() / ".local" / "share");
}

std::filesystem::path documentsDir() {
    return fromEnv("XDG_DOCUMENTS_DIR", homeDir() / "Documents");
}

bool isWritableDir(const std::filesystem::path& dir) {
    // Creating entries needs both write and search permission on the folder.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool runsFromInstalledTree() {
    std::error_code ec;
    return std::filesystem::exists(programDir() / kInstalledTreeMarker, ec);
}

std::filesystem::path programFile(const std::string& program, const std::string& fileName, bool forReading) {
    const auto besideExe = programDir() / fileName;
    // Root, or a person installing into a prefix of their own, can write the installed
    // folder; it still is no place for one person's settings.
    if (!runsFromInstalledTree() && isWritableDir(programDir())) return besideExe;
    const auto perUser = userConfigDir(program) / fileName;
    std::error_code ec;
    // When reading, an older file beside the executable is used until a per-user copy exists.
    // Writes always go to the per-user folder.
    if (forReading && !std::filesystem::exists(perUser, ec) && std::filesystem::exists(besideExe, ec))
        return besideExe;
    return perUser;
}

} // namespace platform
