// SPDX-License-Identifier: MIT
// The end of a run: the processing record kept in the Artist tag of the output
// TIFF, Save of an in-memory result, and the automatic Save and Print actions.
#pragma once

#include "engine/process_context.h"

#include <filesystem>
#include <string>

namespace lumivex {

/// The values of a FINAL record.
struct FinalRecordFields {
    int images = 0; ///< entries of the file list (layers for a direct 3D run)
    int boost = 1;
    bool centimetres = false;
    double lineScreen = 0; ///< L in the current unit
    double actualW = 0, actualH = 0;
    bool vertical = true;
    int separators = 0; ///< the SEP value
    bool resampled = false;
    double resampleResolution = 0; ///< P
};

/// "FINAL: IMAGES=%d BOOST=%d %s=%g X=%g%s Y=%g%s LPI=%g %s SEP=%d" (+ " RESAMPLE=%g").
std::string finalRecord(const FinalRecordFields& fields);

/// The facts of the run in `context` as they stand now, with `resampled` for whether the
/// banding eliminator runs (or ran) on its output.
RunSnapshot runSnapshot(const ProcessContext& context, bool resampled);

/// The record fields of a run. In-memory runs report the separator ratio setting;
/// streaming runs 0 when separators are off (`streamingRule`).
FinalRecordFields recordFields(const RunSnapshot& run, bool streamingRule);

/// Resolution a result is saved at, pixels per inch: P when resampled, else
/// count x B x L; per-cm values times 2.54.
double savedResolutionPerInch(const RunSnapshot& run);

/// How the result of a run stands when finishing.
enum class FinishMode {
    InMemory, ///< in memory; automatic Save applies
    Written,  ///< streamed to its file already
    Resave,   ///< streamed, then resampled in memory: saved at once to its path
};

/// Finishing step: remembers `count` as the picture count, takes the run's snapshot into
/// context.result, closes the progress dialog, saves as the mode asks, runs the automatic
/// Print, sets the Save and Print flags. Returns 0, or 1 when a save failed.
int finishRun(ProcessContext& context, int count, FinishMode mode);

/// Save (button 1042): writes the in-memory output with the FINAL record and resolution of
/// its run, to `path` or, when empty, through the save dialog. True when written.
bool saveOutput(RunResult& result, const std::filesystem::path& path, UiService& ui);

} // namespace lumivex
