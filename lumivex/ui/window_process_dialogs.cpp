// SPDX-License-Identifier: MIT
#include "ui/window_process_dialogs.h"

#include "engine/view_files.h"
#include "project/session.h"
#include "session/option_values.h"
#include "ui/composition_preview_window.h"
#include "ui/main_window.h"
#include "ui/option_dialogs.h"
#include "ui/process_choice_dialogs.h"
#include "ui/process_setup_dialog.h"

#include <algorithm>

namespace lumivex {

// Fills hooks over the window's session and hands them to runProcessSetup. Non-3D runs get the
// marks, separator and project hooks. 3D runs drop the separator hook, add transparency and
// composition preview, and get a view-file base name.
bool WindowProcessDialogs::setup(ProcessSetup& setup) {
    Session& session = window_.model().session();
    ProcessSetupHooks hooks;
    hooks.alignmentMarks = [&session](SettingsRecord& settings, QWidget* parent) {
        MarkOptions marks = markOptionsOf(settings);
        // Saving as default writes the shown marks into session.defaults at once, so they stay
        // even when the marks dialog is then cancelled.
        const auto saveAsDefault = [&session](const MarkOptions& shown) {
            storeMarkOptions(shown, session.defaults);
        };
        // The last argument tells the dialog whether the settings use centimetres.
        if (!EditMarkOptions(parent, marks, settings.unit == kUnitCm, saveAsDefault)) return false;
        storeMarkOptions(marks, settings);
        return true;
    };
    hooks.separators = [&session](SettingsRecord& settings, QWidget* parent) {
        SeparatorOptions separators = separatorOptionsOf(settings);
        const bool chosen = EditSeparatorOptions(parent, separators, CustomColors(settings.customColors));
        // The custom colours belong to the program, not to this setup: a Cancel of the
        // setup keeps them too.
        std::copy(std::begin(settings.customColors), std::end(settings.customColors),
                  std::begin(session.working.customColors));
        if (!chosen) return false;
        storeSeparatorOptions(separators, settings);
        return true;
    };
    hooks.saveProject = [this, &session](const ProcessSetup& shown, QWidget*) {
        // The project holds the values shown; they stay the working values whatever the
        // setup ends with.
        session.working = shown.settings;
        // Keeps lineScreenRows equal to lineScreen in the working values before the project is
        // saved.
        session.working.lineScreenRows = session.working.lineScreen;
        MainDialogModel& model = window_.model();
        saveProjectAsking(session, model.entries(), model.list().selection(), ui_);
    };
    // Non-3D runs finish here with the separator hook still set.
    if (!setup.settings.is3d()) return runProcessSetup(setup, ui_, hooks, &window_);

    // A base name the caller already put in setup is kept. Otherwise it comes from the current
    // project, or from the last confirmed base when there is no project.
    if (setup.viewFileBase.empty())
        setup.viewFileBase =
            session.currentProject.empty() ? memory_->lastViewFileBase : viewFileBase(session.currentProject);
    // The 3D setup shows no separator button.
    hooks.separators = nullptr;
    hooks.transparency = memory_->transparency;
    hooks.compositionPreview = [this](const SettingsRecord& settings, QWidget* parent) {
        return runCompositionPreview(window_.model().entries(), settings, ui_, parent);
    };
    if (!runProcessSetup(setup, ui_, hooks, &window_)) return false;
    // Remembered only when the setup is confirmed; a cancel leaves the earlier base for the next
    // run.
    memory_->lastViewFileBase = setup.viewFileBase;
    return true;
}

std::optional<CropChoice> WindowProcessDialogs::chooseAspect(const AspectChoice& choice) {
    return askAspectChoice(&window_, choice);
}

std::optional<int> WindowProcessDialogs::chooseBoost(const BoostChoice& choice) {
    return askBoostLevel(&window_, choice);
}

std::optional<CropPick> WindowProcessDialogs::chooseCrop(const CropPicture& picture) {
    return askCropChoice(&window_, picture, ui_);
}

void registerProcessDialogs(MainWindow& window, SettingsDialog transparency) {
    // One memory shared by every WindowProcessDialogs the factory makes, so the last view-file
    // base carries from run to run.
    auto memory = std::make_shared<ProcessDialogsMemory>();
    memory->transparency = std::move(transparency);
    // The factory holds the window by reference and must not be called after the window is gone.
    window.setProcessDialogs([&window, memory](UiService& ui, QWidget*) {
        return std::make_unique<WindowProcessDialogs>(window, ui, memory);
    });
}

} // namespace lumivex
