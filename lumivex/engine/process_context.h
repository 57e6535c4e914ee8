// SPDX-License-Identifier: MIT
// The state one Process run works on: the person (UI service), the working
// settings, the file list, the run's geometry, and what the run leaves behind (its
// result: the output picture in memory or the path it was written to, the run's
// snapshot, and whether Save and Print apply).
#pragma once

#include "engine/job_geometry.h"
#include "engine/run_result.h"
#include "io/image_entry.h"
#include "project/settings_record.h"

#include <filesystem>
#include <vector>

namespace lumivex {

class UiService;

/// How the interlaced picture is produced; Auto follows the memory rule.
enum class Strategy { Auto, InMemory, Streaming };

struct ProcessContext {
    ProcessContext(UiService& uiService, SettingsRecord& workingSettings, std::vector<ImageEntry>& fileList)
        : ui(uiService), settings(workingSettings), list(fileList) {}

    UiService& ui;
    SettingsRecord& settings;      ///< working copy; setup changes stay after the run
    std::vector<ImageEntry>& list; ///< the file list
    int selected = 0;              ///< selected list entry; moved to an entry at fault
    /// Where the output goes; empty: asked through the save dialog when needed.
    std::filesystem::path outputPath;
    Strategy strategy = Strategy::Auto; ///< forced strategy (tests and benchmarks)

    // --- the run ----------------------------------------------------------------
    JobGeometry geometry;
    Strategy strategyUsed = Strategy::Auto;
    int pictureCount = 0;   ///< pictures per lenticule of the output (saved resolution)
    bool resampled = false; ///< the banding eliminator ran
    RunResult result;       ///< what the run leaves for Save and Print
};

} // namespace lumivex
