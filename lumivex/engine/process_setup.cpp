// SPDX-License-Identifier: MIT
#include "engine/process_setup.h"

#include "io/ui_service.h"

#include <algorithm>

namespace lumivex {

// For a 3D run N is the view count times one more than the image-set separators, so 4 views with 2
// separators give 4 x 3 = 12. A flip or barrier run uses the entry count of the list as it stands.
int setupPicturesPerLenticule(const ProcessSetup& setup) {
    return setup.settings.is3d() ? setup.settings.viewCount * (setup.imageSetSeparators + 1) : setup.entries;
}

// With resampling the size depends only on the output lengths and the resample resolution;
// otherwise each length is scaled by c x N x L. Example: 2 entries, no separators, line screen 60
// and width 5 give 2 x 60 x 5 = 600 pixels.
PixelSize setupPixelSize(const ProcessSetup& setup) {
    const SettingsRecord& s = setup.settings;
    if (s.resampleOutput)
        return {roundHalf(s.outputWidth * s.resampleResolution),
                roundHalf(s.outputHeight * s.resampleResolution)};
    // Separators add n + 1 columns per view and lenticule; a 3D run has none.
    const int c = !s.is3d() && s.useSeparators ? std::max(s.separatorRatio, 1) + 1 : 1;
    // A separator ratio below 1 counts as 1, so a flip run with separators has c of at least 2;
    // with ratio 3, c = 4 and the 600-pixel width above becomes 2400.
    const double N = setupPicturesPerLenticule(setup);
    return {roundHalf(c * N * s.lineScreen * s.outputWidth),
            roundHalf(c * N * s.lineScreen * s.outputHeight)};
}

// The lengths that, without resampling or separators, would give exactly the common input size in
// pixels. Example: commonW 1200, N 2, L 60 give W = 1200 / 2 / 60 = 10.
void outputSizeFromInput(ProcessSetup& setup) {
    const double N = setupPicturesPerLenticule(setup);
    const double L = setup.settings.lineScreen;
    // A zero or negative N or line screen leaves both lengths untouched instead of dividing by it.
    if (N <= 0 || L <= 0) return;
    setup.settings.outputWidth = static_cast<double>(setup.commonW) / N / L;
    setup.settings.outputHeight = static_cast<double>(setup.commonH) / N / L;
}

// Starts with everything enabled and the input size known, then clears only what the crop choice
// rules out.
SetupCropState setupCropState(const ProcessSetup& setup) {
    SetupCropState state;
    switch (setup.cropChoice) {
    case CropChoice::CropSame:
    case CropChoice::DistortSelected:
        state.cropInputEnabled = false;
        break;
    case CropChoice::DistortOut:
    case CropChoice::QuickCrop:
        state.cropInputEnabled = state.preserveAspectEnabled = state.sizeFromInputEnabled = false;
        state.inputSizeKnown = false;
        break;
    case CropChoice::None:
        // Pictures of one size have nothing to crop; pictures of several sizes have a common size
        // only while 1021 is checked, so without it 1025 and the input size go.
        if (!setup.sizeMismatch) {
            state.cropInputEnabled = false;
        } else if (!setup.cropInput) {
            state.sizeFromInputEnabled = false;
            state.inputSizeKnown = false;
        }
        break;
    }
    return state;
}

// The common size must be positive on both sides, because followInputShape and fitIntoInputShape
// divide by it.
bool keepsInputShape(const ProcessSetup& setup) {
    return !setup.settings.preserveAspectOff && setupCropState(setup).preserveAspectEnabled &&
           setupCropState(setup).inputSizeKnown && setup.commonW > 0 && setup.commonH > 0;
}

// Example: common size 1200 x 800 and a typed width of 6 give a height of 6 x 800 / 1200 = 4.
void followInputShape(ProcessSetup& setup, SetupLength edited) {
    if (!keepsInputShape(setup)) return;
    SettingsRecord& s = setup.settings;
    const double commonW = static_cast<double>(setup.commonW);
    const double commonH = static_cast<double>(setup.commonH);
    if (edited == SetupLength::Width)
        s.outputHeight = s.outputWidth * commonH / commonW;
    else
        s.outputWidth = s.outputHeight * commonW / commonH;
}

// Example: common size 1200 x 800 with W 6 and H 3: the height for W would be 4, above 3, so H
// stays and W becomes 3 x 1200 / 800 = 4.5, which fits in 6 x 3.
void fitIntoInputShape(ProcessSetup& setup) {
    if (!keepsInputShape(setup)) return;
    // Fitted inside the size asked for: the length that would have to grow shrinks.
    const SettingsRecord& s = setup.settings;
    const double heightForWidth =
        s.outputWidth * static_cast<double>(setup.commonH) / static_cast<double>(setup.commonW);
    followInputShape(setup, heightForWidth > s.outputHeight ? SetupLength::Height : SetupLength::Width);
}

// cropInput is set first, because keepsInputShape reads it through setupCropState when the crop
// choice is None.
void openSetup(ProcessSetup& setup) {
    setup.cropInput = setup.cropChoice == CropChoice::CropSame;
    fitIntoInputShape(setup);
}

CropChoice acceptedCropChoice(const ProcessSetup& setup) {
    if (setup.cropInput) return CropChoice::CropSame;
    if (!setupCropState(setup).preserveAspectEnabled || setup.cropChoice == CropChoice::DistortSelected)
        return setup.cropChoice;
    return setup.settings.preserveAspectOff ? CropChoice::DistortOut : CropChoice::None;
}

// The first refusal ends the checks. A 3D setup returns the 3D check's result and never reaches
// the resampling question; a line-screen refusal names its field, a resampling refusal none, and
// an empty SetupCheck is what passing every check returns.
SetupCheck checkSetup(const ProcessSetup& setup, UiService& ui) {
    const SettingsRecord& s = setup.settings;
    if (checkLineScreen(s.lineScreen, s, ui) != 0) return {false, SetupField::LineScreen};
    if (s.is3d()) return check3DSetup(s.parallaxForward, s.parallaxRear, s.viewCount, ui);
    if (!confirmResampleResolution(setup.entries, s, ui)) return {false, SetupField::None};
    return {};
}

} // namespace lumivex
