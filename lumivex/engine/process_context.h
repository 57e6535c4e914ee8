// SPDX-License-Identifier: MIT
// The state one Process run works on: the person (UI service), the working
// settings, the file list, and what the run leaves behind (the output picture in
// memory or the path it was written to, and whether Save and Print apply).
#pragma once

#include "engine/job_geometry.h"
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

    // --- results -----------------------------------------------------------------
    JobGeometry geometry;
    Strategy strategyUsed = Strategy::Auto;
    ImageEntry output; ///< the output picture of an in-memory run
    bool outputInMemory = false;
    std::filesystem::path writtenPath; ///< the file written (streaming runs and saves)
    int pictureCount = 0;              ///< pictures per lenticule of the output (saved resolution)
    bool resampled = false;            ///< the banding eliminator ran
    bool saveEnabled = false;          ///< button 1042
    bool printEnabled = false;         ///< button 1041
};

} // namespace lumivex
