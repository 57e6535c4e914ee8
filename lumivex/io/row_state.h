// SPDX-License-Identifier: MIT
// State of an ImageEntry opened for row input or output (private to the io folder).
#pragma once

#include "io/image_entry.h"
#include "platform/tiff_handles.h"

#include <filesystem>
#include <vector>

namespace lumivex {

struct ImageEntry::RowState {
    platform::TiffFile tiff;
    std::vector<std::uint8_t> scanline; ///< one scanline as the file holds it
    bool whole = false;                 ///< a non-TIFF input, loaded whole
    int samples = 0;
    int bitsPerSample = 0;
    int scanlineRead = -1; ///< last scanline read from the file
    bool output = false;
    bool failed = false;
    int rowsWritten = 0;
    int outputHeight = 0;
    std::filesystem::path target;    ///< where a finished output goes
    std::filesystem::path temporary; ///< where it is written until then

    /// Removes an output that was never finished.
    ~RowState();
};

} // namespace lumivex
