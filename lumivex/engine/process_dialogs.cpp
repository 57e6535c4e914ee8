// SPDX-License-Identifier: MIT
#include "engine/process_dialogs.h"

#include "engine/boost.h"
#include "engine/checks.h"

namespace lumivex {

bool HeadlessProcessDialogs::setup(ProcessSetup& setup) {
    return checkSetup(setup, ui_).accepted;
}

std::optional<CropChoice> HeadlessProcessDialogs::chooseAspect(const AspectChoice& choice) {
    return askAspectChoice(choice, ui_);
}

std::optional<int> HeadlessProcessDialogs::chooseBoost(const BoostChoice& choice) {
    return askBoostChoice(choice, ui_);
}

std::optional<CropPick> HeadlessProcessDialogs::chooseCrop(const CropPicture& picture) {
    return askCropChoice(picture, ui_);
}

} // namespace lumivex
