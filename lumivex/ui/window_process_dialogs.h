// SPDX-License-Identifier: MIT
// The dialogs of the Process command in the window: the setup of flip and barrier runs
// (132) with its marks, separator and project buttons, the 3D setup (145) with its
// transparency and composition preview, and the choices 134, 153 and 199, over the
// session and file list of the main window.
#pragma once

#include "engine/process_dialogs.h"
#include "ui/options_dialog.h"

#include <memory>
#include <string>

namespace lumivex {

class MainWindow;
class UiService;

/// What the window's Process dialogs keep from one run to the next.
struct ProcessDialogsMemory {
    std::string lastViewFileBase; ///< the base name of the view files last confirmed in 145
    /// Dialog 150 on the window's file list and the settings being edited, once the program
    /// has it; "Transparency Depth" of 145 is disabled without it.
    SettingsDialog transparency;
};

class WindowProcessDialogs : public ProcessDialogs {
public:
    /// The dialogs over `window`, asking their messages through `ui`.
    WindowProcessDialogs(MainWindow& window, UiService& ui, std::shared_ptr<ProcessDialogsMemory> memory = {})
        : window_(window), ui_(ui),
          memory_(memory ? std::move(memory) : std::make_shared<ProcessDialogsMemory>()) {}

    /// Dialog 132 for flip and barrier runs, 145 for 3D runs. The base name of the view
    /// files starts as the current project's path without its extension, else as the base
    /// last confirmed.
    bool setup(ProcessSetup& setup) override;
    std::optional<CropChoice> chooseAspect(const AspectChoice& choice) override;
    std::optional<int> chooseBoost(const BoostChoice& choice) override;
    std::optional<CropPick> chooseCrop(const CropPicture& picture) override;

private:
    MainWindow& window_;
    UiService& ui_;
    std::shared_ptr<ProcessDialogsMemory> memory_;
};

/// Makes `window` ask the Process command's questions through WindowProcessDialogs, all
/// runs sharing one memory; `transparency` is dialog 150 when the program has it.
void registerProcessDialogs(MainWindow& window, SettingsDialog transparency = {});

} // namespace lumivex
