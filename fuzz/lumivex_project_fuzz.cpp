// SPDX-License-Identifier: MIT
// Lumivex projects (".fpf", ".f3d"): any bytes loaded as a project (missing pictures
// loaded anyway), then stored again and loaded back with the same entries.
#include "fuzz_support.h"
#include "lumivex_quiet_ui.h"
#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumivex;
    fuzz::QuietLumivexUi ui;
    const auto path = fuzz::inputFile(data, size, "project.fpf");
    auto project = loadProject(path, ui);
    if (!project) return 0;
    const auto again = fuzz::workFolder() / "again.fpf";
    if (!saveProject(again, project->settings, project->entries, project->selected, ui)) return 0;
    const auto reloaded = loadProject(again, ui);
    if (!reloaded || reloaded->entries.size() != project->entries.size()) __builtin_trap();
    return 0;
}
