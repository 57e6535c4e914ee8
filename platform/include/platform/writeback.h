// SPDX-License-Identifier: MIT
// Early write-back of a large file being written forward.
#pragma once

#include <cstdint>

namespace platform {

/// Starts the disk writes of a file being written in one long forward run, so that they
/// overlap the rest of the work instead of all waiting for the final flush: the kernel
/// only begins writing back on its own once a tenth or so of memory is dirty, which a
/// print of a gigabyte may never reach. After each `step` bytes it asks the kernel to
/// start writing the part written since, without waiting for it.
class WritebackPacer {
public:
    explicit WritebackPacer(std::int64_t step = std::int64_t{16} << 20) : step_(step) {}

    /// Call after writes through `descriptor`, whose file position is the end of what was
    /// written so far. Descriptors that are not files (pipes) are left alone.
    void wrote(int descriptor);
    /// Bytes from the start of the file whose write-back was started.
    std::int64_t started() const { return started_; }

private:
    std::int64_t step_;
    std::int64_t started_ = 0;
};

} // namespace platform
