// SPDX-License-Identifier: MIT
// The dialogs of the Process command in the window: the setup of flip and barrier runs
// (132) with its marks, separator and project buttons, and the choices 134, 153 and 199,
// over the session and file list of the main window.
#pragma once

#include "engine/process_dialogs.h"

namespace lumivex {

class MainWindow;
class UiService;

class WindowProcessDialogs : public ProcessDialogs {
public:
    /// The dialogs over `window`, asking their messages through `ui`.
    WindowProcessDialogs(MainWindow& window, UiService& ui) : window_(window), ui_(ui) {}

    /// Dialog 132 for flip and barrier runs. A 3D run keeps its values and makes the checks
    /// of OK (as a batch run does) until it has a dialog of its own.
    bool setup(ProcessSetup& setup) override;
    std::optional<CropChoice> chooseAspect(const AspectChoice& choice) override;
    std::optional<int> chooseBoost(const BoostChoice& choice) override;
    std::optional<CropPick> chooseCrop(const CropPicture& picture) override;

private:
    MainWindow& window_;
    UiService& ui_;
};

/// Makes `window` ask the Process command's questions through WindowProcessDialogs.
void registerProcessDialogs(MainWindow& window);

} // namespace lumivex
