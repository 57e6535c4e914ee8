// SPDX-License-Identifier: MIT
#include "workspace/batch.h"

#include "core/pipeline.h"
#include "core/strings.h"
#include "workspace/project_file.h"

namespace lenticor {

// "out/a.tif" gives projectFolder/out/a.tif. "/a.tif", "../a.tif", "x/../../a.tif" (normalized to
// "../a.tif"), "dir/" (no file name) and "" all give an empty path, which means rejected.
std::filesystem::path BatchOutputPath(const std::filesystem::path& projectFolder,
                                      const std::string& fileName) {
    const std::filesystem::path name = std::filesystem::path(fileName).lexically_normal();
    if (name.empty() || name.is_absolute() || name.has_root_path()) return {};
    if (name.begin() != name.end() && *name.begin() == "..") return {};
    if (name.filename().empty()) return {};
    return projectFolder / name;
}

int LoadBatchProject(Workspace& workspace, const std::string& projectPath, UiService& ui) {
    std::error_code ec;
    // A file system error counts as not found.
    if (!std::filesystem::is_regular_file(projectPath, ec)) {
        ui.message("Project file: '" + projectPath + "' not found. Cancelling batch mode...");
        return kBatchProjectMissing;
    }
    workspace.batchMode = true;
    // The output file name from the project is resolved against this folder.
    workspace.projectFolder = std::filesystem::absolute(projectPath, ec).parent_path();
    const ProjectLoadResult loaded =
        LoadProject(projectPath, workspace.session, workspace.databases, ui, ProjectKind::project, true);
    // These are stored before the views are checked, so the workspace holds them even when the
    // load fails.
    workspace.outputFileName = loaded.outputFileName;
    workspace.printRequest = loaded.printRequest;
    // A project whose views did not all load would only end in a mismatch message; its
    // own message has been shown and nothing is written.
    if (!loaded.viewsLoaded) return kBatchFailed;
    return kBatchWritten;
}

int RunBatch(Workspace& workspace, const std::string& projectPath, UiService& ui,
             const BatchPrintStep& print) {
    // Any result other than kBatchWritten (missing or failed) is returned as it is.
    if (const int loaded = LoadBatchProject(workspace, projectPath, ui); loaded != kBatchWritten)
        return loaded;

    const std::filesystem::path output = BatchOutputPath(workspace.projectFolder, workspace.outputFileName);
    if (output.empty()) {
        // The message names the rejected output name.
        ui.message(StrFormat(951, workspace.outputFileName.c_str()));
        return kBatchFailed;
    }
    const CreateResult result = CreateInterlacedImage(workspace.session, ui, output);
    // Any result other than written ends the batch, and nothing is printed.
    if (result != CreateResult::written) return kBatchFailed;
    if (!workspace.printRequest) return kBatchWritten;
    // A print that did not happen is no success, though the image stays written.
    if (!print) {
        ui.message(kNoDefaultPrinterMessage);
        return kBatchPrintFailed;
    }
    // The print step reports its own success; false gives kBatchPrintFailed.
    return print(workspace.session, ui) ? kBatchWritten : kBatchPrintFailed;
}

} // namespace lenticor
