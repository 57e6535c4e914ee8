// SPDX-License-Identifier: MIT
// The help viewer: the help file "Vexel.hlp" (an HTML page beside the executable) shown
// in a window of the program (dialog 218), opened at its contents.
#pragma once

class QDialog;
class QWidget;

namespace lumivex {

class UiService;

/// The dialog number of the help viewer.
inline constexpr int kHelpViewerDialog = 218;

/// "&Help Index...": shows the help file at its contents in a viewer beside `parent`
/// (one viewer at a time; a second call brings it back to the contents). A missing file
/// is told through `ui` and gives null.
QDialog* showHelpIndex(QWidget* parent, UiService& ui);

} // namespace lumivex
