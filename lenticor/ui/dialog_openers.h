// SPDX-License-Identifier: MIT
// The dialogs the main window's buttons open, one opener per WindowAction. An opener
// shows its dialog on the model's copy (MainDialogModel::marksDialog(), ...) and hands
// the result back (closeMarksDialog, ...); the window refreshes afterwards. A button
// whose dialog has no opener yet stays disabled, so adding a dialog is: its class in a
// file of its own, its opener, and one line in DialogOpenerFor.
#pragma once

#include "session/main_dialog.h"

class QWidget;

namespace lenticor {

/// Opens one dialog over `parent` and gives its result to `model`.
using DialogOpener = void (*)(QWidget* parent, MainDialogModel& model);

/// The opener of `action`; null while that dialog is not part of the program.
DialogOpener DialogOpenerFor(WindowAction action);

} // namespace lenticor
