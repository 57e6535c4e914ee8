// SPDX-License-Identifier: MIT
#include "platform/writeback.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

void WritebackPacer::wrote(int descriptor) {
    const off_t end = ::lseek(descriptor, 0, SEEK_CUR);
    if (end < 0 || end - started_ < step_) return;
    // Asynchronous: the pages are queued for writing and the call returns at once.
    if (::sync_file_range(descriptor, started_, end - started_, SYNC_FILE_RANGE_WRITE) == 0) started_ = end;
}

} // namespace platform
