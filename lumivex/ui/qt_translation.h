// SPDX-License-Identifier: MIT
// Qt's own dialogs (the colour chooser, the buttons of message boxes and file dialogs)
// in the language of the loaded language library.
#pragma once

namespace lumivex {

/// Installs Qt's translation for the language the loaded library names in string 990
/// ("en" needs none); without Qt's translations installed its dialogs stay English.
void installQtTranslation();

} // namespace lumivex
