// SPDX-License-Identifier: MIT
#include "ui/menu_dialogs.h"

#include "project/session.h"
#include "session/control_ids.h"
#include "session/option_values.h"
#include "ui/help_viewer.h"
#include "ui/main_window.h"
#include "ui/option_dialogs.h"

namespace lumivex {

// Both hooks edit whichever SettingsRecord the Options dialog hands them. Each returns false when
// its dialog is cancelled, and then that record is left untouched.
OptionsHooks smallOptionDialogs(Session& session) {
    OptionsHooks hooks;
    // The Options edit the defaults already: the marks dialog needs no "Save as Default".
    hooks.alignmentMarks = [](SettingsRecord& settings, QWidget* parent) {
        MarkOptions marks = markOptionsOf(settings);
        // The empty last argument is a SaveMarkDefaults with no target. The marks dialog hides its
        // "Save as Default" button for it.
        if (!EditMarkOptions(parent, marks, settings.unit == kUnitCm, {})) return false;
        storeMarkOptions(marks, settings);
        return true;
    };
    // `session` is captured by reference, so the Session must outlive the returned hooks.
    hooks.separators = [&session](SettingsRecord& settings, QWidget* parent) {
        SeparatorOptions separators = separatorOptionsOf(settings);
        if (!EditSeparatorOptions(parent, separators, CustomColors(session.working.customColors)))
            return false;
        storeSeparatorOptions(separators, settings);
        return true;
    };
    return hooks;
}

void registerMenuDialogs(MainWindow& window, OptionsHooks hooks) {
    // The hooks are moved into the handler, which keeps them for every later run. refresh()
    // follows because the Options may have changed what the model shows.
    window.setCommandHandler(ids::kOptions, [&window, hooks = std::move(hooks)] {
        runOptions(window.model().session(), window.ui(), hooks, &window);
        window.refresh();
    });
    window.setCommandHandler(ids::kHelpIndex, [&window] { showHelpIndex(&window, window.ui()); });
}

} // namespace lumivex
