// SPDX-License-Identifier: MIT
#include "render/output_file.h"

#include <atomic>
#include <string>
#include <system_error>
#include <unistd.h>

namespace ridgecal {

OutputFile::OutputFile(std::filesystem::path target) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    // Hidden and unique per process and run, in the target's own folder so the rename stays on one file
    // system.
    std::string name(1, '.');
    name.append(target_.filename().string()).append(".part").append(std::to_string(::getpid()));
    name.append(1, '-').append(std::to_string(counter++));
    temporary_ = target_.parent_path() / name;
}

OutputFile::~OutputFile() {
    if (committed_) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

bool OutputFile::targetReplaceable() const {
    std::error_code ec;
    if (!std::filesystem::exists(target_, ec)) return true;
    return !std::filesystem::is_directory(target_, ec) && ::access(target_.c_str(), W_OK) == 0;
}

bool OutputFile::commit() {
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec) {
        std::filesystem::remove(temporary_, ec);
        return false;
    }
    committed_ = true;
    return true;
}

} // namespace ridgecal
