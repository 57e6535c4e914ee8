// SPDX-License-Identifier: MIT
// Regular-file checks and bounded whole-file reads.
#include "platform/input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// An open descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

bool isRegularFile(const std::filesystem::path& path) {
    return regularFileSize(path).has_value();
}

std::optional<std::uint64_t> regularFileSize(const std::filesystem::path& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    if (path.empty()) return std::nullopt;
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer; the
    // descriptor's own type decides, so a file swapped after a check is caught too.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        // A file that grows past the limit while it is read is refused as well.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) return std::nullopt;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

std::vector<std::string> splitLines(const std::string& bytes, std::size_t maxLineLength) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, std::min(end - start, maxLineLength)));
        start = next;
    }
    return lines;
}

std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& path) {
    const auto bytes = readSmallFile(path, kMaxTextFileBytes);
    if (!bytes) return std::nullopt;
    return splitLines(*bytes);
}

} // namespace platform
