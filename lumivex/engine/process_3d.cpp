// SPDX-License-Identifier: MIT
#include "engine/process_3d.h"

#include "engine/boost.h"
#include "engine/checks.h"
#include "engine/crop_chooser.h"
#include "engine/finishing.h"
#include "engine/layer_rendering.h"
#include "engine/layers.h"
#include "engine/marks.h"
#include "engine/run_output.h"
#include "engine/run_strategy.h"
#include "engine/view_files.h"
#include "io/language.h"
#include "io/ui_service.h"

#include <algorithm>
#include <utility>

namespace lumivex {

// Splits the list into image sets to count their separators, builds the 3D geometry from the
// settings alone, then copies over the picture facts that only the preparation check knows (bits,
// channels, colour kind, common size, crop choice). Resampling is off with colour separations, as
// in the flip run.
Geometry3D geometryForSettings(const ProcessContext& context, int boost, bool viewFiles) {
    const SettingsRecord& s = context.settings;
    std::vector<int> separators;
    splitImageSets(context.list, &separators);
    Geometry3DInput input;
    input.views = s.viewCount;
    input.lineScreen = s.lineScreen;
    input.width = s.outputWidth;
    input.height = s.outputHeight;
    input.forward = s.parallaxForward;
    input.rear = s.parallaxRear;
    input.resample = s.resampleOutput != 0 && !s.colorSeparations;
    input.resampleResolution = s.resampleResolution;
    input.imageSetSeparators = static_cast<int>(separators.size());
    input.boost = boost;
    input.viewFiles = viewFiles;
    Geometry3D geometry = compute3DGeometry(input);
    // Keep what the preparation check found about the pictures.
    const JobGeometry& checked = context.geometry;
    geometry.job.outBits = checked.outBits;
    geometry.job.outChannels = checked.outChannels;
    geometry.job.firstRGB = checked.firstRGB;
    geometry.job.firstCMYK = checked.firstCMYK;
    geometry.job.sizeMismatch = checked.sizeMismatch;
    geometry.job.commonW = checked.commonW;
    geometry.job.commonH = checked.commonH;
    geometry.job.cropChoice = checked.cropChoice;
    // Stores the separator positions found by splitImageSets.
    geometry.job.imageSets = separators;
    return geometry;
}

namespace {

/// Separators are never drawn between 3D views; the setting comes back after the run.
class SeparatorsOffForRun {
public:
    // The saved value is restored in the destructor, so the setting comes back on every return
    // path; copying is deleted so it is restored only once.
    explicit SeparatorsOffForRun(SettingsRecord& settings)
        : settings_(settings), saved_(settings.useSeparators) {
        settings_.useSeparators = 0;
    }
    ~SeparatorsOffForRun() { settings_.useSeparators = saved_; }
    SeparatorsOffForRun(const SeparatorsOffForRun&) = delete;
    SeparatorsOffForRun& operator=(const SeparatorsOffForRun&) = delete;

private:
    SettingsRecord& settings_;
    std::uint8_t saved_;
};

/// Mark positions of a direct run: one on per column, or for resampled runs the lens-view
/// column of each picture column.
MarkPositionRule markRuleFor3D(const Geometry3D& geometry) {
    // Without resampling each output column moves the pattern on by one.
    if (!geometry.resample) return plainMarkRule(geometry.job, true);
    MarkPositionRule rule;
    rule.firstMargin = geometry.job.left;
    rule.scaled = true;
    // Both factors are reduced by one so the last column lands on the last lens-view column, e.g.
    // 8 pictures per lenticule, L 60 and actualW 5 round to 2400, so c1 is 2399; with scaleW 4800,
    // c2 is 4799, and column left+4799 maps to floor(4799 x 2399 / 4799) = 2399. Each factor is at
    // least 1, which also keeps c2 from being zero.
    rule.c1 = std::max<std::int64_t>(
        1, roundHalf(geometry.picturesPerLenticule() * geometry.lineScreen * geometry.job.actualW) - 1);
    rule.c2 = std::max<std::int64_t>(1, geometry.job.scaleW - 1);
    return rule;
}

} // namespace

int runDirect3D(ProcessContext& context, Geometry3D geometry) {
    SettingsRecord& s = context.settings;
    UiService& ui = context.ui;
    JobGeometry& job = geometry.job;
    // Margins are added before the size check, since the marks enlarge the full output.
    setMarkMargins(job, s.alignmentMarks != 0,
                   {s.markSizes[0], s.markSizes[1], s.markSizes[2], s.markSizes[3]}, geometry.resample);
    if (refuseOversizedOutput(job, ui)) return 1;
    // The job geometry replaces the context's, because the strategy choice and the output code
    // below read the context.
    context.geometry = job;
    context.resampled = geometry.resample;
    // The saved resolution is pictures per lenticule x B x L: the V views of every image set.
    context.pictureCount = geometry.picturesPerLenticule();
    context.strategyUsed = strategyForRun(context);

    std::vector<LayerUse> layers = sceneLayers(context.list, geometry);
    const ViewColumns columns = directViewColumns(geometry);
    // One pattern period covers pictures per lenticule x B columns.
    const MarkPattern pattern(static_cast<std::int64_t>(geometry.picturesPerLenticule()) * job.B,
                              s.markBlackness);
    const MarkPositionRule markRule = markRuleFor3D(geometry);
    const int channels = job.outChannels;

    // Streaming asks for the path first; it paints the marks row by row through the callback,
    // because no full picture is ever held.
    if (context.strategyUsed == Strategy::Streaming) {
        const auto path = runOutputPath(context);
        if (!path) return 1;
        ui.showProgress(ProgressKind::Views);
        auto paintMargins = [&](std::uint8_t* row, std::int64_t y) {
            if (s.alignmentMarks) paintMarksInRow(row, y, channels, job, true, pattern, markRule);
        };
        if (streamLayersToTiff(layers, geometry, columns, runOutputFiles(context, *path),
                               streamedOutputOptions(context, context.resampled), paintMargins, ui,
                               &context.selected) != 0)
            return 1;
        context.result.writtenPath = *path;
        context.result.outputInMemory = false;
        return finishRun(context, context.pictureCount, FinishMode::Written);
    }

    ImageEntry output;
    if (!createOutputPicture(output, job.fullWidth(), job.fullHeight(), job.outBits, ui)) return 1;
    const Raster full = pictureRaster(output, channels);
    // The interlaced area is a view into the full picture: same stride, offset by top rows and
    // left pixels, so the layers render only inside the margins.
    const Raster area{full.row(job.top) + job.left * channels, full.stride, job.widthPx, job.heightPx,
                      channels};
    ui.showProgress(ProgressKind::Views);
    if (renderLayersInMemory(layers, geometry, columns, area, ui, &context.selected) != 0) return 1;
    if (s.alignmentMarks) {
        ui.status(LangString(159));
        // The marks are drawn after rendering, over the full picture, and they touch only margin
        // pixels.
        drawMarks(full, job, true, pattern, markRule);
    }
    ui.status(LangString(160));
    // The picture is moved into the result, so the result owns it from here on.
    context.result.output = std::move(output);
    context.result.outputInMemory = true;
    return finishRun(context, context.pictureCount, FinishMode::InMemory);
}

int runViewFiles(ProcessContext& context, const Geometry3D& geometry, std::string base) {
    // An empty base means prepare had no output path, so the path is asked here and stored in
    // context.outputPath.
    if (base.empty()) {
        // The view files go beside the output; asked here, it is not asked again by the run.
        const auto output = runOutputPath(context);
        if (!output) return 1;
        context.outputPath = *output;
        base = viewFileBase(*output);
    }
    std::vector<std::filesystem::path> files;
    if (writeViewFiles(context, geometry, base, files) != 0) return 1;
    // In 3D-only mode the run ends once the view files are written.
    if (context.settings.modeFlags == kMode3d) return 0;
    if (context.settings.colorSeparations)
        return runDirect3D(context, geometryForSettings(context, geometry.job.B, false));
    return interlaceViewFiles(context, geometry, files);
}

int runProcess3D(ProcessContext& context, ProcessDialogs& dialogs, const std::string& viewFileBase) {
    SettingsRecord& s = context.settings;
    UiService& ui = context.ui;
    SeparatorsOffForRun separatorsOff(s);
    // 3D runs are always vertical, whatever the direction setting says.
    s.directionVertical = 1;
    if (prepareLayers(context.list, s.layersMoveAnywhere != 0, ui, &context.selected) != 0) return 1;

    BoostInputs boost;
    // One image set gives 0 extra sets.
    boost.extraImageSets = static_cast<int>(splitImageSets(context.list).size()) - 1;
    boost.pictures = s.viewCount;
    const bool viewFiles = s.generateViewFiles != 0;
    Geometry3D geometry =
        geometryForSettings(context, boostForRun(boost, context.list, s, dialogs), viewFiles);
    if (refuseEmptyOutput(geometry.job, ui)) return 1;
    // With CropSame each layer is cut to the common size before the quick crops are chosen.
    if (geometry.job.cropChoice == CropChoice::CropSame) {
        // Layers of other shapes are sampled over the common size from their top left,
        // as the flip variants sample their pictures.
        forEachPicture(context.list, [&geometry](ImageEntry& picture) {
            cropToCommonSize(picture, geometry.job.commonW, geometry.job.commonH);
        });
    }
    if (!chooseQuickCrops(context.list, geometry.job, s, dialogs)) return 1;
    if (!viewFiles) return runDirect3D(context, geometry);
    return runViewFiles(context, geometry, viewFileBase);
}

} // namespace lumivex
