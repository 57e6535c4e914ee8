// SPDX-License-Identifier: MIT
// Unattended batch mode: "BatchMode,<project>" loads the project, interlaces it
// into the project folder under its "FileName" and ends the program.
#pragma once

#include "core/ui_service.h"
#include "workspace/settings.h"

#include <filesystem>
#include <functional>
#include <string>

namespace lenticor {

/// Exit codes of a batch run.
enum BatchExitCode : int {
    kBatchWritten = 0,        ///< the print was written
    kBatchProjectMissing = 2, ///< no file at the project path
    kBatchFailed = 1,         ///< the project or the run failed; nothing was written
    kBatchPrintFailed = 3,    ///< the print was written, but "AutoPrint" could not print it
};

/// What a batch run says when "AutoPrint" finds no printer.
inline constexpr const char* kNoDefaultPrinterMessage =
    "Batch processing error: the default printer could not be found.";

/// How a batch run prints its written image when the project asks for it ("AutoPrint"):
/// true when the image went to the printer; otherwise it has shown why.
using BatchPrintStep = std::function<bool(const LenticorSession& session, UiService& ui)>;

/// The output path of a batch run: the project folder and "FileName". A name that
/// is absolute or climbs out of the folder ("..") is refused (empty result), so a
/// project file cannot make the run overwrite files elsewhere.
std::filesystem::path BatchOutputPath(const std::filesystem::path& projectFolder,
                                      const std::string& fileName);

/// Loads a batch project into a started workspace: kBatchWritten (0) when it loaded with
/// all its views, else the exit code of the failure (its message shown).
int LoadBatchProject(Workspace& workspace, const std::string& projectPath, UiService& ui);

/// Runs a batch project on a started workspace and returns the exit code. Messages
/// go through `ui` (the headless service writes them to standard error). A written
/// image is printed with `print` when the project asks for it; without a print step
/// there is no printer (kNoDefaultPrinterMessage).
int RunBatch(Workspace& workspace, const std::string& projectPath, UiService& ui,
             const BatchPrintStep& print = {});

} // namespace lenticor
