// SPDX-License-Identifier: MIT
// What a finished Process run leaves behind for Save and Print: the picture in memory
// or the file it was written to, the run's own settings and geometry as they stood
// when it finished, and the enable flags of Save and Print. The main window keeps one
// result between runs and drops it when the file list or its selection changes.
#pragma once

#include "engine/job_geometry.h"
#include "io/image_entry.h"
#include "project/settings_record.h"

#include <filesystem>
#include <optional>

namespace lumivex {

/// The facts a run's processing record and saved resolution are made from, copied when
/// the run finished: a setting changed afterwards (a calculator, Options) does not reach them.
struct RunSnapshot {
    SettingsRecord settings = SettingsRecord::zeroed(); ///< the working settings of the run
    JobGeometry geometry;
    int images = 0;       ///< entries of the file list the run interlaced (IMAGES of the record)
    int pictureCount = 0; ///< pictures per lenticule (saved resolution count x B x L)
    bool resampled = false;
};

/// The output of a run and what Save and Print may do with it.
struct RunResult {
    RunSnapshot run;
    ImageEntry output; ///< the picture of an in-memory run
    bool outputInMemory = false;
    std::filesystem::path writtenPath; ///< the file written (streaming runs and saves)
    bool saveEnabled = false;          ///< button 1042
    bool printEnabled = false;         ///< button 1041
};

/// The result the main window keeps between runs. A change of the file list or of its
/// selection discards it; the refresh right after Process selects the entry the run left
/// selected and so keeps it.
class ResultHolder {
public:
    /// After Process: keeps the run's result (an empty one after a failed run), `selection`
    /// being the list entry selected when the run ended.
    void keep(RunResult result, int selection);
    /// The file list changed: Save and Print have nothing left to work on.
    void listChanged();
    /// The list selection is now `selection`; another entry than the run left discards the result.
    void selectionChanged(int selection);
    /// The result kept, or null.
    RunResult* result() { return result_ ? &*result_ : nullptr; }
    bool saveEnabled() const { return result_ && result_->saveEnabled; }
    bool printEnabled() const { return result_ && result_->printEnabled; }

private:
    std::optional<RunResult> result_;
    int selection_ = -1;
};

} // namespace lumivex
