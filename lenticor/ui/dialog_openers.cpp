// SPDX-License-Identifier: MIT
// Which dialogs the main window can open.
#include "ui/dialog_openers.h"

namespace lenticor {

DialogOpener DialogOpenerFor(WindowAction action) {
    switch (action) {
    // One case per dialog the program has, for example:
    //   case WindowAction::queueEditor: return OpenQueueEditor;
    // The marks, nesting, settings, queue, database, GIF and print dialogs come later.
    default:
        return nullptr;
    }
}

} // namespace lenticor
