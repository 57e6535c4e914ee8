// SPDX-License-Identifier: MIT
// The commands of menu 141 that open dialogs of their own: "&Options..." (also the
// "Op&tions" button) and "&Help Index...". The project and mode commands, which need no
// dialog besides the file dialogs, belong to the main window itself.
#pragma once

#include "ui/options_dialog.h"

namespace lumivex {

class MainWindow;
struct Session;

/// The dialogs the Options open: "Alignment Mark Options" (158) and "Separator Options"
/// (162) on the settings being edited. The separator dialog's colour chooser keeps its
/// custom colours in `session`'s working copy, where every chooser of the program does.
OptionsHooks smallOptionDialogs(Session& session);

/// Registers "&Options..." (its dialog opens 158 and 162 through `hooks`) and
/// "&Help Index..." on `window`.
void registerMenuDialogs(MainWindow& window, OptionsHooks hooks);

} // namespace lumivex
