// SPDX-License-Identifier: MIT
// "Create interlaced image": the checks, the output path, the kernel choice and
// the common frame every kernel runs in (canvas at R, marks, views one at a time,
// post-passes, resampling and saving).
#pragma once

#include "core/interlace_kernel.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lenticor {

/// Outcome of "Create interlaced image".
enum class CreateResult {
    written,   ///< the TIFF file is written and the final image kept
    cancelled, ///< the person said Cancel (question or save dialog); nothing changed
    refused,   ///< a check failed and its message was shown; nothing written
    failed,    ///< allocation or writing failed after its message; nothing written
};

/// "Create interlaced image". With `outputPath` (batch mode) no save dialog opens
/// and the file is written there; the mode of the job is used as it stands.
CreateResult CreateInterlacedImage(LenticorSession& session, UiService& ui,
                                   const std::optional<std::filesystem::path>& outputPath = std::nullopt);

/// Steps 5 and 6 of a run, shared with the barrier screen: the extension from the
/// output type list ("tif" for 32-bit jobs) and the path, from `given` or the save
/// dialog (strings 133 and 132); the chosen path's extension is replaced, and a file
/// of that final name is replaced only when the person agrees (ConfirmReplace).
/// nullopt when the dialog was cancelled or the answer No.
std::optional<std::filesystem::path> ChooseOutputPath(const LenticorSession& session, UiService& ui,
                                                      const std::optional<std::filesystem::path>& given);

/// Runs `kernel` in the common frame and writes the result to `outputPath`.
CreateResult RunInterlaceFrame(LenticorSession& session, UiService& ui, InterlaceKernel& kernel,
                               const std::filesystem::path& outputPath);

/// Decodes a view for interlacing at the job's depth: 8-bit grey for 8-bit jobs,
/// 24-bit or 32-bit otherwise (CMYK TIFFs stay CMYK). nullptr when it cannot be read;
/// `failure`, when given, then says why (the library's words, possibly empty).
platform::FreeImageBitmap LoadViewForJob(const std::filesystem::path& path, int colorDepth,
                                         std::string* failure = nullptr);

} // namespace lenticor
