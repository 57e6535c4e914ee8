// SPDX-License-Identifier: MIT
#include "engine/process.h"

#include "engine/boost.h"
#include "engine/checks.h"
#include "engine/crop_chooser.h"
#include "engine/dispatcher.h"
#include "engine/process_3d.h"
#include "engine/process_dialogs.h"
#include "engine/run_output.h"
#include "engine/view_files.h"
#include "io/ui_service.h"

#include <algorithm>
#include <new>

namespace lumivex {
namespace {

/// Closes the progress dialog however the command ends.
class ProgressClosedAtEnd {
public:
    // Holds a reference only, so the UiService must outlive this object.
    explicit ProgressClosedAtEnd(UiService& ui) : ui_(ui) {}
    ~ProgressClosedAtEnd() { ui_.showProgress(ProgressKind::None); }
    // Copying is deleted so the progress dialog is closed once, by the single owner.
    ProgressClosedAtEnd(const ProgressClosedAtEnd&) = delete;
    ProgressClosedAtEnd& operator=(const ProgressClosedAtEnd&) = delete;

private:
    UiService& ui_;
};

// The flip and barrier run: boost, job geometry, quick crop, dispatcher.
int runFlip(ProcessContext& context, ProcessDialogs& dialogs) {
    SettingsRecord& s = context.settings;
    JobGeometry& g = context.geometry;
    const int pictures = static_cast<int>(context.list.size());
    // The ratio is clamped before boost reads it, e.g. a stored 0 becomes 1.
    s.separatorRatio = std::max(s.separatorRatio, 1);

    // N must be set before boostForRun and computeFlipSizes read the geometry.
    g.N = pictures;
    const bool vertical = s.directionVertical != 0;
    BoostInputs boost;
    boost.separators = s.useSeparators != 0;
    boost.separatorRatio = s.separatorRatio;
    boost.pictures = pictures;
    boost.vertical = vertical;
    g.B = boostForRun(boost, context.list, s, dialogs);

    // Colour separations turn resampling off whatever the resample setting says.
    const bool resample = s.resampleOutput && !s.colorSeparations;
    computeFlipSizes(g, FlipSizeInputs{s.outputWidth, s.outputHeight, s.lineScreen, resample, vertical});
    // Both checks end the command with 1 before any output is created.
    if (refuseEmptyOutput(g, context.ui)) return 1;
    if (!chooseQuickCrops(context.list, g, s, dialogs)) return 1;
    return runFlipDispatcher(context);
}

} // namespace

std::optional<ProcessSetup> prepareProcess(ProcessContext& context, ProcessDialogs& dialogs) {
    // The geometry is reset so nothing from an earlier command reaches the preparation check,
    // which fills it in again.
    context.geometry = JobGeometry{};
    const auto askAspect = [&dialogs](const AspectChoice& aspect) { return dialogs.chooseAspect(aspect); };
    if (preparationCheck(context.list, context.settings, context.geometry, context.selected, context.ui,
                         askAspect) != 0)
        return std::nullopt;
    const JobGeometry& g = context.geometry;
    ProcessSetup setup;
    setup.settings = context.settings;
    setup.cropChoice = g.cropChoice;
    // Without an output path the base stays empty, and the 3D view-file run later asks for the
    // output itself.
    if (!context.outputPath.empty()) setup.viewFileBase = viewFileBase(context.outputPath);
    setup.entries = static_cast<int>(context.list.size());
    setup.imageSetSeparators = static_cast<int>(g.imageSets.size());
    setup.sizeMismatch = g.sizeMismatch;
    setup.commonW = g.commonW;
    setup.commonH = g.commonH;
    setup.cmyk = g.firstCMYK != 0;
    return setup;
}

bool setupProcess(ProcessContext& context, ProcessSetup& setup, ProcessDialogs& dialogs) {
    if (!dialogs.setup(setup)) return false;
    context.settings = setup.settings;
    // lineScreenRows is copied from lineScreen after the dialog, so the two are always equal when
    // the run starts.
    context.settings.lineScreenRows = context.settings.lineScreen;
    context.geometry.cropChoice = setup.cropChoice;
    return true;
}

int runSetUpProcess(ProcessContext& context, const ProcessSetup& setup, ProcessDialogs& dialogs) {
    if (context.settings.is3d()) return runProcess3D(context, dialogs, setup.viewFileBase);
    return runFlip(context, dialogs);
}

int runProcess(ProcessContext& context, ProcessDialogs& dialogs) {
    ProgressClosedAtEnd progressClosed(context.ui);
    // The result is cleared first, so a failing or cancelled command leaves no earlier output
    // behind.
    context.result = RunResult{}; // a new command discards the result of the last one
    try {
        std::optional<ProcessSetup> setup = prepareProcess(context, dialogs);
        if (!setup || !setupProcess(context, *setup, dialogs)) return 1;
        return runSetUpProcess(context, *setup, dialogs);
    } catch (const std::bad_alloc&) {
        // Working rows and tables grow with the output and the pictures: when memory runs
        // out the run ends as a failed allocation of the output does, everything released.
        context.result = RunResult{};
        return reportOutputTooLarge(context.ui);
    }
}

int runProcess(ProcessContext& context) {
    // A batch run cannot show dialogs, so the headless set answers over the same UiService.
    HeadlessProcessDialogs dialogs(context.ui);
    return runProcess(context, dialogs);
}

} // namespace lumivex
