// SPDX-License-Identifier: MIT
// ScriptedDialogs: the Process dialogs of the tests. Every model shown is recorded;
// the setup applies the test's edit and then makes the checks of OK as a dialog does;
// each choice answers from its queue, or with the model's own default when the queue
// has run out.
#pragma once

#include "engine/process_dialogs.h"
#include "scripted_ui.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace lumivex::testing {

class ScriptedDialogs : public ProcessDialogs {
public:
    explicit ScriptedDialogs(UiService& ui) : ui_(ui) {}

    std::function<void(ProcessSetup&)> editSetup; ///< what the person changes before OK
    bool cancelSetup = false;
    std::vector<ProcessSetup> setups; ///< each setup as the dialog opened on it
    std::vector<AspectChoice> aspects;
    std::vector<BoostChoice> boosts;
    std::vector<CropPicture> crops;
    std::deque<std::optional<CropChoice>> aspectAnswers;
    std::deque<std::optional<int>> boostAnswers;
    std::deque<std::optional<CropPick>> cropAnswers;

    bool setup(ProcessSetup& setup) override {
        setups.push_back(setup);
        if (cancelSetup) return false;
        if (editSetup) editSetup(setup);
        return checkSetup(setup, ui_).accepted;
    }
    std::optional<CropChoice> chooseAspect(const AspectChoice& choice) override {
        aspects.push_back(choice);
        return nextAnswer(aspectAnswers, std::optional<CropChoice>{CropChoice::CropSame});
    }
    std::optional<int> chooseBoost(const BoostChoice& choice) override {
        boosts.push_back(choice);
        return nextAnswer(boostAnswers, std::optional<int>{choice.preselected});
    }
    std::optional<CropPick> chooseCrop(const CropPicture& picture) override {
        crops.push_back(picture);
        return nextAnswer(cropAnswers,
                          std::optional<CropPick>{CropPick{1, picture.fillColor, picture.customColors}});
    }

private:
    UiService& ui_;
};

} // namespace lumivex::testing
