// SPDX-License-Identifier: MIT
// The About box (dialog 157): the program title of the mode, its version and what the
// program is for.
#pragma once

class QWidget;

namespace lumivex {

/// Shows the About box over `parent` for the mode `modeFlags` until it is closed.
void showAboutBox(QWidget* parent, int modeFlags);

} // namespace lumivex
