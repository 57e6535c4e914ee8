// SPDX-License-Identifier: MIT
// A file replaced through a temporary file and one rename.
#include "platform/replacement_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The names of temporaries begin with ".<name>.partial-". removeStaleTemporaries matches the same
// prefix, so both must be built here.
std::string temporaryPrefix(const std::filesystem::path& target) {
    std::string prefix(1, '.'); // built step by step: GCC 12 warns falsely on "." + string
    prefix.append(target.filename().string()).append(".partial-");
    return prefix;
}

std::string systemError(const char* step, int number) {
    return std::string(step) + ": " + std::strerror(number);
}

unsigned currentUmask() {
    // umask can only be read by setting it; nothing else in the suite changes it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The process id in ".name.partial-<pid>-<n>...", or 0 when the name is not of that form.
pid_t ownerOf(const std::string& name, const std::string& prefix) {
    // For target "a.txt", ".a.txt.partial-123-4.txt" gives 123. ".a.txt.partial-123" gives 0
    // because no '-' follows the digits.
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    long pid = 0;
    const auto [end, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || end == last || *end != '-' || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

bool processExists(pid_t pid) {
    // Signal 0 only tests for the process. EPERM means it exists under another user, so its
    // temporary is kept.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool syncFolder(const std::filesystem::path& folder) {
    // A target with no parent folder lives in the current directory.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path target) : target_(std::move(target)) {
    if (target_.empty() || !target_.has_filename()) {
        error_ = "no file name";
        return;
    }
    // Temporaries left by processes that no longer run are removed before this one is created.
    removeStaleTemporaries(target_);
    struct stat existing {};
    // An existing target keeps its permission bits. A new one gets 0666 less the umask, as a plain
    // create would. flush applies them; until then the temporary stays 0600.
    mode_ = ::stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~currentUmask());

    // The counter is shared by every instance in the process and, with the pid, keeps names apart.
    // Only EEXIST leads to another try, at most 100 in all.
    static std::atomic<unsigned> counter{0};
    const std::string stem = temporaryPrefix(target_) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        temporary_ =
            target_.parent_path() / (stem + std::to_string(counter++) + target_.extension().string());
        descriptor_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor_ < 0 && errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        error_ = systemError("cannot create a temporary file beside the target", errno);
        // An empty temporary_ marks failure: flush and commit then return false.
        temporary_.clear();
    }
}

ReplacementFile::~ReplacementFile() {
    // A file that was never committed leaves nothing behind.
    if (!committed_) discard();
}

void ReplacementFile::closeDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

bool ReplacementFile::write(const void* data, std::size_t size) {
    if (descriptor_ < 0) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so it is reported as ENOSPC.
            error_ = systemError("write failed", written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReplacementFile::flush() {
    // After a commit this returns true. With no temporary it returns false.
    if (temporary_.empty() || committed_) return committed_;
    if (flushed_) return true;
    // Libraries that wrote by name have closed their own handle; the data reaches the
    // disk through any descriptor of the file, so one opened now serves for the sync.
    const int fd = descriptor_ >= 0 ? descriptor_ : ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (!ok) error_ = systemError("cannot flush the new file to disk", errno);
    // fchmod also works through the read-only descriptor opened above.
    if (ok && ::fchmod(fd, mode_) != 0) {
        ok = false;
        error_ = systemError("cannot set the new file's permissions", errno);
    }
    if (fd >= 0 && fd != descriptor_) ::close(fd);
    flushed_ = ok;
    return ok;
}

bool ReplacementFile::commit() {
    if (temporary_.empty() || committed_) return committed_;
    bool ok = flush();
    // The descriptor is closed before the rename, so later writes return false.
    closeDescriptor();
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        error_ = systemError("cannot rename the new file into place", errno);
    }
    if (!ok) {
        // On failure the temporary is removed, so a second commit returns false.
        discard();
        return false;
    }
    committed_ = true;
    // The folder sync's result is ignored; the rename has already succeeded.
    syncFolder(target_.parent_path()); // the rename itself is durable once the folder is synced
    return true;
}

void ReplacementFile::discard() {
    closeDescriptor();
    if (temporary_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
}

bool ReplacementFile::replaceable(const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::exists(target, ec)) return true;
    // An absent target counts as replaceable. An existing one must be a non-directory the process
    // may write.
    return !std::filesystem::is_directory(target, ec) && ::access(target.c_str(), W_OK) == 0;
}

void ReplacementFile::removeStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = ownerOf(name, prefix);
        // Names of another form, and temporaries whose owner still runs, are left alone.
        if (owner == 0 || processExists(owner)) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

bool writeFileAtomically(const std::filesystem::path& target, const std::string& bytes) {
    ReplacementFile file(target);
    // When any step fails, the destructor removes the temporary and the target is untouched.
    return file.ready() && file.write(bytes.data(), bytes.size()) && file.commit();
}

} // namespace platform
