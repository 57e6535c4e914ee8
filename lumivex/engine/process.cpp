// SPDX-License-Identifier: MIT
#include "engine/process.h"

#include "engine/boost.h"
#include "engine/checks.h"
#include "engine/crop_chooser.h"
#include "engine/dispatcher.h"
#include "engine/process_3d.h"
#include "engine/run_output.h"

#include <algorithm>
#include <new>

namespace lumivex {

int runProcess(ProcessContext& context) {
    context.geometry = JobGeometry{};
    try {
        if (preparationCheck(context.list, context.settings, context.geometry, context.selected,
                             context.ui) != 0)
            return 1;
        return context.settings.is3d() ? runProcess3D(context) : runFlipProcess(context);
    } catch (const std::bad_alloc&) {
        // Working rows and tables grow with the output and the pictures: when memory runs
        // out the run ends as a failed allocation of the output does, everything released.
        context.output.free();
        context.outputInMemory = false;
        return reportOutputTooLarge(context.ui);
    }
}

int runFlipProcess(ProcessContext& context) {
    SettingsRecord& s = context.settings;
    JobGeometry& g = context.geometry;
    UiService& ui = context.ui;
    const int pictures = static_cast<int>(context.list.size());
    // What OK of the setup dialog validates before the run.
    if (checkLineScreen(s.lineScreen, s, ui) != 0) return 1;
    s.lineScreenRows = s.lineScreen;
    if (!confirmResampleResolution(pictures, s, ui)) return 1;
    s.separatorRatio = std::max(s.separatorRatio, 1);

    g.N = pictures;
    const bool vertical = s.directionVertical != 0;
    BoostInputs boost;
    boost.separators = s.useSeparators != 0;
    boost.separatorRatio = s.separatorRatio;
    boost.pictures = pictures;
    boost.vertical = vertical;
    g.B = boostForRun(boost, context.list, s, ui);

    const bool resample = s.resampleOutput && !s.colorSeparations;
    computeFlipSizes(g, FlipSizeInputs{s.outputWidth, s.outputHeight, s.lineScreen, resample, vertical});
    if (refuseEmptyOutput(g, ui)) return 1;
    if (!chooseQuickCrops(context.list, g, s.separatorColorRgb, ui)) return 1;
    return runFlipDispatcher(context);
}

} // namespace lumivex
