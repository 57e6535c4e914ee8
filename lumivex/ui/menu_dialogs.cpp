// SPDX-License-Identifier: MIT
#include "ui/menu_dialogs.h"

#include "session/control_ids.h"
#include "ui/help_viewer.h"
#include "ui/main_window.h"

namespace lumivex {

void registerMenuDialogs(MainWindow& window, OptionsHooks hooks) {
    window.setCommandHandler(ids::kOptions, [&window, hooks = std::move(hooks)] {
        runOptions(window.model().session(), window.ui(), hooks, &window);
        window.refresh();
    });
    window.setCommandHandler(ids::kHelpIndex, [&window] { showHelpIndex(&window, window.ui()); });
}

} // namespace lumivex
