// SPDX-License-Identifier: MIT
// GenerateLpiTest: renders a whole pitch test and writes it as a TIFF file, in the
// current form (band by band through CTiffStripWriter, gaps and edge marker) and in
// the 1.0 form (the whole picture in one FreeImage bitmap, strips from the bottom up).
#pragma once

#include "render/lpi_test.h"

#include <filesystem>

namespace ridgecal {

/// Writes the pitch test to `outputPath`, or stops with a message. The file appears
/// only when it is complete; a stopped run leaves nothing (and an older file at the
/// path as it was). True when the file was written without any message.
bool GenerateLpiTest(const LpiTestParams& params, const std::filesystem::path& outputPath,
                     LpiTestCallbacks& callbacks);

/// The 1.0 form: no gap, no edge marker, white-on-black labels at the bottom of each
/// strip, saved through FreeImage as TIFF. `compression` and the gap are not used.
bool GenerateLpiTest10(const LpiTestParams& params, const std::filesystem::path& outputPath,
                       LpiTestCallbacks& callbacks);

} // namespace ridgecal
