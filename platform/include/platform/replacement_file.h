// SPDX-License-Identifier: MIT
// ReplacementFile: the one way this suite replaces a file. The new content is written
// under a hidden temporary name in the target's own folder (so the final rename stays on
// one file system and is atomic) and renamed over the target only when it is complete;
// a failed, stopped or killed run never leaves a half file where a good one was.
//
// Temporary names are ".<target file name>.partial-<pid>-<n><target extension>": the
// target's extension is kept so that a library that picks a format by name picks the
// same one. When a writer is made for a target, temporaries of that target whose process
// no longer exists (a run killed mid-write) are removed first.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

class ReplacementFile {
public:
    /// Creates the temporary file exclusively beside `target`, empty, with the permissions
    /// an existing target has (else those a new file gets under the umask). Check ready().
    explicit ReplacementFile(std::filesystem::path target);
    /// Removes the temporary file unless commit() succeeded.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    /// True when the temporary file exists and the content can be written to it.
    bool ready() const { return descriptor_ >= 0; }
    /// Why the last step failed (the system's text), empty when nothing failed.
    const std::string& error() const { return error_; }
    const std::filesystem::path& target() const { return target_; }
    /// Where the content is written: libraries that open files by name open this one.
    const std::filesystem::path& temporaryPath() const { return temporary_; }
    /// The open temporary file, for writers that take a descriptor (-1 when not ready()).
    int descriptor() const { return descriptor_; }

    /// Writes all of `size` bytes at the current offset of the descriptor; false on a short
    /// or failed write (a full disk), with error() set.
    bool write(const void* data, std::size_t size);
    /// Syncs the temporary file to disk and gives it the target's permissions: all of
    /// commit() that can fail for want of room. A set of files replaced together flushes
    /// every file before the first is renamed. On false error() says why.
    bool flush();
    /// flush() unless done, then renames the temporary file over the target and syncs the
    /// folder. On false the target is untouched and the temporary file is gone. Writers
    /// that open temporaryPath() themselves must have closed it.
    bool commit();
    /// Removes the temporary file now (a run given up); the target stays as it was.
    void discard();

    /// False when an existing target could not be replaced (a folder, or a file that is
    /// not writable): the caller refuses before doing any work.
    static bool replaceable(const std::filesystem::path& target);
    /// Removes temporaries of `target` left by processes that no longer exist.
    static void removeStaleTemporaries(const std::filesystem::path& target);

private:
    void closeDescriptor();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::string error_;
    int descriptor_ = -1;
    unsigned mode_ = 0;
    bool flushed_ = false;
    bool committed_ = false;
};

/// Replaces `target` with `bytes` through a ReplacementFile; false (target untouched) on failure.
bool writeFileAtomically(const std::filesystem::path& target, const std::string& bytes);

} // namespace platform
