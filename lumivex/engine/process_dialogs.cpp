// SPDX-License-Identifier: MIT
#include "engine/process_dialogs.h"

#include "io/language.h"
#include "io/ui_service.h"

namespace lumivex {

bool HeadlessProcessDialogs::setup(ProcessSetup& setup) {
    return checkSetup(setup, ui_).accepted;
}

std::optional<CropChoice> HeadlessProcessDialogs::chooseAspect(const AspectChoice& aspect) {
    // A list of actions has no disabled entries: the buttons that do not apply are left
    // out. The first, "Crop Images to Same Size", is the default.
    ChoiceSpec choice;
    choice.title = DialogText(134, 0);
    std::vector<CropChoice> meaning;
    auto offer = [&](int control, CropChoice value) {
        choice.options.push_back(DialogText(134, control));
        meaning.push_back(value);
    };
    offer(1021, CropChoice::CropSame);
    offer(1022, CropChoice::DistortOut);
    if (aspect.distortSelectedEnabled) offer(1029, CropChoice::DistortSelected);
    if (aspect.quickCropEnabled) offer(1023, CropChoice::QuickCrop);
    choice.defaultOption = 0;
    const std::optional<int> answer = ui_.choose(choice);
    if (!answer || *answer < 0 || *answer >= static_cast<int>(meaning.size())) return std::nullopt;
    return meaning[*answer];
}

std::optional<int> HeadlessProcessDialogs::chooseBoost(const BoostChoice& boost) {
    ChoiceSpec choice;
    choice.title = DialogText(153, 0);
    choice.options = boost.lines;
    choice.defaultOption = boost.preselected;
    return ui_.choose(choice);
}

std::optional<CropPick> HeadlessProcessDialogs::chooseCrop(const CropPicture& picture) {
    // The second choice, the centred cut, is the default; the colours stay as they are.
    ChoiceSpec choice;
    choice.title = DialogText(199, 0);
    choice.text = picture.name;
    for (int i = 1; i <= 6; ++i)
        choice.options.push_back(DialogText(199, 5400 + i));
    choice.defaultOption = 1;
    const std::optional<int> answer = ui_.choose(choice);
    if (!answer) return std::nullopt;
    return CropPick{*answer, picture.fillColor, picture.customColors};
}

} // namespace lumivex
