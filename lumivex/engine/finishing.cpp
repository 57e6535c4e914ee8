// SPDX-License-Identifier: MIT
#include "engine/finishing.h"

#include "engine/checks.h"
#include "engine/printing.h"
#include "io/language.h"
#include "io/save.h"
#include "io/ui_service.h"

#include <algorithm>

namespace lumivex {

// Builds the FINAL record. The LPI field is always per inch: in centimetre mode it is lineScreen
// times kCmPerInch, so 20 lines per cm gives LPCM=20 and LPI=20 x kCmPerInch, while in inch mode
// both fields show the same value.
std::string finalRecord(const FinalRecordFields& fields) {
    const char* unit = fields.centimetres ? "cm" : "inch";
    const double perInch = fields.centimetres ? fields.lineScreen * kCmPerInch : fields.lineScreen;
    std::string record = "FINAL: IMAGES=" + std::to_string(fields.images) +
                         " BOOST=" + std::to_string(fields.boost) + " " +
                         (fields.centimetres ? "LPCM" : "LPI") + "=" + formatG(fields.lineScreen) +
                         " X=" + formatG(fields.actualW) + unit + " Y=" + formatG(fields.actualH) + unit +
                         " LPI=" + formatG(perInch) + " " + (fields.vertical ? "VERT" : "HORZ") +
                         " SEP=" + std::to_string(fields.separators);
    // The RESAMPLE field is appended only for resampled runs, so other records end at SEP.
    if (fields.resampled) record += " RESAMPLE=" + formatG(fields.resampleResolution);
    return record;
}

// The snapshot reads context.pictureCount, so callers set that first, as finishRun does before
// calling.
RunSnapshot runSnapshot(const ProcessContext& context, bool resampled) {
    RunSnapshot run;
    run.settings = context.settings;
    run.geometry = context.geometry;
    run.images = static_cast<int>(context.list.size());
    run.pictureCount = context.pictureCount;
    run.resampled = resampled;
    return run;
}

FinalRecordFields recordFields(const RunSnapshot& run, bool streamingRule) {
    const SettingsRecord& s = run.settings;
    FinalRecordFields fields;
    fields.images = run.images;
    fields.boost = run.geometry.B;
    fields.centimetres = s.unit == kUnitCm;
    fields.lineScreen = s.lineScreen;
    fields.actualW = run.geometry.actualW;
    fields.actualH = run.geometry.actualH;
    fields.vertical = s.directionVertical != 0;
    // With streamingRule set and separators off, 0 is reported. Otherwise the ratio setting is
    // reported even when separators are off, which is what in-memory runs and saveOutput show.
    fields.separators = streamingRule && !s.useSeparators ? 0 : s.separatorRatio;
    fields.resampled = run.resampled;
    fields.resampleResolution = s.resampleResolution;
    return fields;
}

double savedResolutionPerInch(const RunSnapshot& run) {
    const SettingsRecord& s = run.settings;
    // A picture count of 0 counts as 1. For example, count 3, B 2 and L 60 per inch give 360
    // pixels per inch, and with L 20 per cm they give 120 per cm, times kCmPerInch.
    const double perUnit =
        run.resampled ? s.resampleResolution
                      : static_cast<double>(std::max(run.pictureCount, 1)) * run.geometry.B * s.lineScreen;
    return s.unit == kUnitCm ? perUnit * kCmPerInch : perUnit;
}

bool saveOutput(RunResult& result, const std::filesystem::path& path, UiService& ui) {
    // Only an in-memory output can be saved; otherwise this returns false without touching the
    // path.
    if (!result.outputInMemory) return false;
    const SettingsRecord& s = result.run.settings;
    SaveRequest request;
    // An empty path leaves request.path at its default, which sends the save through the dialog.
    if (!path.empty()) request.path = path;
    request.resolutionPerInch = savedResolutionPerInch(result.run);
    request.noCompression = s.noCompression != 0;
    request.colorSeparations = s.colorSeparations != 0;
    request.invertSeparations = s.invertSeparations != 0;
    request.modeFlags = s.modeFlags;
    request.record = finalRecord(recordFields(result.run, false));
    const auto written = savePicture(result.output, request, ui);
    if (!written) return false;
    // Keeping the written path lets a later Resave without an outputPath write to the same file.
    result.writtenPath = *written;
    return true;
}

int finishRun(ProcessContext& context, int count, FinishMode mode) {
    context.pictureCount = count;
    RunResult& result = context.result;
    result.run = runSnapshot(context, context.resampled);
    // The run's progress dialog is done: Save shows its own status box.
    context.ui.showProgress(ProgressKind::None);
    const SettingsRecord& s = result.run.settings;
    int status = 0;
    if (mode == FinishMode::Resave) {
        result.saveEnabled = true;
        // Resave uses the configured output path, else the path this result was last written to.
        const auto path = context.outputPath.empty() ? result.writtenPath : context.outputPath;
        if (!saveOutput(result, path, context.ui)) status = 1;
    } else if (mode == FinishMode::InMemory) {
        // A failed automatic save raises the status only when the output records an error; Save
        // stays enabled either way.
        if (s.autoSave && !saveOutput(result, context.outputPath, context.ui) && result.output.error)
            status = 1;
        result.saveEnabled = true;
    }
    // Print is offered only for RGB output with no CMYK list entry and no colour separations. This
    // check also runs in Written mode, which saves nothing.
    const bool rgbPrint = result.run.geometry.firstCMYK == 0 && !s.colorSeparations;
    if (s.autoPrint && rgbPrint) printOutput(result, context.ui);
    result.printEnabled = rgbPrint;
    return status;
}

} // namespace lumivex
