// SPDX-License-Identifier: MIT
// OutputFile: a picture is written under a temporary name beside its target and
// renamed into place only when it is complete, so a failed or stopped run never
// leaves a half file where a good one was. The temporary file goes when the
// object goes without commit().
#pragma once

#include <filesystem>

namespace ridgecal {

class OutputFile {
public:
    /// Names a temporary file beside `target`; nothing is created yet.
    explicit OutputFile(std::filesystem::path target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// False when an existing target could not be replaced (a file that is not writable).
    bool targetReplaceable() const;
    /// Where the picture is written while it is made.
    const std::filesystem::path& temporaryPath() const { return temporary_; }
    /// Renames the finished picture into place; false (and the temporary file gone) on failure.
    bool commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool committed_ = false;
};

} // namespace ridgecal
