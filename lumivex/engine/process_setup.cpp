// SPDX-License-Identifier: MIT
#include "engine/process_setup.h"

#include "io/ui_service.h"

#include <algorithm>

namespace lumivex {

int setupPicturesPerLenticule(const ProcessSetup& setup) {
    return setup.settings.is3d() ? setup.settings.viewCount * (setup.imageSetSeparators + 1) : setup.entries;
}

PixelSize setupPixelSize(const ProcessSetup& setup) {
    const SettingsRecord& s = setup.settings;
    if (s.resampleOutput)
        return {roundHalf(s.outputWidth * s.resampleResolution),
                roundHalf(s.outputHeight * s.resampleResolution)};
    // Separators add n + 1 columns per view and lenticule; a 3D run has none.
    const int c = !s.is3d() && s.useSeparators ? std::max(s.separatorRatio, 1) + 1 : 1;
    const double N = setupPicturesPerLenticule(setup);
    return {roundHalf(c * N * s.lineScreen * s.outputWidth),
            roundHalf(c * N * s.lineScreen * s.outputHeight)};
}

void outputSizeFromInput(ProcessSetup& setup) {
    const double N = setupPicturesPerLenticule(setup);
    const double L = setup.settings.lineScreen;
    if (N <= 0 || L <= 0) return;
    setup.settings.outputWidth = static_cast<double>(setup.commonW) / N / L;
    setup.settings.outputHeight = static_cast<double>(setup.commonH) / N / L;
}

SetupCheck checkSetup(const ProcessSetup& setup, UiService& ui) {
    const SettingsRecord& s = setup.settings;
    if (checkLineScreen(s.lineScreen, s, ui) != 0) return {false, SetupField::LineScreen};
    if (s.is3d()) return check3DSetup(s.parallaxForward, s.parallaxRear, s.viewCount, ui);
    if (!confirmResampleResolution(setup.entries, s, ui)) return {false, SetupField::None};
    return {};
}

} // namespace lumivex
