// SPDX-License-Identifier: MIT
#include "engine/process.h"

#include "engine/boost.h"
#include "engine/checks.h"
#include "engine/crop_chooser.h"
#include "engine/dispatcher.h"
#include "engine/process_3d.h"
#include "io/language.h"
#include "io/ui_service.h"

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
        context.ui.message(LangString(151), LangString(152), Icon::Error);
        return 1;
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
    BoostInputs boost;
    boost.separators = s.useSeparators != 0;
    boost.separatorRatio = s.separatorRatio;
    boost.pictures = pictures;
    boost.lineScreen = s.lineScreen;
    boost.width = s.outputWidth;
    boost.height = s.outputHeight;
    boost.vertical = s.directionVertical != 0;
    for (const ImageEntry& entry : context.list) {
        boost.largestWidth = std::max<std::int64_t>(boost.largestWidth, entry.width);
        boost.largestHeight = std::max<std::int64_t>(boost.largestHeight, entry.height);
    }
    int level = 1;
    g.B = computeBoost(boost, s.lastBoost, ui, &level);
    s.lastBoost = level;

    const bool resample = s.resampleOutput && !s.colorSeparations;
    computeFlipSizes(g,
                     FlipSizeInputs{s.outputWidth, s.outputHeight, s.lineScreen, resample, boost.vertical});
    if (g.widthPx <= 0 || g.heightPx <= 0) {
        ui.message("The output size is empty: check the width, height and line screen.", LangString(152),
                   Icon::Error);
        return 1;
    }
    if (g.cropChoice == CropChoice::QuickCrop) {
        const double outputShape = static_cast<double>(g.widthPx) / static_cast<double>(g.heightPx);
        for (ImageEntry& entry : context.list)
            if (!chooseCrop(entry, outputShape, s.separatorColorRgb, ui)) return 1;
    }
    return runFlipDispatcher(context);
}

} // namespace lumivex
