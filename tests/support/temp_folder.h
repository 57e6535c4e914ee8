// SPDX-License-Identifier: MIT
// TempFolder: a fresh folder under the system temporary folder, removed with everything
// in it (sub-folders made writable again first, for tests that close them).
#pragma once

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace suite_testing {

class TempFolder {
public:
    /// `name` and the process id name the folder. `everyone`: any user may write in it
    /// (for programs a test runs as another user).
    explicit TempFolder(const std::string& name, bool everyone = false)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        if (everyone) ::chmod(path_.c_str(), 0777);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory()) ::chmod(it->path().c_str(), 0777);
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace suite_testing
