// SPDX-License-Identifier: MIT
// The dialogs of the Process command as one interface over plain values: the setup
// dialogs (132 flip and barrier, 145 3D), "Files Have Different Aspect Ratios!" (134),
// "Resolution Enhancement" (153) and "Choose how to crop the image" (199). The engine
// fills each model, asks once, and applies the answer; a window shows the dialogs, the
// headless form answers as a batch run does.
#pragma once

#include "engine/boost.h"
#include "engine/checks.h"
#include "engine/crop_chooser.h"
#include "engine/process_setup.h"

#include <optional>

namespace lumivex {

class UiService;

/// The person behind the Process command's dialogs. Each call shows one dialog; nullopt
/// (or false) is its Cancel.
class ProcessDialogs {
public:
    virtual ~ProcessDialogs() = default;
    /// The setup dialog of the mode of setup.settings: 132 for flip and barrier runs, 145 for
    /// 3D runs. On OK `setup` holds the values confirmed; the dialog runs checkSetup() on OK
    /// and stays open while it refuses.
    virtual bool setup(ProcessSetup& setup) = 0;
    /// Dialog 134; only an enabled button can be the answer.
    virtual std::optional<CropChoice> chooseAspect(const AspectChoice& choice) = 0;
    /// Dialog 153: the line chosen (level = line + 1).
    virtual std::optional<int> chooseBoost(const BoostChoice& choice) = 0;
    /// Dialog 199.
    virtual std::optional<CropPick> chooseCrop(const CropPicture& picture) = 0;
};

/// The dialogs of a batch run: the setup keeps the values as they are and makes the
/// checks of OK (a refusal ends the command); each choice is asked through ui.choose as a
/// list of actions, which a headless UI service answers with its default.
class HeadlessProcessDialogs : public ProcessDialogs {
public:
    explicit HeadlessProcessDialogs(UiService& ui) : ui_(ui) {}
    bool setup(ProcessSetup& setup) override;
    std::optional<CropChoice> chooseAspect(const AspectChoice& choice) override;
    std::optional<int> chooseBoost(const BoostChoice& choice) override;
    std::optional<CropPick> chooseCrop(const CropPicture& picture) override;

private:
    UiService& ui_;
};

} // namespace lumivex
